/*
 * Queues calls by name and runs them once world time reaches their due time. Register stores a
 * callable under an owner and a name, and Invoke resolves the name to the registration's id and
 * queues that id, so the callable itself is looked up only when the call runs. Tick moves the due
 * calls from _pending to _firing, and RunFiring steps through them with _firingNext. Code that
 * cancels or counts calls must therefore look at both _pending and the part of _firing from
 * _firingNext on.
 */
#include "platform/sequence/InvokeScheduler.h"

#include "platform/scene/Component.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace platform {

InvokeScheduler::InvokeScheduler(World& world) : _world(world) {
    _registrations.reserve(32);
    _pending.reserve(32);
    _firing.reserve(32);
}

InvokeScheduler::~InvokeScheduler() = default;

void InvokeScheduler::Register(Component& owner, std::string name, std::function<void()> call) {
    BAKELINE_ASSERT(static_cast<bool>(call), "registered an empty call");
    const Ref<Component> key(owner);
    auto callable = std::make_shared<const std::function<void()>>(std::move(call));
    for (Registration& r : _registrations) {
        if (r.owner.SameAs(key) && r.name == name) {
            // The id stays the same, which is how calls already queued find the replacement.
            r.call = std::move(callable);
            return;
        }
    }
    // Both this and the append can move the registrations, so a pointer from FindByName or
    // FindById must not be kept across a Register.
    DropDeadRegistrations();
    _registrations.push_back({key, std::move(name), _nextId++, std::move(callable)});
}

void InvokeScheduler::Invoke(Component& owner, std::string_view name, float delay) {
    const Registration* registration = FindByName(Ref<Component>(owner), name);
    if (registration == nullptr) return;
    double wait = static_cast<double>(delay);
    // A NaN due time would compare false with every other one and break the order the binary
    // searches need.
    if (!(wait > 0.0)) wait = 0.0; // also NaN
    const Call call{_world.GetTime().time + wait, registration->id, registration->owner, false};
    // The search finds the first later due time, so equal ones keep the order they were made in:
    // with 1, 2, 2, 3 queued, a new 2 goes in just before the 3.
    auto after = std::upper_bound(_pending.begin(), _pending.end(), call.due,
                                  [](double due, const Call& c) { return due < c.due; });
    _pending.insert(after, call);
}

void InvokeScheduler::CancelInvoke(Component& owner, std::string_view name) {
    const Registration* registration = FindByName(Ref<Component>(owner), name);
    if (registration == nullptr) return;
    const uint64_t id = registration->id;
    _pending.erase(std::remove_if(_pending.begin(), _pending.end(),
                                  [id](const Call& c) { return c.registration == id; }),
                   _pending.end());
    // Calls of the running pass are marked, not erased, because RunFiring is walking this vector
    // by index.
    for (size_t i = _firingNext; i < _firing.size(); ++i)
        if (_firing[i].registration == id) _firing[i].cancelled = true;
}

void InvokeScheduler::CancelInvoke(Component& owner) {
    const Ref<Component> key(owner);
    _pending.erase(std::remove_if(_pending.begin(), _pending.end(),
                                  [&key](const Call& c) { return c.owner.SameAs(key); }),
                   _pending.end());
    for (size_t i = _firingNext; i < _firing.size(); ++i)
        if (_firing[i].owner.SameAs(key)) _firing[i].cancelled = true;
}

bool InvokeScheduler::IsInvoking(Component& owner, std::string_view name) const {
    const Registration* registration = FindByName(Ref<Component>(owner), name);
    if (registration == nullptr) return false;
    const uint64_t id = registration->id;
    auto matches = [id](const Call& c) { return c.registration == id && !c.cancelled; };
    // The call being run is already behind _firingNext, so a call that asks about its own name
    // gets false unless another one is scheduled.
    return std::any_of(_pending.begin(), _pending.end(), matches) ||
           std::any_of(_firing.begin() + static_cast<std::ptrdiff_t>(_firingNext), _firing.end(), matches);
}

size_t InvokeScheduler::PendingCount() const {
    size_t count = _pending.size();
    for (size_t i = _firingNext; i < _firing.size(); ++i)
        if (!_firing[i].cancelled) ++count;
    return count;
}

void InvokeScheduler::Tick() {
    BAKELINE_ASSERT(_firing.empty(), "delayed-call tick re-entered");
    const double limit = _world.GetTime().time + Time::EPSILON;
    if (_pending.empty() || _pending.front().due > limit) return;
    // The due calls leave the queue before any runs, so calls made meanwhile wait for a later
    // frame and the queue may change freely.
    auto end = std::upper_bound(_pending.begin(), _pending.end(), limit,
                                [](double t, const Call& c) { return t < c.due; });
    _firing.assign(_pending.begin(), end);
    _pending.erase(_pending.begin(), end);
    RunFiring();
}

void InvokeScheduler::RunFiring() {
    // If a call throws, the ones after it go back to the front of the queue for the next frame.
    struct PassScope {
        InvokeScheduler& scheduler;
        // This also runs after a normal pass, to leave _firing empty as Tick asserts. A call that
        // throws is not retried: if the second of three throws, _firingNext is already 2 and only
        // the third goes back.
        ~PassScope() {
            auto& firing = scheduler._firing;
            auto& pending = scheduler._pending;
            if (scheduler._firingNext < firing.size()) {
                pending.insert(pending.begin(),
                               firing.begin() + static_cast<std::ptrdiff_t>(scheduler._firingNext),
                               firing.end());
            }
            firing.clear();
            scheduler._firingNext = 0;
        }
    } scope{*this};

    while (_firingNext < _firing.size()) {
        const Call call = _firing[_firingNext++];
        // An earlier call of this pass may have cancelled this one or destroyed its owner.
        if (call.cancelled || !call.owner) continue;
        const Registration* registration = FindById(call.registration);
        if (registration == nullptr) continue;
        // The call may itself register names, which can leave the registration pointer dangling;
        // this copy keeps the callable alive until it returns.
        const std::shared_ptr<const std::function<void()>> run = registration->call;
        (*run)();
    }
}

const InvokeScheduler::Registration* InvokeScheduler::FindByName(const Ref<Component>& owner,
                                                                 std::string_view name) const {
    for (const Registration& r : _registrations)
        if (r.owner.SameAs(owner) && r.name == name) return &r;
    return nullptr;
}

// The binary search needs ascending ids, which hold because new registrations are appended with a
// growing id and removal keeps the order.
const InvokeScheduler::Registration* InvokeScheduler::FindById(uint64_t id) const {
    auto it = std::lower_bound(_registrations.begin(), _registrations.end(), id,
                               [](const Registration& r, uint64_t value) { return r.id < value; });
    return it != _registrations.end() && it->id == id ? &*it : nullptr;
}

// Queued calls of a dropped registration stay in _pending until due, and RunFiring then skips
// them.
void InvokeScheduler::DropDeadRegistrations() {
    _registrations.erase(std::remove_if(_registrations.begin(), _registrations.end(),
                                        [](const Registration& r) { return !r.owner; }),
                         _registrations.end());
}

void Invoke(Component& owner, std::string_view name, float delay) {
    owner.GetWorld().Invokes().Invoke(owner, name, delay);
}

void CancelInvoke(Component& owner, std::string_view name) {
    owner.GetWorld().Invokes().CancelInvoke(owner, name);
}

} // namespace platform
