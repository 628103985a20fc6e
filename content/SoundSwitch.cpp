/*
 * Flips the world's sound setting on a click and shows the result on the label.
 */
#include "content/SoundSwitch.h"

#include "platform/audio/AudioFacility.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace content {

void SoundSwitch::OnCreate() {
    if (platform::Button* button = GetComponent<platform::Button>()) {
        // The listener holds a Ref, so a click after the switch is gone does nothing.
        platform::Ref<SoundSwitch> self(this);
        button->AddClickListener([self] {
            if (SoundSwitch* s = self.Get()) s->Toggle();
        });
    }
}

void SoundSwitch::OnEnable() {
    // The setting may have changed while the switch was hidden.
    ShowSetting();
}

void SoundSwitch::Toggle() {
    platform::AudioFacility& audio = GetWorld().GetAudio();
    audio.SetEnabled(!audio.IsEnabled());
    ShowSetting();
}

void SoundSwitch::ShowSetting() {
    if (platform::Text* text = label.Get())
        text->text = GetWorld().GetAudio().IsEnabled() ? ON_TEXT : OFF_TEXT;
}

} // namespace content
