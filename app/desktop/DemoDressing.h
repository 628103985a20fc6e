#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Image;
class Slider;
class Text;
} // namespace platform

namespace app {

// Keeps the demo's screen figures up to date: the money of the level, the run's progress bar and
// the donut that fills with the stack.
class DemoDressing final : public platform::Component {
public:
    platform::Ref<platform::Text> moneyLabel;
    platform::Ref<platform::Slider> progress;
    platform::Ref<platform::Image> donut;
    platform::Ref<platform::Text> donutLabel;
    float startZ = 0.0f;
    float endZ = 1.0f;
    int itemCount = 1;

    void Update() override;
};

} // namespace app
