#pragma once
#include "platform/scene/Ref.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class World;

// Delayed calls by name. A component registers the names it answers to once (usually in
// OnCreate); Invoke(owner, name, delay) then runs that call on the first frame whose world time
// is at or after now + delay (scaled time, with the tolerance of Time::IsDue), in frame phase 5
// after the sequences.
//   - A name the owner has not registered does nothing.
//   - A destroyed owner's calls are dropped. Calls keep running while the owner is disabled or
//     its object inactive (unlike sequences, which stop on deactivation): a panel that is hidden
//     before its delayed call is due still gets the call.
//   - Calls due in the same frame run in order of due time, then in the order they were made.
//     A call made while calls are running never runs in that same pass (so a zero-delay call
//     that re-invokes itself runs once per frame).
class InvokeScheduler {
public:
    explicit InvokeScheduler(World& world);
    ~InvokeScheduler();
    InvokeScheduler(const InvokeScheduler&) = delete;
    InvokeScheduler& operator=(const InvokeScheduler&) = delete;

    // Registers (or replaces) the call the owner answers to under the name. Calls already
    // scheduled under the name run the replacement. A call may capture its owner's `this`: it is
    // never run once the owner is destroyed. Registering allocates; Invoke only when the queue
    // outgrows its capacity, and Tick never.
    void Register(Component& owner, std::string name, std::function<void()> call);
    // The same for one of the owner's methods; the owner is looked up again at each call, so
    // nothing holds a raw pointer to it.
    template <class T>
    void Register(T& owner, std::string name, void (T::*method)());

    // Schedules the named call; a negative or NaN delay counts as 0, an infinite one never runs.
    void Invoke(Component& owner, std::string_view name, float delay);
    void CancelInvoke(Component& owner, std::string_view name);
    // Cancels every call scheduled for the owner.
    void CancelInvoke(Component& owner);
    // Whether a call of that name is scheduled and has not run yet.
    bool IsInvoking(Component& owner, std::string_view name) const;
    size_t PendingCount() const;

    // Runs the calls that are due (frame phase 5, after the sequences).
    void Tick();

private:
    struct Registration {
        Ref<Component> owner;
        std::string name;
        uint64_t id = 0;
        // Shared so that a call that replaces or drops registrations does not free itself.
        std::shared_ptr<const std::function<void()>> call;
    };
    struct Call {
        double due = 0.0;
        uint64_t registration = 0;
        Ref<Component> owner;
        bool cancelled = false;
    };

    const Registration* FindByName(const Ref<Component>& owner, std::string_view name) const;
    const Registration* FindById(uint64_t id) const;
    void DropDeadRegistrations();
    void RunFiring();

    World& _world;
    std::vector<Registration> _registrations; // ids grow along the vector
    std::vector<Call> _pending;               // sorted by due time, stable
    std::vector<Call> _firing;                // the calls of the running pass
    size_t _firingNext = 0;                   // the first call of the pass that has not run
    uint64_t _nextId = 1;
};

template <class T>
void InvokeScheduler::Register(T& owner, std::string name, void (T::*method)()) {
    Register(owner, std::move(name), [target = Ref<T>(owner), method] {
        if (T* t = target.Get()) (t->*method)();
    });
}

// Schedules a call by name on its owner's world.
void Invoke(Component& owner, std::string_view name, float delay);
void CancelInvoke(Component& owner, std::string_view name);

} // namespace platform
