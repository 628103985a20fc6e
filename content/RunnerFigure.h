#pragma once
// The runner drawn flat on a UI rectangle, as the shop's tiles show it: legs, arms and head in the
// runner's blue, the shirt in the skin of the tile, the chef's hat on top, each piece with a dark
// rim so the figure reads on any background. Built of the UI's own shapes, so a page of figures
// costs no draw call of its own.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class GameObject;
class Image;
class World;
} // namespace platform

namespace content {

class RunnerFigure final : public platform::Component {
public:
    // Builds a figure standing in the middle of `parent`, `height` canvas units tall.
    static RunnerFigure& Build(platform::World& world, platform::GameObject& parent, float height);

    // Puts the figure in a shirt of the skin's colour.
    void Dress(platform::Vec4 skin);

private:
    platform::Ref<platform::Image> _shirt;
};

} // namespace content
