/*
 * Shows how far the player has come as a share of the way to the level's end line. OnEnable takes
 * the starting z and empties the bar; Update looks up the player and the line anew and leaves the
 * bar as it stands when either is not there.
 */
#include "content/RunProgressBar.h"

#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/stack/Stacker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

#include <algorithm>

namespace content {

bool RunProgressBar::PlayerZ(float& z) const {
    const game::Stacker* stacker = game::Stacker::instance(GetWorld());
    if (stacker == nullptr) return false;
    z = stacker->GetTransform().Position().z;
    return true;
}

// On false, z is left untouched, so a caller must test the result before using it.
bool RunProgressBar::EndLineZ(float& z) const {
    const game::Stacker* stacker = game::Stacker::instance(GetWorld());
    if (stacker == nullptr || stacker->levelManager.Get() == nullptr) return false;
    const platform::GameObject* level = stacker->levelManager->CurrentLevel();
    const game::Level* marks = level != nullptr ? level->GetComponent<game::Level>() : nullptr;
    // Read straight from the line: the level's own remembered value is the game's to take first.
    if (marks == nullptr || marks->endLineTransform.Get() == nullptr) return false;
    z = marks->endLineTransform->Position().z;
    return true;
}

void RunProgressBar::OnEnable() {
    if (!PlayerZ(_startZ)) _startZ = 0.0f;
    Show(0.0f);
}

void RunProgressBar::Show(float progress) {
    if (platform::Slider* slider = bar.Get()) slider->SetValue(progress);
    if (platform::Image* image = fill.Get()) image->SetEnabled(progress >= shortestFill);
}

void RunProgressBar::Update() {
    platform::Slider* slider = bar.Get();
    float z = 0.0f;
    float end = 0.0f;
    if (slider == nullptr || !PlayerZ(z) || !EndLineZ(end)) return;
    const float length = end - _startZ;
    // From a start of 10 to a line at 210, a z of 60 gives 50 / 200 = 0.25. A line at or behind
    // the start gives a full bar and avoids dividing by zero.
    Show(length > 0.0f ? std::clamp((z - _startZ) / length, 0.0f, 1.0f) : 1.0f);
}

} // namespace content
