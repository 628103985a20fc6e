#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class AudioFacility;
class Text;
} // namespace platform

namespace content {

// The player's sound setting on the start screen, beside the vibration one: a button whose label
// says whether sound is on, and whose click turns it off or on again. The setting lives with the
// sound facility (in the store), so it is kept across runs; off, no cue reaches the device at all.
class SoundSwitch final : public platform::Component {
public:
    static constexpr const char* ON_TEXT = "SOUND ON";
    static constexpr const char* OFF_TEXT = "SOUND OFF";

    platform::Ref<platform::Text> label;

    void OnCreate() override;
    void OnEnable() override;

private:
    void Toggle();
    void ShowSetting();
};

} // namespace content
