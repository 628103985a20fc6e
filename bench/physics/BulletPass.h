#pragma once
#include "bench/physics/ContactPass.h"
#include "bench/physics/Workload.h"

#include <btBulletCollisionCommon.h>
#include <vector>

namespace bench {

// Bullet 3's btDbvtBroadphase: movers and triggers in separate collision groups that only meet
// each other, both trees rebuilt top-down once the triggers are in; movers' boxes set every step,
// then the pair update. Its pair cache keeps pairs of
// fattened volumes for a while, so each step counts the cached pairs whose tight boxes touch.
class BulletPass final : public ContactPass {
public:
    explicit BulletPass(const Workload& workload);
    ~BulletPass() override;
    size_t Step() override;

private:
    const Workload& _workload;
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    std::vector<btBroadphaseProxy*> _movers;
    std::vector<btBroadphaseProxy*> _triggers;
    std::vector<btVector3> _moverPosition;
};

} // namespace bench
