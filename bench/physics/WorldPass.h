#pragma once
#include "bench/physics/ContactPass.h"
#include "bench/physics/Workload.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

#include <vector>

namespace bench {

// Ours as the game runs it: a world of game objects with box colliders (movers also with a
// rigidbody and a component that listens for notices), transforms moved each step, then the
// physics step with its notices delivered.
class WorldPass final : public ContactPass {
public:
    explicit WorldPass(const Workload& workload);
    size_t Step() override;
    std::string Fault() const override { return _fault; }

private:
    const Workload& _workload;
    platform::World _world;
    std::vector<platform::Ref<platform::Transform>> _movers;
    std::vector<platform::Vec3> _position;
    size_t _heard = 0; // enter and stay notices the movers heard this step
    std::string _fault;
};

} // namespace bench
