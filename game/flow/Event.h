#pragma once
// The game's own listener lists: Event<> takes listeners without arguments, Event<T> to
// Event<T1, T2, T3, T4, T5> listeners with one to five.
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace CustomEventSystem {

// One listener: an object and one of its operations, a free function, or a closure. Two
// listeners are equal when they name the same object and operation, or the same function; a
// closure is equal only to its own copies.
template <class... Args>
class Callback {
public:
    using Function = void (*)(Args...);

    template <auto Method, class T>
    static Callback Of(T& target) {
        static_assert(std::is_base_of_v<platform::Object, T>, "member listeners must be engine objects");
        Callback c;
        c._target = platform::Ref<platform::Object>(static_cast<platform::Object*>(&target));
        c._thunk = &MemberThunk<T, Method>;
        return c;
    }
    static Callback Of(Function function) {
        Callback c;
        c._function = function;
        return c;
    }
    static Callback OfClosure(std::function<void(Args...)> closure) {
        Callback c;
        c._closure = std::make_shared<const std::function<void(Args...)>>(std::move(closure));
        return c;
    }

    void operator()(Args... args) const {
        if (_thunk != nullptr) {
            // A listener whose object is gone would be a use after free; it is skipped instead.
            if (platform::Object* o = _target.Get()) _thunk(o, args...);
        } else if (_function != nullptr) {
            _function(args...);
        } else if (_closure) {
            (*_closure)(args...);
        }
    }

    friend bool operator==(const Callback& a, const Callback& b) {
        return a._thunk == b._thunk && a._target.SameAs(b._target) && a._function == b._function &&
               a._closure == b._closure;
    }

private:
    template <class T, auto Method>
    static void MemberThunk(platform::Object* target, Args... args) {
        (static_cast<T*>(target)->*Method)(args...);
    }

    platform::Ref<platform::Object> _target;
    void (*_thunk)(platform::Object*, Args...) = nullptr;
    Function _function = nullptr;
    std::shared_ptr<const std::function<void(Args...)>> _closure;
};

template <class... Args>
class Event {
    static_assert(sizeof...(Args) <= 5, "events carry at most five arguments");

public:
    using Listener = Callback<Args...>;

    Event() : action(std::make_shared<std::vector<Listener>>(1, NoOp())) {}

    void AddListener(const Listener& listener) {
        Own();
        action->push_back(listener);
    }

    // Removes the last equal listener; the shared no-op listener at the front stays.
    void RemoveListener(const Listener& listener) {
        const auto& current = *action;
        for (size_t i = current.size(); i-- > 1;) {
            if (current[i] == listener) {
                Own();
                action->erase(action->begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    // Calls the listeners of the list as it is now, in the order they were added; listeners added
    // or removed meanwhile count from the next Invoke. A listener that throws ends the invocation.
    void Invoke(Args... args) const {
        const std::shared_ptr<const std::vector<Listener>> snapshot = action;
        for (const Listener& listener : *snapshot)
            listener(args...);
    }

    // Makes room for `more` listeners beyond the room the list has, so that adding them later
    // takes nothing from the heap.
    void Reserve(size_t more) {
        Own();
        action->reserve(action->capacity() + more);
    }

    // Listeners besides the shared no-op one.
    size_t ListenerCount() const { return action->size() - 1; }

private:
    static void NoOpFunction(Args...) {}
    static Listener NoOp() { return Listener::Of(&NoOpFunction); }
    // A list that an invocation (or a copy of the event) holds as well is copied before it
    // changes, so that what is being called stays as it was; a list held by this event alone
    // changes in place and keeps its room, so listeners coming and going allocate nothing.
    void Own() {
        if (action.use_count() > 1) action = std::make_shared<std::vector<Listener>>(*action);
    }

    std::shared_ptr<std::vector<Listener>> action;
};

} // namespace CustomEventSystem
