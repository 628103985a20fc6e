#pragma once
#include "bench/physics/ContactPass.h"
#include "bench/physics/Workload.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <vector>

namespace bench {

// Box2D 2.4's dynamic AABB tree in the plane x-z (y overlaps everywhere in this workload): the
// triggers in one tree, the movers' proxies in another, moved every step, and one query of the
// trigger tree per mover, checked against the triggers' tight boxes (tree boxes are fattened).
class Box2dPass final : public ContactPass {
public:
    explicit Box2dPass(const Workload& workload);
    size_t Step() override;

private:
    const Workload& _workload;
    b2DynamicTree _triggerTree;
    b2DynamicTree _moverTree;
    std::vector<b2AABB> _triggerBox; // tight, by trigger index (the tree's user data)
    std::vector<int32> _moverProxy;
    std::vector<b2Vec2> _moverPosition; // (x, z)
};

} // namespace bench
