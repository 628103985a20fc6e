#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class HapticsFacility;
class Text;
} // namespace platform

namespace content {

// The player's vibration setting on the start screen: a button whose label says whether vibration
// is on, and whose click turns it off or on again. The setting lives with the haptics facility (in
// the store), so it is kept across runs; the game itself never reads it. A world whose haptics do
// not go through the facility has no setting to show, and the switch hides itself.
class VibrationSwitch final : public platform::Component {
public:
    static constexpr const char* ON_TEXT = "VIBRATION ON";
    static constexpr const char* OFF_TEXT = "VIBRATION OFF";

    platform::Ref<platform::Text> label;

    void OnCreate() override;
    void OnEnable() override;

private:
    platform::HapticsFacility* Facility() const;
    void Toggle();
    void ShowSetting();
};

} // namespace content
