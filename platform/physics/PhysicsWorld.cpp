#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Assert.h"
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

// Bitwise: a change that compares equal (0 and -0) only costs one rebuild, and a NaN that stays
// does not count as a change every step.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool Finite(const Vec3& v) {
    constexpr float LARGEST = std::numeric_limits<float>::max();
    return std::abs(v.x) <= LARGEST && std::abs(v.y) <= LARGEST && std::abs(v.z) <= LARGEST;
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
    }
    Proxy& proxy = _proxies[index];
    proxy = Proxy{};
    proxy.collider = &collider;
    proxy.transform = &collider.GetTransform();
    proxy.serial = _nextSerial++;
    _sweep.Insert(index, proxy.entry);
    collider._proxy = index;
}

void PhysicsWorld::Unregister(BoxCollider& collider) {
    if (collider._proxy == BoxCollider::NO_PROXY) return;
    const uint32_t index = collider._proxy;
    _proxies[index].collider = nullptr;
    _proxies[index].transform = nullptr;
    _sweep.Remove(index);
    // Reusable once the broad phase has compacted, at the start of the next step.
    _released.push_back(index);
    collider._proxy = BoxCollider::NO_PROXY;
}

void PhysicsWorld::EndContacts(BoxCollider& collider) {
    if (collider._proxy == BoxCollider::NO_PROXY) return;
    ++_proxies[collider._proxy].epoch;
}

void PhysicsWorld::AddBody(GameObject& object) {
    const uint32_t slot = object.SlotIndex();
    if (slot >= _bodies.size()) _bodies.resize(slot + 1, 0);
    ++_bodies[slot];
}

void PhysicsWorld::RemoveBody(GameObject& object) {
    const uint32_t slot = object.SlotIndex();
    if (slot < _bodies.size() && _bodies[slot] > 0) --_bodies[slot];
}

void PhysicsWorld::ReleaseProxies() {
    if (_released.empty()) return;
    _sweep.Compact();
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

void PhysicsWorld::RefreshBoxes() {
    const uint32_t count = static_cast<uint32_t>(_proxies.size());
    for (uint32_t i = 0; i < count; ++i)
        RefreshBox(i);
}

inline bool PhysicsWorld::Moved(const Proxy& proxy) {
    const BoxCollider& collider = *proxy.collider;
    const Transform& t = *proxy.transform;
    if (proxy.stale || !SameBits(collider.center, proxy.center) || !SameBits(collider.size, proxy.size))
        return true;
    if (t.Parent() == nullptr) {
        return !proxy.root || !SameBits(t.LocalPosition(), proxy.position) ||
               !SameBits(t.LocalRotation(), proxy.rotation) || !SameBits(t.LocalScale(), proxy.scale);
    }
    return proxy.root || !SameBits(t.LocalToWorld(), proxy.placement);
}

void PhysicsWorld::RefreshBox(uint32_t index) {
    Proxy& proxy = _proxies[index];
    const BoxCollider* collider = proxy.collider;
    if (collider == nullptr) return; // released: out of the broad phase already
    // The same as IsActiveAndEnabled while no activation hook is running, and the physics never
    // steps inside one; read inline because this runs for every collider on every step.
    const bool live = collider->IsEnabled() && collider->GetGameObject().ActiveInHierarchy();
    const bool moved = live && Moved(proxy);
    if (moved) Rebuild(proxy);
    uint32_t body = proxy.entry.body;
    uint8_t flags = 0;
    if (live && proxy.finite) {
        body = BodyOf(*proxy.transform);
        flags = collider->isTrigger ? Box::ACTIVE | Box::TRIGGER : Box::ACTIVE;
    }
    if (moved || body != proxy.entry.body || flags != proxy.entry.flags) {
        proxy.entry.body = body;
        proxy.entry.flags = flags;
        _sweep.Update(index, proxy.entry);
    }
}

void PhysicsWorld::Rebuild(Proxy& proxy) {
    Box& entry = proxy.entry;
    const BoxCollider& collider = *proxy.collider;
    const Transform& t = *proxy.transform;
    proxy.stale = false;
    proxy.center = collider.center;
    proxy.size = collider.size;
    proxy.root = t.Parent() == nullptr;
    bool unrotated = false;
    if (proxy.root) {
        proxy.position = t.LocalPosition();
        proxy.rotation = t.LocalRotation();
        proxy.scale = t.LocalScale();
        unrotated = OrientedBox::IsUnrotated(proxy.rotation);
    } else {
        proxy.placement = t.LocalToWorld();
        unrotated = OrientedBox::IsUnrotated(t.Rotation());
    }
    proxy.box = BoxCollider::WorldBox(t, collider.center, collider.size);
    proxy.aligned = unrotated || proxy.box.IsAxisAligned();
    if (unrotated) { // the general bounds give the same, the long way
        entry.min = proxy.box.center - proxy.box.halfExtents;
        entry.max = proxy.box.center + proxy.box.halfExtents;
    } else {
        proxy.box.Bounds(entry.min, entry.max);
    }
    const bool wasFinite = proxy.finite;
    proxy.finite = Finite(entry.min) && Finite(entry.max);
    if (proxy.finite) return;
    // Out of the sweep at its end; its contacts end without notices.
    entry.min = entry.max = Vec3(std::numeric_limits<float>::infinity());
    if (wasFinite) ++proxy.epoch;
    if (proxy.warned) return;
    proxy.warned = true;
    _world.GetLog().Warning(
        fmt::format("collider on '{}' has a non-finite box (position, rotation, scale, centre "
                    "or size); it meets nothing until the box is finite",
                    collider.GetGameObject().name));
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
    std::swap(_contacts, _lastContacts);
    _contacts.clear();
    for (const SweepAndPrune::Pair& pair : _pairs) {
        const Proxy& a = _proxies[pair.a];
        const Proxy& b = _proxies[pair.b];
        // The bounds of two boxes along the world axes are the boxes themselves.
        if (!(a.aligned && b.aligned) && !a.box.Overlaps(b.box)) continue;
        _contacts.push_back(MakeContact(pair.a, pair.b));
    }
    std::sort(_contacts.begin(), _contacts.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
}

PhysicsWorld::Contact PhysicsWorld::MakeContact(uint32_t x, uint32_t y) const {
    if (_proxies[y].serial < _proxies[x].serial) std::swap(x, y);
    const Proxy& px = _proxies[x];
    const Proxy& py = _proxies[y];
    Contact contact{};
    contact.key = (static_cast<uint64_t>(px.serial) << 32) | py.serial;
    contact.a = x;
    contact.b = y;
    contact.epochA = px.epoch;
    contact.epochB = py.epoch;
    contact.bFirst = TellsFirst(py, px);
    contact.notice = Notice::Enter;
    return contact;
}

bool PhysicsWorld::TellsFirst(const Proxy& x, const Proxy& y) const {
    const bool triggerX = (x.entry.flags & Box::TRIGGER) != 0;
    const bool triggerY = (y.entry.flags & Box::TRIGGER) != 0;
    if (triggerX != triggerY) return !triggerX; // the thing that entered the volume
    const bool movingX = x.entry.body != 0;
    const bool movingY = y.entry.body != 0;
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
    const Proxy& proxy = _proxies[side.proxy];
    return proxy.collider != nullptr && proxy.serial == side.serial && proxy.epoch == side.epoch;
}

// ---------------------------------------------------------------- delivery

void PhysicsWorld::Deliver() {
    // Handlers may create, disable or destroy colliders; that changes proxies and epochs but
    // never the two contact lists walked here.
    DeliveryScope scope(_delivering);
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
    const Proxy& proxy = _proxies[side.proxy];
    return proxy.collider != nullptr && proxy.serial == side.serial;
}

void PhysicsWorld::Notify(const Side& receiver, const Side& other, Notice notice) {
    // The receiver must still take part; the other side need only still exist. A first handler
    // that hides its own object (an item vanishing at an obstacle) must not silence the second
    // side's half of the same contact.
    if (!Intact(receiver) || !Exists(other)) return;
    // The colliders themselves stay put while handlers run; the proxy array may grow.
    BoxCollider& partner = *_proxies[other.proxy].collider;
    GameObject& object = _proxies[receiver.proxy].collider->GetGameObject();
    const size_t count = object.Components().size();
    for (size_t k = 0; k < count; ++k) {
        if (k > 0 && (!Intact(receiver) || !Exists(other))) return;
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

bool PhysicsWorld::CurrentBox(const Proxy& proxy, OrientedBox& box) const {
    box = Moved(proxy) ? proxy.collider->WorldBox() : proxy.box;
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
    for (const Proxy& proxy : _proxies) {
        if (proxy.collider == nullptr || !proxy.collider->IsActiveAndEnabled()) continue;
        OrientedBox box;
        float distance = 0.0f;
        if (!CurrentBox(proxy, box) || !box.Raycast(ray.origin, direction, best, distance)) continue;
        if (hit.collider != nullptr && distance == best && proxy.serial > bestSerial) continue;
        best = distance;
        bestSerial = proxy.serial;
        hit.collider = proxy.collider;
    }
    if (hit.collider == nullptr) return false;
    hit.distance = best;
    hit.point = ray.origin + direction * best;
    return true;
}

} // namespace platform
