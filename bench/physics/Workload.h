#pragma once
#include "platform/core/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// W(N, M): N moving boxes of 0.5 x 0.5 x 0.5 running forward (+z) at 6 units/s, stepped at 60 Hz,
// along a corridor of M static trigger volumes 2 wide (x) and 1 deep (z), one every 2 units of its
// length; a box that runs off the end comes back at the start. Triggers stand at x = -0.5, 0, 0.5
// in turn; movers start at random places (x within +-1.5, so some pass beside a volume).
class Workload {
public:
    static constexpr float STEP_DISTANCE = 6.0f / 60.0f;
    static constexpr float SPACING = 2.0f;
    static constexpr float MOVER_HALF = 0.25f;
    static constexpr float TRIGGER_HALF_X = 1.0f;
    static constexpr float TRIGGER_HALF_YZ = 0.5f;

    Workload(int movers, int triggers, uint32_t seed = 42);

    int Movers() const { return static_cast<int>(_moverStart.size()); }
    int Triggers() const { return static_cast<int>(_triggerCenter.size()); }
    float Length() const { return _length; }
    const std::vector<platform::Vec3>& MoverStart() const { return _moverStart; }
    const std::vector<platform::Vec3>& TriggerCenter() const { return _triggerCenter; }
    std::string Name() const;

    // One step of a mover along z. Every implementation moves its boxes through this, so all of
    // them see bit-identical positions.
    float Advance(float z) const {
        z += STEP_DISTANCE;
        if (z >= _length) z -= _length;
        return z;
    }

private:
    float _length;
    std::vector<platform::Vec3> _moverStart;
    std::vector<platform::Vec3> _triggerCenter;
};

} // namespace bench
