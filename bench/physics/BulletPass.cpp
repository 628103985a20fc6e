/*
 * Counts the touching mover and trigger boxes of each step through Bullet's broad phase. The
 * constructor creates a proxy per box and settles the trees; Step moves the mover proxies, updates
 * the pair cache and tests each cached pair again. The proxies belong to the broad phase, and the
 * destructor hands them back.
 */
#include "bench/physics/BulletPass.h"

namespace bench {

namespace {

// Group bits. Each proxy names the other group as its mask, so two movers or two triggers never
// form a pair.
constexpr int MOVERS = 1;
constexpr int TRIGGERS = 2;

// Only a real gap on some axis separates the boxes, so equal edges count as touching. The test is
// symmetric, so it does not matter which proxy of a pair is the mover.
bool Touch(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    for (int i = 0; i < 3; ++i)
        if (a.m_aabbMin[i] > b.m_aabbMax[i] || b.m_aabbMin[i] > a.m_aabbMax[i]) return false;
    return true;
}

} // namespace

BulletPass::BulletPass(const Workload& workload) : _workload(workload), _dispatcher(&_configuration) {
    const btVector3 triggerHalf(Workload::TRIGGER_HALF_X, Workload::TRIGGER_HALF_YZ,
                                Workload::TRIGGER_HALF_YZ);
    for (const platform::Vec3& c : workload.TriggerCenter()) {
        const btVector3 center(c.x, c.y, c.z);
        _triggers.push_back(_broadphase.createProxy(center - triggerHalf, center + triggerHalf,
                                                    BOX_SHAPE_PROXYTYPE, nullptr, TRIGGERS, MOVERS,
                                                    &_dispatcher));
    }
    const btVector3 moverHalf(Workload::MOVER_HALF, Workload::MOVER_HALF, Workload::MOVER_HALF);
    for (const platform::Vec3& p : workload.MoverStart()) {
        _moverPosition.emplace_back(p.x, p.y, p.z);
        const btVector3& at = _moverPosition.back();
        _movers.push_back(_broadphase.createProxy(at - moverHalf, at + moverHalf, BOX_SHAPE_PROXYTYPE,
                                                  nullptr, MOVERS, TRIGGERS, &_dispatcher));
    }
    // Proxies that did not move for a few pair updates migrate to the fixed set; then rebuild both
    // trees top-down. Triggers inserted in corridor order would otherwise leave the fixed tree
    // as deep as a list until its slow incremental rebalancing caught up.
    for (int i = 0; i <= btDbvtBroadphase::STAGECOUNT; ++i)
        _broadphase.calculateOverlappingPairs(&_dispatcher);
    _broadphase.optimize();
}

// Runs before the members are destroyed, so the broad phase and the dispatcher are still there to
// take the proxies back.
BulletPass::~BulletPass() {
    for (btBroadphaseProxy* proxy : _movers)
        _broadphase.destroyProxy(proxy, &_dispatcher);
    for (btBroadphaseProxy* proxy : _triggers)
        _broadphase.destroyProxy(proxy, &_dispatcher);
}

size_t BulletPass::Step() {
    const btVector3 moverHalf(Workload::MOVER_HALF, Workload::MOVER_HALF, Workload::MOVER_HALF);
    for (size_t i = 0; i < _movers.size(); ++i) {
        btVector3& p = _moverPosition[i];
        p.setZ(_workload.Advance(p.z()));
        _broadphase.setAabb(_movers[i], p - moverHalf, p + moverHalf, &_dispatcher);
    }
    // Needs all the new mover boxes in place, so it runs once after the loop.
    _broadphase.calculateOverlappingPairs(&_dispatcher);
    const btBroadphasePairArray& pairs = _broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    size_t count = 0;
    for (int i = 0; i < pairs.size(); ++i)
        if (Touch(*pairs[i].m_pProxy0, *pairs[i].m_pProxy1)) ++count;
    return count;
}

} // namespace bench
