#pragma once
// The wiring check of a scene: every reference the game's components need, checked by name, and
// the layouts the game reaches by child index (the player's body, hand and stack holder, the café
// zones, the items' slots, the gates' animators). The level and tile templates are built in a
// scratch world and checked the same way. Run it before the scene awakes: it reads fields only.
#include "platform/scene/ObjectTemplate.h"

#include <string>
#include <vector>

namespace platform {
class World;
}

namespace content {

// One line per fault, "<object path>: <Component>.<field> <what is wrong>"; empty when sound.
std::vector<std::string> CheckSceneWiring(platform::World& world);

// The same checks on what a template builds, in a world of its own; `what` names it in the lines.
std::vector<std::string> CheckTemplate(const platform::ObjectTemplate& recipe, const std::string& what);

} // namespace content
