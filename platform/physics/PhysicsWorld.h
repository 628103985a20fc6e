#pragma once
#include "platform/core/Math.h"
#include "platform/physics/OrientedBox.h"
#include "platform/physics/StaticIndex.h"
#include "platform/physics/SweepAndPrune.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class BoxCollider;
class GameObject;
class Transform;
class World;
struct Ray;

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vec3 point{0.0f};
    float distance = 0.0f;
};

// Box colliders, trigger contacts and ray picking of one world.
//
// Contacts. Two colliders are in contact when their boxes overlap (touching counts), at least one
// is a trigger, at least one belongs to a moving body (the nearest object upward, itself included,
// with a Rigidbody), they do not belong to the same body, and both are enabled on objects active
// in the hierarchy. Every component of each collider's own object hears of it, enabled or not
// (never those of an inactive object), with the other collider as argument:
//   OnTriggerEnter  on the first step of a contact;
//   OnTriggerStay   on every later step while it lasts;
//   OnTriggerExit   on the first step it no longer holds while both colliders are still enabled
//                   on active objects: the boxes separated, or a trigger flag, a body or a parent
//                   changed so that the pair no longer qualifies.
// Disabling a collider or deactivating its object ends its contacts without exit notices; when it
// comes back inside a volume, that is a new enter. A destroyed collider's contacts end without
// notices.
//
// Order. A step computes all of its notices from the current transforms first, then delivers
// them: every exit, then every enter and stay, each group pair by pair in the creation order of
// the pairs' colliders (ordered by the earlier-created collider of each pair, then by the other).
// Of the two sides of one contact, the side whose collider is not a trigger (the thing that
// entered the volume) is told first, then the trigger volume's side; when both are triggers, the
// moving body's side first; when both move, the earlier-created collider's side first. Before each
// call to a component the delivery checks again that the receiving collider still exists, is
// enabled on an active object and has not been disabled since the step computed the notice, and
// that the other collider still exists; otherwise the rest of that notice is dropped. (So when the
// first side hides its own object in its handler, the second side still hears of the contact.) Components
// added to an object during a delivery hear from the next notice on.
//
// Cost. A step looks only at the colliders that changed since the last one: a transform change
// (of the object or an ancestor, a new parent), an assignment to a collider's centre, size or
// trigger flag, enabling, disabling, activation and a Rigidbody added or removed above it mark
// a collider; the step rebuilds its box when its placement (the local pose of an object without a
// parent, else the world matrix), centre or size did change. The colliders of moving bodies, and
// those of none that changed lately, are swept along z each step; the others, the static part of
// a level, wait in a StaticIndex built when they settle, which each moving box queries. Once its
// buffers have grown, a step allocates nothing.
class PhysicsWorld {
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    static constexpr int MAX_STEPS_PER_FRAME = 8;
    // A collider of no moving body leaves the sweep for the static index once it has not changed
    // for this many steps; they settle together, at most once per this many steps.
    static constexpr uint32_t SETTLE_STEPS = 16;

    explicit PhysicsWorld(World& world);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step: contacts from the current transforms, then their notices.
    void Step();

    // Nearest enabled collider on an active object (triggers included) hit by the ray within
    // maxDistance; ties go to the earlier-created collider. A collider whose box holds the ray's
    // origin is not hit. A non-finite origin, a zero or non-finite direction, or a negative
    // maxDistance hits nothing.
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const;

    // Contacts that held on the last step.
    size_t ContactCount() const { return _contacts.size(); }
    // Colliders known to the physics (created and not destroyed).
    size_t ColliderCount() const { return _proxies.size() - _free.size() - _released.size(); }
    // Colliders of no moving body that settled into the static index, out of the per-step sweep.
    size_t SettledCount() const { return _statics.Size(); }

    // Engine-internal: called by BoxCollider and Rigidbody from their hooks.
    void Register(BoxCollider& collider);
    void Unregister(BoxCollider& collider);
    void EndContacts(BoxCollider& collider);
    void MarkChanged(BoxCollider& collider);
    void AddBody(GameObject& object);
    void RemoveBody(GameObject& object);
    // Called by Transform when its placement or its parent changes.
    void TransformChanged(Transform& transform);

private:
    enum class Notice : uint8_t { None, Enter, Stay, Exit };
    // Where a collider's box is kept: nowhere while it takes no part.
    enum class Place : uint8_t { None, Sweep, Static };
    static constexpr uint32_t NO_PROXY = 0xffffffffu;
    using Box = SweepAndPrune::Box;

    // What the contact pass reads of each collider it pairs, kept apart from the rest of its
    // proxy: packed small, a level's worth of them stays in cache. The collider is set from its
    // OnCreate to its OnDestroy, so it never outlives it.
    struct Tag {
        BoxCollider* collider = nullptr;
        uint32_t serial = 0; // creation order, never reused
        uint32_t epoch = 0;  // changes whenever the collider's contacts end silently
        uint32_t body = 0;   // as its broad phase entry has them
        uint8_t flags = 0;
        bool aligned = false; // its box is its bounds
    };
    // What marking a collider reads, packed apart as well: a transform change marks without
    // touching the proxy.
    struct Link {
        uint32_t next = NO_PROXY; // the next collider on the same object
        bool queued = false;      // in _queue, to be refreshed by the next step
    };
    // The rest of one registered collider. The transform pointer lives as long as the collider.
    struct alignas(64) Proxy { // what a box without a parent reads fills its first three lines
        const Transform* transform = nullptr;
        uint64_t changed = 0; // the step that last changed its entry
        Box entry;            // as the broad phase has it
        Place place = Place::None;
        bool restless = false; // in _restless
        bool stale = true;     // the box below was not built yet
        bool finite = true;
        bool warned = false;
        // What the box was built from: the local pose of an object without a parent, else its
        // world matrix; and the collider's centre and size.
        bool root = false;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
        Vec3 center{0.0f};
        Vec3 size{0.0f};
        OrientedBox box;
        // Of a box under a parent: how far its bounds reach from its centre, the terms of its
        // centre that the rotation and scale columns make, and its transform's count of column
        // refreshes when these were worked out.
        Vec3 extent{0.0f};
        Vec3 lean{0.0f}; // the first two columns' terms
        Vec3 deep{0.0f}; // the third column's
        uint32_t columns = 0;
        Mat4 placement{1.0f}; // last: a box without a parent never reads it
    };
    // One side of a contact as it was when the step computed it.
    struct Side {
        uint32_t proxy;
        uint32_t serial;
        uint32_t epoch;
    };
    struct Contact {
        uint64_t key; // serials of the pair, the earlier-created collider in the high half
        uint32_t a;   // proxy of the earlier-created collider
        uint32_t b;
        uint32_t epochA;
        uint32_t epochB;
        bool bFirst; // b's side is told first
        Notice notice;

        Side A() const { return {a, static_cast<uint32_t>(key >> 32), epochA}; }
        Side B() const { return {b, static_cast<uint32_t>(key), epochB}; }
    };

    struct Restless {
        uint32_t proxy;
        uint32_t serial;
    };

    void ReleaseProxies();
    void Queue(uint32_t index);
    void QueueObject(const GameObject& object);
    void QueueSubtree(const Transform& transform);
    void QueueMoved(Transform& transform);
    void Mark(Transform& transform) const;
    bool ChildrenMarked(const Transform& transform) const;
    void Unlink(uint32_t index, uint32_t slot);
    void RefreshBoxes();
    void RefreshBox(uint32_t index);
    void Reposition(uint32_t index);
    void Settle();
    void WarnNonFinite();
    static bool Moved(const Proxy& proxy, const BoxCollider& collider);
    bool Shift(Proxy& proxy, const BoxCollider& collider);
    void Rebuild(uint32_t index);
    static void BuildAxes(Proxy& proxy, Tag& tag, const Quat& rotation, const Vec3& half);
    void Bound(Proxy& proxy, const Vec3& min, const Vec3& max);
    void LoseBox(Proxy& proxy, bool wasFinite);
    uint32_t BodyOf(const Transform& transform) const;
    void FindContacts();
    void FindStaticPairs();
    void AddContacts(const std::vector<SweepAndPrune::Pair>& pairs);
    bool Unchanged(uint32_t mover) const;
    void SortContacts();
    void MakeContact(uint32_t x, uint32_t y, Contact& contact) const;
    static bool TellsFirst(const Tag& x, const Tag& y);
    void MatchLastStep();
    bool Intact(const Side& side) const;
    bool Exists(const Side& side) const;
    void Deliver();
    void Deliver(const Contact& contact);
    void Notify(const Side& receiver, const Side& other, Notice notice);
    bool CurrentBox(uint32_t index, OrientedBox& box) const;

    World& _world;
    std::vector<Proxy> _proxies;
    std::vector<Tag> _tags;               // by proxy
    std::vector<Link> _links;             // by proxy
    std::vector<uint32_t> _free;          // proxies ready for reuse
    std::vector<uint32_t> _released;      // unregistered; reusable once the broad phase compacted
    std::vector<uint16_t> _bodies;        // Rigidbody count per object slot
    std::vector<uint32_t> _objectProxies; // first collider per object slot
    std::vector<uint32_t> _queue;         // colliders marked since the last step, the first _queued
    size_t _queued = 0;
    std::vector<Restless> _restless;  // of no moving body, in the sweep
    std::vector<uint32_t> _nonFinite; // boxes found non-finite for the first time this step
    SweepAndPrune _sweep;
    StaticIndex _statics;
    std::vector<StaticIndex::Probe> _probes; // the moving boxes that ask, in sweep order
    size_t _movers = 0;                      // moving boxes at the last query
    size_t _refreshed = 0;                   // colliders refreshed by this step
    std::vector<SweepAndPrune::Pair> _pairs; // of the sweep
    // (moving box, static entry) pairs of this step and the one before.
    std::vector<SweepAndPrune::Pair> _staticPairs;
    std::vector<SweepAndPrune::Pair> _lastStaticPairs;
    uint64_t _queriedVersion = 0;       // of the static index at the last query
    uint64_t _queriedStep = 0;          // the step of the last query
    std::vector<Contact> _contacts;     // this step's, sorted by key
    std::vector<Contact> _lastContacts; // the step before, sorted by key
    uint32_t _nextSerial = 1;
    uint64_t _endings = 0;         // contacts ended silently and colliders gone, counted
    uint64_t _deliveryEndings = 0; // _endings when the delivery began
    uint64_t _step = 1;            // steps begun, plus one: changes from now on are seen by step _step
    bool _delivering = false;
};

} // namespace platform
