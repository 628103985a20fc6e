#pragma once
// Turns a level file into the level template the level manager builds: the level root with its
// Level component and end line, the track floor from the start of the run to the finish area, the
// meadow beside it (a chasm where the file puts an abyss), and every piece of the file.
#include "content/ItemBuilder.h"
#include "content/LevelFile.h"
#include "game/player/PlayerMovementData.h"
#include "platform/scene/Material.h"
#include "platform/scene/ObjectTemplate.h"

#include <memory>

namespace content {

// Where the fixed finish area begins; every level's floor runs up to it.
constexpr float FINISH_AREA_START_Z = MAX_END_LINE_Z;
// How far behind the start the floor begins, so that the camera sees track behind the player.
constexpr float FLOOR_BEHIND_START = 14.0f;

// What the pieces of every level share: the one movement data asset (the upgrade gates write the
// run's speed) and the templates an item spawns.
struct LevelKit {
    std::shared_ptr<game::PlayerMovementData> movement;
    ItemSpawns spawns;
};

// The template of level `index` (its start is that level's start place).
platform::ObjectTemplate BuildLevelTemplate(const LevelFile& level, int index, const LevelKit& kit);

// The fog of a level as the game manager's fog materials hold it.
platform::Material FogMaterialOf(const LevelFile& level, int index);

} // namespace content
