/*
 * Holds one callable in a fixed buffer and reaches it through a table of function pointers made
 * for its type. A non-null _ops means that the buffer holds a live object; construction, moves and
 * Reset keep the two in step.
 */
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace platform {

template <class Signature, size_t CAPACITY>
class SmallFunction;

// A move-only callable kept inside the object: no heap allocation, ever. A callable that does not
// fit (more than CAPACITY bytes of captures) is refused at compile time, so a tween callback can
// never allocate behind the caller's back. Captures of a few references, handles or numbers fit.
template <class R, class... Args, size_t CAPACITY>
class SmallFunction<R(Args...), CAPACITY> {
public:
    SmallFunction() = default;
    SmallFunction(std::nullptr_t) {}
    // The conditions keep this template from taking a SmallFunction as a callable to wrap, and
    // drop it from overload resolution when the signature does not match.
    template <class F, class Fn = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<Fn, SmallFunction> &&
                                       std::is_invocable_r_v<R, Fn&, Args...>>>
    SmallFunction(F&& f) {
        static_assert(sizeof(Fn) <= CAPACITY,
                      "callable too large for its small buffer: capture handles or references, not copies");
        static_assert(alignof(Fn) <= alignof(std::max_align_t), "callable over-aligned for a tween callback");
        static_assert(std::is_nothrow_move_constructible_v<Fn>,
                      "a tween callback must move without throwing");
        if constexpr (std::is_pointer_v<Fn>) {
            // A null function pointer leaves the object empty, so the bool test reads false.
            if (f == nullptr) return;
        }
        ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(f));
        _ops = &OPS<Fn>;
    }
    SmallFunction(SmallFunction&& other) noexcept { TakeFrom(other); }
    SmallFunction& operator=(SmallFunction&& other) noexcept {
        if (this != &other) {
            // The old callable must be destroyed before its bytes are reused. On self-assignment
            // this would destroy the source, hence the test above.
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    SmallFunction(const SmallFunction&) = delete;
    SmallFunction& operator=(const SmallFunction&) = delete;
    ~SmallFunction() { Reset(); }

    explicit operator bool() const { return _ops != nullptr; }
    // Must not be called while empty, since _ops is then null; test with the bool conversion
    // first.
    R operator()(Args... args) const { return _ops->invoke(_storage, std::forward<Args>(args)...); }

    void Reset() {
        if (_ops == nullptr) return;
        _ops->destroy(_storage);
        _ops = nullptr;
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*move)(void* to, void* from);
        void (*destroy)(void*);
    };
    template <class Fn>
    static constexpr Ops OPS = {
        [](void* f, Args&&... args) -> R { return (*static_cast<Fn*>(f))(std::forward<Args>(args)...); },
        [](void* to, void* from) { ::new (to) Fn(std::move(*static_cast<Fn*>(from))); },
        [](void* f) { static_cast<Fn*>(f)->~Fn(); },
    };

    // Expects this object to be empty. The moved-from callable still needs its destructor, so
    // other is reset, which also leaves it empty.
    void TakeFrom(SmallFunction& other) {
        if (other._ops == nullptr) return;
        other._ops->move(_storage, other._storage);
        _ops = other._ops;
        other.Reset();
    }

    // Mutable because the const call operator runs the callable as non-const, so a mutable lambda
    // may change its captures.
    alignas(std::max_align_t) mutable unsigned char _storage[CAPACITY];
    const Ops* _ops = nullptr;
};

} // namespace platform
