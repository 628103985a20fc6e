#include "app/headless/bot/PlayerHand.h"

#include <cmath>

namespace app {

namespace {

// A move of more than this between two frames is a new decision, which the finger overshoots.
constexpr float NEW_LINE = 0.5f;
// The longest a swing past the line lasts before the finger comes back to it.
constexpr float SWING_SECONDS = 0.35f;
constexpr float SWING_REACHED = 0.05f;
// How quickly the finger's wander changes (seconds): a slow drift, not a tremble.
constexpr float WANDER_SECONDS = 0.4f;
constexpr uint64_t HAND_SALT = 0x68616e64ULL;

} // namespace

PlayerHand::PlayerHand(const PlayerProfile& profile, uint64_t seed)
    : _profile(profile), _random(seed ^ HAND_SALT) {}

void PlayerHand::Reset() {
    _first = 0;
    _count = 0;
    _hasTarget = false;
    _swingLeft = 0.0f;
    _wander = 0.0f;
}

float PlayerHand::Normal() {
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i)
        sum += _random.Value();
    return (sum - 2.0f) * 1.7320508f; // four uniforms have a variance of 1/3
}

float PlayerHand::DrawMisreading() {
    if (_profile.misjudgeChance <= 0.0f || _random.Value() >= _profile.misjudgeChance) return 0.0f;
    return _random.Value() < 0.5f ? -LANE : LANE;
}

// The choice made a reaction time ago; before there was one, the line the player is on.
float PlayerHand::Delayed(float chosen, float playerX, double now) {
    const int at = (_first + _count) % HISTORY;
    if (_count == HISTORY)
        _first = (_first + 1) % HISTORY;
    else
        ++_count;
    _times[static_cast<size_t>(at)] = now;
    _choices[static_cast<size_t>(at)] = chosen;
    const double due = now - static_cast<double>(_profile.reactionSeconds);
    // Newest first: the choice wanted is a reaction time back, a few frames at most.
    for (int i = _count - 1; i >= 0; --i) {
        const auto k = static_cast<size_t>((_first + i) % HISTORY);
        if (_times[k] <= due + 1e-9) return _choices[k];
    }
    return playerX;
}

float PlayerHand::Wander(float dt) {
    if (_profile.steeringNoise <= 0.0f) return 0.0f;
    // A drift back toward the line with random pushes, whose spread stays at steeringNoise.
    const float pull = std::min(1.0f, dt / WANDER_SECONDS);
    _wander += -_wander * pull + _profile.steeringNoise * std::sqrt(2.0f * pull) * Normal();
    return _wander;
}

float PlayerHand::Aim(float chosen, float playerX, double now, float dt) {
    const float target = Delayed(chosen, playerX, now);
    if (_hasTarget && std::fabs(target - _lastTarget) > NEW_LINE && _profile.overshoot > 0.0f) {
        _swingTo = target + _profile.overshoot * (target - playerX);
        _swingLeft = SWING_SECONDS;
    }
    _lastTarget = target;
    _hasTarget = true;
    float aim = target;
    if (_swingLeft > 0.0f) {
        _swingLeft -= dt;
        if (std::fabs(playerX - _swingTo) < SWING_REACHED) _swingLeft = 0.0f;
        aim = _swingTo;
    }
    return aim + Wander(dt);
}

} // namespace app
