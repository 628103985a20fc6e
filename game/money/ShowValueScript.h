#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <cstdint>

namespace platform {
class Image;
class Slider;
class Text;
} // namespace platform

namespace game {

// The progress slider of the win screen with its donut and percentage label. The target grows by
// 10 per opened win panel; the slider's range clamps what it shows. Both survive restarts.
class ShowValueScript final : public platform::Component {
public:
    static constexpr const char* SLIDER_VALUE_KEY = "SliderValue";
    static constexpr const char* VALUE_KEY = "Value";
    static constexpr int32_t STEP = 10;
    static constexpr float FILL_DURATION = 1.2f;

    static ShowValueScript* _instance(platform::World& world);

    platform::Ref<platform::Text> percentageText;
    platform::Ref<platform::Slider> mainSlider;
    int32_t value = 0;
    platform::Ref<platform::Image> donut;
    int32_t sliderValue = 0;

    void OnCreate() override;
    void Update() override;

    // Raises the progress by 10 with an animation.
    void AddValue();

private:
    void ShowPercentage();
};

} // namespace game
