/*
 * Forwards calls on a handle to its manager with the index and generation that name the tween.
 * Only an unset handle is dealt with here, by doing nothing or giving 0 or false; whether the
 * tween has ended is left to the manager.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenManager.h"

#include <utility>

namespace platform {

bool Tween::IsAlive() const {
    return _manager != nullptr && _manager->IsAlive(_index, _generation);
}

Tween Tween::SetEase(Ease ease) {
    if (_manager != nullptr) _manager->SetEase(_index, _generation, ease);
    return *this;
}

Tween Tween::OnComplete(TweenCallback&& callback) {
    // On an unset handle the callback is not moved from and stays with the caller.
    if (_manager != nullptr) _manager->SetCallback(_index, _generation, std::move(callback));
    return *this;
}

Tween Tween::OnUpdate(TweenSetter setter) {
    if (_manager != nullptr) _manager->SetSetter(_index, _generation, std::move(setter));
    return *this;
}

Tween Tween::SetSnapping(bool snapping) {
    if (_manager != nullptr) _manager->SetSnapping(_index, _generation, snapping);
    return *this;
}

void Tween::Kill(bool complete) {
    if (_manager != nullptr) _manager->Kill(_index, _generation, complete);
}

float Tween::Duration() const {
    return _manager != nullptr ? _manager->DurationOf(_index, _generation) : 0.0f;
}

float Tween::CurrentValue() const {
    return _manager != nullptr ? _manager->ValueOf(_index, _generation) : 0.0f;
}

} // namespace platform
