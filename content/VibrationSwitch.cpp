/*
 * Ties a button and its label to the enabled flag of the haptics facility. The flag is read afresh
 * each time and not cached here, so the label is rewritten on enable and after each toggle.
 */
#include "content/VibrationSwitch.h"

#include "platform/feedback/HapticsFacility.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace content {

void VibrationSwitch::OnCreate() {
    if (Facility() == nullptr) {
        GetGameObject().SetActive(false);
        return;
    }
    if (platform::Button* button = GetComponent<platform::Button>()) {
        // The listener holds a Ref instead of this, so a click that outlives the switch finds null
        // and does nothing.
        platform::Ref<VibrationSwitch> self(this);
        button->AddClickListener([self] {
            if (VibrationSwitch* s = self.Get()) s->Toggle();
        });
    }
}

void VibrationSwitch::OnEnable() {
    ShowSetting();
}

// Null when the world's haptics are of another type; each caller checks for that.
platform::HapticsFacility* VibrationSwitch::Facility() const {
    return dynamic_cast<platform::HapticsFacility*>(&GetWorld().GetHaptics());
}

void VibrationSwitch::Toggle() {
    platform::HapticsFacility* facility = Facility();
    if (facility == nullptr) return;
    facility->SetEnabled(!facility->IsEnabled());
    ShowSetting();
}

void VibrationSwitch::ShowSetting() {
    const platform::HapticsFacility* facility = Facility();
    if (platform::Text* text = label.Get(); text != nullptr && facility != nullptr)
        text->text = facility->IsEnabled() ? ON_TEXT : OFF_TEXT;
}

} // namespace content
