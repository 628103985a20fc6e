#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Assert.h"
#include "platform/core/FloatBits.h"
#include "platform/core/SameBits.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fmt/format.h>
#include <limits>

namespace platform {

namespace {

using Box = SweepAndPrune::Box;

// Neither infinite nor NaN: an exponent below all ones, read from the bits.
bool Finite(const Vec3& v) {
    constexpr uint32_t MAGNITUDE = 0x7fffffffu;
    constexpr uint32_t INFINITE = 0x7f800000u;
    return (FloatBits(v.x) & MAGNITUDE) < INFINITE && (FloatBits(v.y) & MAGNITUDE) < INFINITE &&
           (FloatBits(v.z) & MAGNITUDE) < INFINITE;
}

// Both points finite: a finite value times zero is a zero, an infinity or a NaN times zero a
// NaN, and a NaN in a sum of zeros makes the sum unequal to zero. Fewer steps than testing bits.
bool Finite(const Vec3& a, const Vec3& b) {
    const Vec3 zeros = a * 0.0f + b * 0.0f;
    return zeros.x + zeros.y + zeros.z == 0.0f;
}

// A moving box's world matrix differs in its translation: that column is compared first.
bool SamePlacement(const Mat4& a, const Mat4& b) {
    return SameBits(a[3], b[3]) && SameBits(a[0], b[0]) && SameBits(a[1], b[1]) && SameBits(a[2], b[2]);
}

// Marks the delivery for the duration of a scope, also when a handler throws.
class DeliveryScope {
public:
    explicit DeliveryScope(bool& flag) : _flag(flag) { _flag = true; }
    ~DeliveryScope() { _flag = false; }
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

private:
    bool& _flag;
};

} // namespace

PhysicsWorld::PhysicsWorld(World& world) : _world(world) {}

// ---------------------------------------------------------------- registry

inline void PhysicsWorld::Queue(uint32_t index) {
    Link& link = _links[index];
    if (link.queued) return;
    link.queued = true;
    _queue[_queued++] = index; // room for every proxy, each queued once
}

void PhysicsWorld::Register(BoxCollider& collider) {
    BAKELINE_ASSERT(collider._proxy == BoxCollider::NO_PROXY,
                    "collider on '" + collider.GetGameObject().name + "' registered twice");
    uint32_t index = 0;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<uint32_t>(_proxies.size());
        _proxies.emplace_back();
        _tags.emplace_back();
        _links.emplace_back();
        if (_queue.size() < _proxies.size()) {
            // Room for every proxy in the lists a step fills, so that proxies coming and going
            // take nothing from the heap until there are more of them than ever.
            _queue.resize(_proxies.capacity());
            _free.reserve(_proxies.capacity());
            _released.reserve(_proxies.capacity());
            _sweep.Reserve(_proxies.capacity());
            _statics.Reserve(_proxies.capacity());
            _probes.reserve(_proxies.capacity());
        }
    }
    Proxy& proxy = _proxies[index];
    proxy = Proxy{};
    proxy.transform = &collider.GetTransform();
    Tag& tag = _tags[index];
    tag = Tag{};
    tag.collider = &collider;
    tag.serial = _nextSerial++;
    const uint32_t slot = collider.GetGameObject().SlotIndex();
    if (slot >= _objectProxies.size()) _objectProxies.resize(slot + 1, NO_PROXY);
    _links[index] = Link{_objectProxies[slot], false};
    _objectProxies[slot] = index;
    collider._proxy = index;
    collider.GetTransform().AddColliders(1);
    Queue(index); // the next step places it
}

void PhysicsWorld::Unregister(BoxCollider& collider) {
    if (collider._proxy == BoxCollider::NO_PROXY) return;
    const uint32_t index = collider._proxy;
    Proxy& proxy = _proxies[index];
    Unlink(index, collider.GetGameObject().SlotIndex());
    collider.GetTransform().RemoveColliders(1);
    if (proxy.place == Place::Sweep) _sweep.Remove(index);
    if (proxy.place == Place::Static) _statics.Remove(index);
    proxy.place = Place::None;
    proxy.transform = nullptr;
    _tags[index].collider = nullptr;
    ++_endings;
    // Reusable once the broad phase has compacted, at the start of the next step.
    _released.push_back(index);
    collider._proxy = BoxCollider::NO_PROXY;
}

void PhysicsWorld::Unlink(uint32_t index, uint32_t slot) {
    uint32_t* link = &_objectProxies[slot];
    while (*link != index)
        link = &_links[*link].next;
    *link = _links[index].next;
}

void PhysicsWorld::EndContacts(BoxCollider& collider) {
    if (collider._proxy == BoxCollider::NO_PROXY) return;
    ++_tags[collider._proxy].epoch;
    ++_endings;
    Queue(collider._proxy);
}

void PhysicsWorld::MarkChanged(BoxCollider& collider) {
    if (collider._proxy != BoxCollider::NO_PROXY) Queue(collider._proxy);
}

void PhysicsWorld::AddBody(GameObject& object) {
    const uint32_t slot = object.SlotIndex();
    if (slot >= _bodies.size()) _bodies.resize(slot + 1, 0);
    ++_bodies[slot];
    QueueSubtree(object.GetTransform());
}

void PhysicsWorld::RemoveBody(GameObject& object) {
    const uint32_t slot = object.SlotIndex();
    if (slot < _bodies.size() && _bodies[slot] > 0) --_bodies[slot];
    QueueSubtree(object.GetTransform());
}

inline void PhysicsWorld::QueueObject(const GameObject& object) {
    const uint32_t slot = object.SlotIndex();
    if (slot >= _objectProxies.size()) return;
    for (uint32_t i = _objectProxies[slot]; i != NO_PROXY; i = _links[i].next)
        Queue(i);
}

inline void PhysicsWorld::Mark(Transform& transform) const {
    transform._physicsStep = _step;
    Transform* parent = transform._parent;
    if (parent == nullptr) return;
    if (parent->_markedChildrenStep != _step) {
        parent->_markedChildrenStep = _step;
        parent->_markedChildren = 0;
    }
    ++parent->_markedChildren;
}

inline bool PhysicsWorld::ChildrenMarked(const Transform& transform) const {
    return transform._childrenWithColliders == 0 ||
           (transform._markedChildrenStep == _step &&
            transform._markedChildren == transform._childrenWithColliders);
}

void PhysicsWorld::TransformChanged(Transform& transform) {
    // A transform marked for this step has had its whole subtree marked then; what joined the
    // subtree since came with marks of its own (a new parent, a new collider).
    // A subtree without colliders has nothing to refresh; a collider joining it later is queued
    // by its own registration or move.
    if (transform._physicsStep == _step || transform._collidersBelow == 0) return;
    if (!ChildrenMarked(transform)) {
        QueueMoved(transform);
        return;
    }
    Mark(transform); // most often a moving box of its own, or a holder of moving boxes
    QueueObject(transform.GetGameObject());
}

void PhysicsWorld::QueueMoved(Transform& transform) {
    Mark(transform);
    QueueObject(transform.GetGameObject());
    if (ChildrenMarked(transform)) return;
    for (Transform* child : transform.Children()) {
        if (child->_physicsStep == _step || child->_collidersBelow == 0) continue;
        if (child->_childrenWithColliders != 0) {
            QueueMoved(*child);
            continue;
        }
        // Colliders on the child alone (a stack's item): its subtree ends here.
        Mark(*child);
        QueueObject(child->GetGameObject());
    }
}

void PhysicsWorld::QueueSubtree(const Transform& transform) {
    QueueObject(transform.GetGameObject());
    for (const Transform* child : transform.Children())
        QueueSubtree(*child);
}

void PhysicsWorld::ReleaseProxies() {
    _sweep.Compact();
    if (_released.empty()) return;
    _free.insert(_free.end(), _released.begin(), _released.end());
    _released.clear();
}

// ---------------------------------------------------------------- step

void PhysicsWorld::Step() {
    BAKELINE_ASSERT(!_delivering, "PhysicsWorld::Step called from a trigger notice");
    ReleaseProxies();
    RefreshBoxes();
    FindContacts();
    MatchLastStep();
    Deliver();
}

inline bool PhysicsWorld::Moved(const Proxy& proxy, const BoxCollider& collider) {
    // The placement first: a moving box most often moved, which answers at its first column.
    const Transform& t = *proxy.transform;
    if (proxy.stale) return true;
    if (t.Parent() == nullptr) {
        if (!proxy.root || !SameBits(t.LocalPosition(), proxy.position) ||
            !SameBits(t.LocalRotation(), proxy.rotation) || !SameBits(t.LocalScale(), proxy.scale))
            return true;
    } else if (proxy.root || !SamePlacement(t.LocalToWorld(), proxy.placement)) {
        return true;
    }
    return !SameBits(collider.center.Get(), proxy.center) || !SameBits(collider.size.Get(), proxy.size);
}

inline void PhysicsWorld::RefreshBox(uint32_t index) {
    Proxy& proxy = _proxies[index];
    Tag& tag = _tags[index];
    _links[index].queued = false;
    const BoxCollider* collider = tag.collider;
    if (collider == nullptr) return; // released: out of the broad phase already
    // Enabled on an active object (the physics never steps inside an activation hook, where the
    // two could differ); read from the collider, so that its object's flags stay out of cache.
    const bool live = collider->IsActiveAndEnabled();
    const bool moved = live && Moved(proxy, *collider);
    if (moved && !Shift(proxy, *collider)) Rebuild(index);
    uint32_t body = proxy.entry.body;
    uint8_t flags = 0;
    if (live && proxy.finite) {
        body = BodyOf(*proxy.transform);
        flags = collider->isTrigger ? Box::ACTIVE | Box::TRIGGER : Box::ACTIVE;
    }
    if (!moved && body == proxy.entry.body && flags == proxy.entry.flags) return;
    proxy.entry.body = tag.body = body;
    proxy.entry.flags = tag.flags = flags;
    proxy.changed = _step;
    Reposition(index);
}

void PhysicsWorld::RefreshBoxes() {
    // Changes made from here on belong to the next step.
    ++_step;
    for (size_t i = 0; i < _queued; ++i)
        RefreshBox(_queue[i]);
    _refreshed = _queued;
    _queued = 0;
    if (!_nonFinite.empty()) WarnNonFinite();
    if (_step % SETTLE_STEPS == 0) Settle();
}

inline void PhysicsWorld::Reposition(uint32_t index) {
    Proxy& proxy = _proxies[index];
    if (proxy.place == Place::Static) {
        _statics.Remove(index);
        proxy.place = Place::None;
    }
    if ((proxy.entry.flags & Box::ACTIVE) == 0) {
        if (proxy.place == Place::Sweep) _sweep.Remove(index);
        proxy.place = Place::None;
        return;
    }
    if (proxy.place == Place::Sweep) {
        _sweep.Update(index, proxy.entry);
    } else {
        _sweep.Insert(index, proxy.entry);
        proxy.place = Place::Sweep;
    }
    if (proxy.entry.body == 0 && !proxy.restless) {
        proxy.restless = true;
        _restless.push_back({index, _tags[index].serial});
    }
}

void PhysicsWorld::Settle() {
    size_t keep = 0;
    for (const Restless& r : _restless) {
        Proxy& proxy = _proxies[r.proxy];
        const Tag& tag = _tags[r.proxy];
        if (tag.serial != r.serial || tag.collider == nullptr) continue; // released
        if (proxy.place != Place::Sweep || proxy.entry.body != 0) {
            proxy.restless = false;
            continue;
        }
        if (_step - proxy.changed < SETTLE_STEPS) {
            _restless[keep++] = r;
            continue;
        }
        _sweep.Remove(r.proxy);
        _statics.Stage(r.proxy, proxy.entry);
        proxy.place = Place::Static;
        proxy.restless = false;
    }
    _restless.resize(keep);
    _statics.Commit();
}

inline bool PhysicsWorld::Shift(Proxy& proxy, const BoxCollider& collider) {
    // A box under a parent whose columns were not worked out again since it was built only moved
    // (the items of a stack): its axes and extent hold, and so do the terms of its centre that
    // the columns make; only the translation is added again, where Rebuild adds it.
    const Transform& t = *proxy.transform;
    if (proxy.stale || proxy.root || t.Parent() == nullptr || t._columnsBuilt != proxy.columns ||
        !SameBits(collider.center.Get(), proxy.center) || !SameBits(collider.size.Get(), proxy.size))
        return false;
    const Vec4& translation = t._localToWorld[3]; // fresh: Moved read the matrix
    proxy.placement[3] = translation;
    const Vec3 middle = proxy.lean + (proxy.deep + Vec3(translation) * 1.0f);
    proxy.box.center = middle;
    Bound(proxy, middle - proxy.extent, middle + proxy.extent);
    return true;
}

void PhysicsWorld::Rebuild(uint32_t index) {
    Proxy& proxy = _proxies[index];
    Tag& tag = _tags[index];
    const BoxCollider& collider = *tag.collider;
    const Transform& t = *proxy.transform;
    // Computed in locals and stored once: reading back fields just stored piecewise stalls.
    const Vec3 center = collider.center;
    const Vec3 size = collider.size;
    proxy.stale = false;
    proxy.center = center;
    proxy.size = size;
    proxy.root = t.Parent() == nullptr;
    if (proxy.root) {
        const Quat rotation = t.LocalRotation();
        proxy.position = t.LocalPosition();
        proxy.rotation = rotation;
        proxy.scale = t.LocalScale();
        if (OrientedBox::IsUnrotated(rotation)) {
            // OrientedBox::FromPose's own shortcut, without testing the rotation again.
            const Vec3 scale = t.LocalScale();
            const Vec3 middle = t.LocalPosition() + scale * center;
            const Vec3 half = glm::abs(size * scale) * 0.5f;
            proxy.box.center = middle;
            proxy.box.axes = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
            proxy.box.halfExtents = half;
            tag.aligned = true;
            Bound(proxy, middle - half, middle + half);
        } else {
            proxy.box = collider.WorldBox(); // out of line: a turned box without a parent is rare
            tag.aligned = proxy.box.IsAxisAligned();
            Vec3 min;
            Vec3 max;
            proxy.box.Bounds(min, max);
            Bound(proxy, min, max);
        }
        return;
    }
    // OrientedBox::FromPlacement term for term, straight into the proxy: the matrix times
    // (center, 1) summed as glm sums it, without the fourth row.
    const Mat4& m = t.LocalToWorld();
    proxy.placement = m;
    proxy.columns = t._columnsBuilt;
    proxy.lean = Vec3(m[0]) * center.x + Vec3(m[1]) * center.y;
    proxy.deep = Vec3(m[2]) * center.z;
    const Vec3 middle = proxy.lean + (proxy.deep + Vec3(m[3]) * 1.0f);
    proxy.box.center = middle;
    BuildAxes(proxy, tag, t.Rotation(), glm::abs(size * t.LossyScale()) * 0.5f);
    Bound(proxy, middle - proxy.extent, middle + proxy.extent);
}

inline void PhysicsWorld::Bound(Proxy& proxy, const Vec3& min, const Vec3& max) {
    const bool wasFinite = proxy.finite;
    proxy.finite = Finite(min, max);
    if (proxy.finite) {
        proxy.entry.min = min;
        proxy.entry.max = max;
        return;
    }
    LoseBox(proxy, wasFinite);
}

void PhysicsWorld::LoseBox(Proxy& proxy, bool wasFinite) {
    // Out of the broad phase; its contacts end without notices.
    const auto index = static_cast<uint32_t>(&proxy - _proxies.data());
    proxy.entry.min = proxy.entry.max = Vec3(std::numeric_limits<float>::infinity());
    if (wasFinite) ++_tags[index].epoch;
    if (proxy.warned) return;
    proxy.warned = true;
    _nonFinite.push_back(index);
}

void PhysicsWorld::BuildAxes(Proxy& proxy, Tag& tag, const Quat& rotation, const Vec3& half) {
    proxy.box.halfExtents = half;
    if (OrientedBox::IsUnrotated(rotation)) {
        proxy.box.axes = {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
        proxy.extent = half;
        tag.aligned = true;
    } else {
        const glm::mat3 r = glm::mat3_cast(rotation);
        proxy.box.axes = {r[0], r[1], r[2]};
        proxy.extent = proxy.box.Extent();
        tag.aligned = proxy.box.IsAxisAligned();
    }
}

void PhysicsWorld::WarnNonFinite() {
    // In creation-slot order, whatever order the marks came in.
    std::sort(_nonFinite.begin(), _nonFinite.end());
    for (const uint32_t index : _nonFinite) {
        _world.GetLog().Warning(
            fmt::format("collider on '{}' has a non-finite box (position, rotation, scale, centre "
                        "or size); it meets nothing until the box is finite",
                        _tags[index].collider->GetGameObject().name));
    }
    _nonFinite.clear();
}

uint32_t PhysicsWorld::BodyOf(const Transform& transform) const {
    for (const Transform* t = &transform; t != nullptr; t = t->Parent()) {
        const uint32_t slot = t->GetGameObject().SlotIndex();
        if (slot < _bodies.size() && _bodies[slot] != 0) return slot;
    }
    return 0;
}

void PhysicsWorld::FindContacts() {
    _pairs.clear();
    _sweep.FindPairs(_pairs);
    FindStaticPairs();
    std::swap(_contacts, _lastContacts);
    _contacts.clear();
    AddContacts(_pairs);
    AddContacts(_staticPairs);
    SortContacts();
}

void PhysicsWorld::AddContacts(const std::vector<SweepAndPrune::Pair>& pairs) {
    for (const SweepAndPrune::Pair& pair : pairs) {
        // The bounds of two boxes along the world axes are the boxes themselves.
        if (!(_tags[pair.a].aligned && _tags[pair.b].aligned) &&
            !_proxies[pair.a].box.Overlaps(_proxies[pair.b].box))
            continue;
        MakeContact(pair.a, pair.b, _contacts.emplace_back());
    }
}

void PhysicsWorld::FindStaticPairs() {
    // A moving box that did not change since the last query meets the same entries of an index
    // that did not change either: of a level's moving bodies, many stand still until they are
    // picked up. Only the others ask again. When at least as many colliders were refreshed as
    // there were moving boxes, most likely all of those moved: then they all ask, without looking
    // for the ones that did not.
    const bool reuse = _statics.Version() == _queriedVersion && _refreshed < _movers;
    std::swap(_staticPairs, _lastStaticPairs);
    _staticPairs.clear();
    _probes.clear();
    if (_statics.Size() != 0 && !reuse) {
        _movers = 0;
        _sweep.ForEachMoving([this](uint32_t index, const Vec3& min, const Vec3& max, bool trigger) {
            ++_movers;
            _statics.Query(index, min, max, trigger, _staticPairs);
        });
    } else if (_statics.Size() != 0) {
        for (const SweepAndPrune::Pair& pair : _lastStaticPairs)
            if (Unchanged(pair.a)) _staticPairs.push_back(pair);
        _movers = 0;
        _sweep.ForEachMoving([this](uint32_t index, const Vec3& min, const Vec3& max, bool trigger) {
            ++_movers;
            if (!Unchanged(index)) _probes.push_back({min, max, index, trigger});
        });
        _statics.Query(_probes, _staticPairs);
    }
    _queriedVersion = _statics.Version();
    _queriedStep = _step;
}

inline bool PhysicsWorld::Unchanged(uint32_t mover) const {
    // Every change of an entry goes with a new `changed`, but one: leaving the broad phase for
    // good. A proxy reused since starts outside it and takes a new `changed` when it joins.
    const Proxy& proxy = _proxies[mover];
    return proxy.changed <= _queriedStep && proxy.place == Place::Sweep;
}

void PhysicsWorld::SortContacts() {
    // The pairs come in sweep order, along z, and a level's boxes are mostly made along the track:
    // an insertion sort is about one pass then. Past a budget of moves, a full sort.
    constexpr size_t MOVES_PER_CONTACT = 8;
    const auto before = [](const Contact& x, const Contact& y) { return x.key < y.key; };
    size_t budget = MOVES_PER_CONTACT * _contacts.size() + 64;
    for (size_t i = 1; i < _contacts.size(); ++i) {
        if (!before(_contacts[i], _contacts[i - 1])) continue;
        const Contact contact = _contacts[i];
        size_t j = i;
        do {
            _contacts[j] = _contacts[j - 1];
            --j;
        } while (j > 0 && before(contact, _contacts[j - 1]) && --budget > 0);
        _contacts[j] = contact;
        if (budget == 0) {
            std::sort(_contacts.begin(), _contacts.end(), before);
            return;
        }
    }
}

void PhysicsWorld::MakeContact(uint32_t x, uint32_t y, Contact& contact) const {
    // Written in place: a contact built apart and copied in whole would be read back before its
    // field-by-field stores have landed, which stalls.
    if (_tags[y].serial < _tags[x].serial) std::swap(x, y);
    const Tag& px = _tags[x];
    const Tag& py = _tags[y];
    contact.key = (static_cast<uint64_t>(px.serial) << 32) | py.serial;
    contact.a = x;
    contact.b = y;
    contact.epochA = px.epoch;
    contact.epochB = py.epoch;
    contact.bFirst = TellsFirst(py, px);
    contact.notice = Notice::Enter;
}

bool PhysicsWorld::TellsFirst(const Tag& x, const Tag& y) {
    const bool triggerX = (x.flags & Box::TRIGGER) != 0;
    const bool triggerY = (y.flags & Box::TRIGGER) != 0;
    if (triggerX != triggerY) return !triggerX; // the thing that entered the volume
    const bool movingX = x.body != 0;
    const bool movingY = y.body != 0;
    if (movingX != movingY) return movingX;
    return x.serial < y.serial;
}

void PhysicsWorld::MatchLastStep() {
    // Both lists are sorted by key: one merge tells enters, stays and exits apart.
    size_t i = 0;
    size_t j = 0;
    while (i < _lastContacts.size() || j < _contacts.size()) {
        if (j == _contacts.size() || (i < _lastContacts.size() && _lastContacts[i].key < _contacts[j].key)) {
            Contact& gone = _lastContacts[i++];
            gone.notice = Intact(gone.A()) && Intact(gone.B()) ? Notice::Exit : Notice::None;
        } else if (i == _lastContacts.size() || _contacts[j].key < _lastContacts[i].key) {
            _contacts[j++].notice = Notice::Enter;
        } else {
            Contact& last = _lastContacts[i++];
            Contact& now = _contacts[j++];
            // A side whose contacts ended silently in between starts over.
            const bool kept = last.epochA == now.epochA && last.epochB == now.epochB;
            now.notice = kept ? Notice::Stay : Notice::Enter;
            last.notice = Notice::None;
        }
    }
}

bool PhysicsWorld::Intact(const Side& side) const {
    // Every way a collider stops taking part (disabled, object deactivated, destroyed, box no
    // longer finite) changes its epoch or empties its proxy, so an unchanged epoch on the same
    // collider means it still exists and is enabled on an active object.
    const Tag& tag = _tags[side.proxy];
    return tag.collider != nullptr && tag.serial == side.serial && tag.epoch == side.epoch;
}

// ---------------------------------------------------------------- delivery

// Kept out of line: the trigger handlers it calls are measured apart from the contact pass.
[[gnu::noinline]] void PhysicsWorld::Deliver() {
    // Handlers may create, disable or destroy colliders; that changes proxies and epochs but
    // never the two contact lists walked here.
    DeliveryScope scope(_delivering);
    _deliveryEndings = _endings;
    for (const Contact& contact : _lastContacts)
        if (contact.notice == Notice::Exit) Deliver(contact);
    for (const Contact& contact : _contacts)
        Deliver(contact);
}

void PhysicsWorld::Deliver(const Contact& contact) {
    const Side a = contact.A();
    const Side b = contact.B();
    Notify(contact.bFirst ? b : a, contact.bFirst ? a : b, contact.notice);
    Notify(contact.bFirst ? a : b, contact.bFirst ? b : a, contact.notice);
}

bool PhysicsWorld::Exists(const Side& side) const {
    const Tag& tag = _tags[side.proxy];
    return tag.collider != nullptr && tag.serial == side.serial;
}

void PhysicsWorld::Notify(const Side& receiver, const Side& other, Notice notice) {
    // The receiver must still take part; the other side need only still exist. A first handler
    // that hides its own object (an item vanishing at an obstacle) must not silence the second
    // side's half of the same contact. Both held when the step computed the notice; only a
    // collider's contacts ending or a collider going can change that.
    if (_endings != _deliveryEndings && (!Intact(receiver) || !Exists(other))) return;
    // The colliders themselves stay put while handlers run; the proxy array may grow.
    BoxCollider& partner = *_tags[other.proxy].collider;
    GameObject& object = _tags[receiver.proxy].collider->GetGameObject();
    const size_t count = object.Components().size();
    const uint64_t endings = _endings;
    for (size_t k = 0; k < count; ++k) {
        if (k > 0 && _endings != endings && (!Intact(receiver) || !Exists(other))) return;
        Component& component = *object.Components()[k];
        switch (notice) {
        case Notice::Enter:
            component.OnTriggerEnter(partner);
            break;
        case Notice::Stay:
            component.OnTriggerStay(partner);
            break;
        case Notice::Exit:
            component.OnTriggerExit(partner);
            break;
        case Notice::None:
            return;
        }
    }
}

// ---------------------------------------------------------------- ray picking

bool PhysicsWorld::CurrentBox(uint32_t index, OrientedBox& box) const {
    const Proxy& proxy = _proxies[index];
    const BoxCollider& collider = *_tags[index].collider;
    box = Moved(proxy, collider) ? collider.WorldBox() : proxy.box;
    return box.IsFinite();
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit) const {
    hit = RaycastHit{};
    const float length = glm::length(ray.direction);
    if (!(maxDistance >= 0.0f) || !(length > 0.0f) || !std::isfinite(length) || !Finite(ray.origin))
        return false;
    const Vec3 direction = ray.direction / length;
    float best = maxDistance;
    uint32_t bestSerial = 0;
    for (uint32_t i = 0; i < _tags.size(); ++i) {
        const Tag& tag = _tags[i];
        if (tag.collider == nullptr || !tag.collider->IsActiveAndEnabled()) continue;
        OrientedBox box;
        float distance = 0.0f;
        if (!CurrentBox(i, box) || !box.Raycast(ray.origin, direction, best, distance)) continue;
        if (hit.collider != nullptr && distance == best && tag.serial > bestSerial) continue;
        best = distance;
        bestSerial = tag.serial;
        hit.collider = tag.collider;
    }
    if (hit.collider == nullptr) return false;
    hit.distance = best;
    hit.point = ray.origin + direction * best;
    return true;
}

} // namespace platform
