/*
 * Manages the memory and ownership of coroutine frames and passes each wait on to the runner. A
 * TimedSequence owns its frame until Release hands it over; from then on the runner must destroy
 * it.
 */
#include "platform/sequence/TimedSequence.h"

#include "platform/core/Assert.h"
#include "platform/scene/World.h"
#include "platform/sequence/SequenceRunner.h"

#include <new>

namespace platform {

ObjectMemory* MemoryOfObject(const Object* object) noexcept {
    return object != nullptr ? &object->GetWorld().Memory() : nullptr;
}

// The returned address lies past the header, so a header of 16 bytes would turn a 200-byte frame
// into a 216-byte block.
void* TimedSequence::promise_type::AllocateFrame(size_t size, ObjectMemory* memory) {
    const size_t bytes = size + FRAME_HEADER;
    void* block = memory != nullptr ? memory->Allocate(bytes) : ::operator new(bytes);
    *static_cast<ObjectMemory**>(block) = memory;
    return static_cast<std::byte*>(block) + FRAME_HEADER;
}

void TimedSequence::promise_type::FreeFrame(void* frame, size_t size) noexcept {
    void* block = static_cast<std::byte*>(frame) - FRAME_HEADER;
    ObjectMemory* memory = *static_cast<ObjectMemory**>(block);
    if (memory == nullptr) return ::operator delete(block);
    // The size must match the one allocated, header included.
    memory->Free(block, size + FRAME_HEADER);
}

void TimedSequence::promise_type::unhandled_exception() noexcept {
    // Kept until the runner has freed the frame, then thrown to whoever resumed the step.
    _error = std::current_exception();
}

// The runner and slot must be set in the promise before the first resume, since the body may reach
// a wait in that very step.
void TimedSequence::WaitAwaiter::await_suspend(Handle handle) const noexcept {
    promise_type& promise = handle.promise();
    BAKELINE_ASSERT(promise._runner != nullptr, "a sequence waited without being started by a runner");
    promise._runner->OnWait(promise._slot, _seconds);
}

TimedSequence& TimedSequence::operator=(TimedSequence&& other) noexcept {
    if (this != &other) {
        // A sequence still held here was never started, so its frame has no other owner to free
        // it.
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = nullptr;
    }
    return *this;
}

TimedSequence::~TimedSequence() {
    if (_handle) _handle.destroy();
}

TimedSequence::Handle TimedSequence::Release() noexcept {
    Handle handle = _handle;
    _handle = nullptr;
    return handle;
}

} // namespace platform
