/*
 * Keeps named flags in a list searched from the front, and derives the motion's phase by hashing
 * the object's position. Until OnStart stores the phase, each call to Phase computes it afresh;
 * afterwards moving the object no longer changes it.
 */
#include "platform/scene/Animator.h"

#include "platform/core/FloatBits.h"
#include "platform/scene/Transform.h"

#include <cstdint>

namespace platform {

Animator::Animator(ObjectMemory* memory) : _parameters(ObjectAllocator<Parameter>(memory)) {
    _parameters.reserve(PARAMETERS_RESERVED);
}

void Animator::OnStart() {
    _phase = PhaseAt(GetTransform().Position());
    _phaseFixed = true;
}

float Animator::Phase() const {
    return _phaseFixed ? _phase : PhaseAt(GetTransform().Position());
}

float Animator::PhaseAt(const Vec3& position) {
    // A mix of the place's bits: neighbours a step apart land on unrelated phases.
    uint32_t h = 2166136261u;
    for (const float c : {position.x, position.y, position.z}) {
        h ^= FloatBits(c);
        h *= 16777619u;
        // Multiplying carries differences only towards the high bits; the shift brings them down
        // again.
        h ^= h >> 15;
    }
    // One of 97 steps, from 0 to 96 * 0.173 = 16.608 seconds.
    return static_cast<float>(h % 97u) * 0.173f;
}

void Animator::SetBool(const std::string& name, bool value) {
    for (auto& [key, current] : _parameters) {
        if (key == name) {
            current = value;
            return;
        }
    }
    _parameters.emplace_back(name, value);
}

bool Animator::GetBool(const std::string& name) const {
    for (const auto& [key, value] : _parameters)
        if (key == name) return value;
    return false;
}

} // namespace platform
