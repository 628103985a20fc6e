#pragma once
#include "platform/scene/Object.h"
#include "platform/scene/ObjectMemory.h"
#include "platform/scene/Ref.h"
#include "platform/sequence/Coroutine.h"

#include <cstddef>
#include <exception>
#include <initializer_list>
#include <string_view>
#include <type_traits>

namespace platform {

class SequenceRunner;

// What a sequence body may take as a parameter. The parameters live in the coroutine frame
// across every wait, so anything that only refers to storage elsewhere would dangle: a const
// reference (often bound to a caller's temporary), a string_view, or a pointer or reference to a
// game object, transform or component that may be destroyed meanwhile (pass a Ref<T>). The same
// test rejects a component's own member function as a body, since it keeps a raw `this`.
// The compiler hands the promise an lvalue of each parameter, so `Param` is always a reference
// type here; a parameter declared `const T` by value is refused along with `const T&`.
template <class Param>
concept SequenceParameter =
    !std::is_const_v<std::remove_reference_t<Param>> &&
    !std::is_base_of_v<Object, std::remove_cvref_t<Param>> &&
    !(std::is_pointer_v<std::remove_cvref_t<Param>> &&
      std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<Param>>>>)&&!std::
        is_same_v<std::remove_cvref_t<Param>, std::string_view>;

// The object memory a sequence body's parameter leads to: the world of a live Ref to an object,
// or the memory a list of the parameter is kept in; nullptr for anything else.
ObjectMemory* MemoryOfObject(const Object* object) noexcept;
template <class Param>
ObjectMemory* MemoryOf(const Param& param) noexcept {
    if constexpr (requires { param.get_allocator().Memory(); }) {
        return param.get_allocator().Memory();
    } else {
        return nullptr;
    }
}
template <class T>
ObjectMemory* MemoryOf(const Ref<T>& ref) noexcept {
    if constexpr (std::is_base_of_v<Object, T>) {
        return MemoryOfObject(ref.Get());
    } else {
        return nullptr;
    }
}

// One parameter of a sequence body as the frame's allocation sees it.
struct FrameSource {
    template <class Param>
    FrameSource(const Param& param) noexcept : memory(MemoryOf(param)) {}
    static ObjectMemory* First(std::initializer_list<FrameSource> sources) noexcept {
        for (const FrameSource& source : sources)
            if (source.memory != nullptr) return source.memory;
        return nullptr;
    }
    ObjectMemory* memory;
};

// A timed sequence: a coroutine that runs in steps, with `co_await Wait(seconds)` between them.
// Creating one runs nothing; it runs once a SequenceRunner starts it on an owner component.
// A sequence that is never started frees its frame (and its parameters) when it is dropped.
// Bodies are free or static functions taking their parameters by value; a lambda that is a
// body must capture nothing (its captures live outside the frame and die with the lambda).
class TimedSequence {
public:
    class promise_type;
    class WaitAwaiter;
    using Handle = CoroutineHandle<promise_type>;

    class promise_type {
    public:
        // Each parameter is checked here, where the compiler builds the promise from them.
        template <class... Params>
        explicit promise_type(Params&&... /*params*/) noexcept {
            static_assert((SequenceParameter<Params> && ...),
                          "a sequence body keeps its parameters across waits: take them by value, pass "
                          "objects and components as Ref<T>, and write the body as a free or static "
                          "function, not as a component's member function");
        }

        // The frame is taken from the object memory of the world the parameters lead to (see
        // MemoryOf), so that a sequence started again and again reuses the same blocks instead
        // of going to the heap each time; with no such parameter (or more than four), from the
        // heap. The forms are plain functions over FrameSource rather than one template, so that
        // the compiler pairs each with the operator delete below.
        static void* operator new(size_t size) { return AllocateFrame(size, nullptr); }
        static void* operator new(size_t size, FrameSource a) { return AllocateFrame(size, a.memory); }
        static void* operator new(size_t size, FrameSource a, FrameSource b) {
            return AllocateFrame(size, FrameSource::First({a, b}));
        }
        static void* operator new(size_t size, FrameSource a, FrameSource b, FrameSource c) {
            return AllocateFrame(size, FrameSource::First({a, b, c}));
        }
        static void* operator new(size_t size, FrameSource a, FrameSource b, FrameSource c, FrameSource d) {
            return AllocateFrame(size, FrameSource::First({a, b, c, d}));
        }
        static void operator delete(void* frame, size_t size) noexcept { FreeFrame(frame, size); }

        TimedSequence get_return_object() noexcept { return TimedSequence(Handle::from_promise(*this)); }
        SuspendAlways initial_suspend() const noexcept { return {}; }
        // Kept suspended at the end so the runner sees it finish and frees the frame itself.
        SuspendAlways final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;

    private:
        friend class SequenceRunner;
        friend class WaitAwaiter;
        // Each frame starts with the memory it came from, in a header that keeps the frame aligned.
        static constexpr size_t FRAME_HEADER = ObjectMemory::ALIGNMENT;
        static void* AllocateFrame(size_t size, ObjectMemory* memory);
        static void FreeFrame(void* frame, size_t size) noexcept;
        SequenceRunner* _runner = nullptr;
        size_t _slot = 0; // the runner's entry for this sequence
        std::exception_ptr _error;
    };

    // What `co_await Wait(seconds)` suspends on.
    class WaitAwaiter {
    public:
        explicit WaitAwaiter(double seconds) noexcept : _seconds(seconds) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle handle) const noexcept;
        void await_resume() const noexcept {}

    private:
        double _seconds;
    };

    TimedSequence() noexcept = default;
    TimedSequence(TimedSequence&& other) noexcept : _handle(other._handle) { other._handle = nullptr; }
    TimedSequence& operator=(TimedSequence&& other) noexcept;
    TimedSequence(const TimedSequence&) = delete;
    TimedSequence& operator=(const TimedSequence&) = delete;
    ~TimedSequence();

    // Holds a sequence that has not been started yet.
    bool IsSet() const noexcept { return static_cast<bool>(_handle); }

private:
    friend class SequenceRunner;
    explicit TimedSequence(Handle handle) noexcept : _handle(handle) {}
    Handle Release() noexcept;

    Handle _handle = nullptr;
};

// Suspends the sequence for `seconds` of scaled game time; 0 (or less, or NaN) resumes it on the
// next frame. Only a TimedSequence can await it.
inline TimedSequence::WaitAwaiter Wait(double seconds) noexcept {
    return TimedSequence::WaitAwaiter(seconds);
}

} // namespace platform
