/*
 * Times the win screen: OnCreate registers two methods by name, and each OnEnable schedules them
 * by the same names, the slider at 0.3 s and the claim button at 3 s, while Update turns the glow.
 */
#include "game/finish/WinPanel.h"

#include "game/money/ShowValueScript.h"
#include "platform/core/Assert.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/sequence/InvokeScheduler.h"

namespace game {

void WinPanel::OnCreate() {
    platform::InvokeScheduler& invokes = GetWorld().Invokes();
    invokes.Register(*this, "OpenGetButton", &WinPanel::OpenGetButton);
    invokes.Register(*this, "OpenFillImage", &WinPanel::OpenFillImage);
}

void WinPanel::OnEnable() {
    platform::Invoke(*this, "OpenGetButton", GET_BUTTON_DELAY);
    platform::Invoke(*this, "OpenFillImage", FILL_IMAGE_DELAY);
}

void WinPanel::OnDisable() {
    // Hidden on closing, so the next opening again starts without the button until its delay has
    // passed.
    if (platform::GameObject* button = getButton.Get()) button->SetActive(false);
}

void WinPanel::Update() {
    BAKELINE_ASSERT(ozarenieImage.Get() != nullptr, "WinPanel.ozarenieImage is not set");
    platform::Transform& glow = *ozarenieImage;
    const platform::Quat step =
        glm::angleAxis(GLOW_DEGREES_PER_FRAME * platform::math::DEG2RAD, platform::Vec3(0.0f, 0.0f, 1.0f));
    // Multiplying on the right turns the glow about its own z axis. At 0.3 degrees a frame a full
    // turn takes 1200 frames, 20 s at 60 frames a second.
    glow.SetLocalRotation(glow.LocalRotation() * step);
}

void WinPanel::OpenGetButton() {
    BAKELINE_ASSERT(getButton.Get() != nullptr, "WinPanel.getButton is not set");
    getButton->SetActive(true);
}

void WinPanel::OpenFillImage() {
    ShowValueScript* slider = ShowValueScript::_instance(GetWorld());
    BAKELINE_ASSERT(slider != nullptr, "the win panel needs a ShowValueScript in the world");
    slider->AddValue();
}

} // namespace game
