/*
 * Builds a world of trigger gates and moving items from a workload and steps it, checking the
 * notices delivered against the contacts the physics reports. The constructor creates and wakes
 * the objects; Step then moves the items, runs the physics and compares. The workload is held by
 * reference and must outlive the pass.
 */
#include "bench/physics/WorldPass.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <fmt/format.h>

namespace bench {

namespace {

platform::WorldServices QuietServices() {
    platform::WorldServices services;
    services.echoLog = false;
    return services;
}

// Counts the enter and stay notices its object hears, the way a game component would react.
class NoticeCounter final : public platform::Component {
public:
    explicit NoticeCounter(size_t& count) : _count(&count) {}
    void OnTriggerEnter(platform::BoxCollider&) override { ++*_count; }
    void OnTriggerStay(platform::BoxCollider&) override { ++*_count; }

private:
    // Points at the pass's own _heard, shared by the counters of all movers, so the pass must not
    // change address.
    size_t* _count;
};

} // namespace

WorldPass::WorldPass(const Workload& workload) : _workload(workload), _world(QuietServices()) {
    for (const platform::Vec3& c : workload.TriggerCenter()) {
        platform::GameObject& gate = _world.CreateObject("gate");
        gate.GetTransform().SetLocalPosition(c);
        auto& collider = gate.AddComponent<platform::BoxCollider>();
        // The workload stores half extents, the collider takes full ones.
        collider.size = {2.0f * Workload::TRIGGER_HALF_X, 2.0f * Workload::TRIGGER_HALF_YZ,
                         2.0f * Workload::TRIGGER_HALF_YZ};
        collider.isTrigger = true;
    }
    for (const platform::Vec3& p : workload.MoverStart()) {
        platform::GameObject& item = _world.CreateObject("item");
        item.GetTransform().SetLocalPosition(p);
        item.AddComponent<platform::BoxCollider>().size = platform::Vec3(2.0f * Workload::MOVER_HALF);
        item.AddComponent<platform::Rigidbody>();
        item.AddComponent<NoticeCounter>(_heard);
        _movers.emplace_back(item.GetTransform());
        _position.push_back(p);
    }
    _world.AwakePending();
}

size_t WorldPass::Step() {
    for (size_t i = 0; i < _movers.size(); ++i) {
        _position[i].z = _workload.Advance(_position[i].z);
        _movers[i]->SetLocalPosition(_position[i]);
    }
    // Reset before the physics step, so the count covers this step alone.
    _heard = 0;
    _world.Physics().Step();
    const size_t contacts = _world.Physics().ContactCount();
    // Expects one notice, enter or stay, per contact. Only the first mismatch is kept.
    if (_heard != contacts && _fault.empty())
        _fault = fmt::format("{} contacts but the movers heard {} notices", contacts, _heard);
    return contacts;
}

} // namespace bench
