#pragma once
#include "bench/physics/ContactPass.h"
#include "bench/physics/Workload.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <vector>

namespace bench {

// Box2D 2.4's dynamic AABB tree in the plane x-z (y overlaps everywhere in this workload): the
// triggers in one tree and one query of it per mover, checked against the triggers' tight boxes
// (tree boxes are fattened). Only the tree that is queried: a tree of the movers would be kept
// up to date on every step for queries this workload never makes (the movers never meet each
// other), which is not the peer's cost of finding the contacts.
class Box2dPass final : public ContactPass {
public:
    explicit Box2dPass(const Workload& workload);
    size_t Step() override;

private:
    const Workload& _workload;
    b2DynamicTree _triggerTree;
    std::vector<b2AABB> _triggerBox;    // tight, by trigger index (the tree's user data)
    std::vector<b2Vec2> _moverPosition; // (x, z)
};

} // namespace bench
