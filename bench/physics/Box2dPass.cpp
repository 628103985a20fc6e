/*
 * Counts the touching mover and trigger boxes of each step through a Box2D dynamic tree. The
 * constructor files every trigger under its index; Step advances each mover and queries the tree,
 * which hands candidates to TightCount to be tested against the stored tight boxes.
 */
#include "bench/physics/Box2dPass.h"

#include <cstdint>

namespace bench {

namespace {

b2AABB Around(float x, float z, float halfX, float halfZ) {
    b2AABB box;
    box.lowerBound.Set(x - halfX, z - halfZ);
    box.upperBound.Set(x + halfX, z + halfZ);
    return box;
}

// Closed intervals: boxes that share only an edge count, as in the oracle.
bool Touch(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x &&
           a.lowerBound.y <= b.upperBound.y && b.lowerBound.y <= a.upperBound.y;
}

struct TightCount {
    const b2DynamicTree* tree;
    const std::vector<b2AABB>* triggers;
    b2AABB mover;
    size_t count = 0;

    bool QueryCallback(int32 proxy) {
        const auto index = reinterpret_cast<uintptr_t>(tree->GetUserData(proxy));
        if (Touch(mover, (*triggers)[index])) ++count;
        // True keeps the query going; false would end it at the first candidate.
        return true;
    }
};

} // namespace

Box2dPass::Box2dPass(const Workload& workload) : _workload(workload) {
    for (const platform::Vec3& c : workload.TriggerCenter()) {
        // Taken before the push, so it equals the slot that the box is about to get.
        const uintptr_t index = _triggerBox.size();
        _triggerBox.push_back(Around(c.x, c.z, Workload::TRIGGER_HALF_X, Workload::TRIGGER_HALF_YZ));
        _triggerTree.CreateProxy(_triggerBox.back(), reinterpret_cast<void*>(index));
    }
    for (const platform::Vec3& p : workload.MoverStart())
        _moverPosition.emplace_back(p.x, p.z);
}

size_t Box2dPass::Step() {
    size_t count = 0;
    for (b2Vec2& p : _moverPosition) {
        // The vector's y holds the world's z, the axis of movement.
        p.y = _workload.Advance(p.y);
        TightCount query{&_triggerTree, &_triggerBox,
                         Around(p.x, p.y, Workload::MOVER_HALF, Workload::MOVER_HALF)};
        _triggerTree.Query(&query, query.mover);
        count += query.count;
    }
    return count;
}

} // namespace bench
