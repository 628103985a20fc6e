/*
 * Forwards calls to the manager with the handle's index and generation, which tell a living
 * sequence from an ended one; an unset handle does nothing, and the building calls return a copy
 * for chaining.
 */
#include "platform/tween/TweenSequence.h"

#include "platform/tween/TweenManager.h"

#include <utility>

namespace platform {

bool TweenSequence::IsAlive() const {
    return _manager != nullptr && _manager->IsAlive(_index, _generation);
}

TweenSequence TweenSequence::Append(Tween tween) {
    if (_manager != nullptr) _manager->Append(_index, _generation, tween);
    return *this;
}

TweenSequence TweenSequence::AppendInterval(float seconds) {
    // Checked before Float runs, since that makes a tween at once, which would be left without a
    // sequence to hold it.
    if (IsAlive())
        _manager->Append(_index, _generation, _manager->Float(0.0f, 0.0f, seconds).SetEase(Ease::Linear));
    return *this;
}

TweenSequence TweenSequence::OnComplete(TweenCallback&& callback) {
    if (_manager != nullptr) _manager->SetCallback(_index, _generation, std::move(callback));
    return *this;
}

void TweenSequence::Kill(bool complete) {
    if (_manager != nullptr) _manager->Kill(_index, _generation, complete);
}

float TweenSequence::Duration() const {
    return _manager != nullptr ? _manager->DurationOf(_index, _generation) : 0.0f;
}

} // namespace platform
