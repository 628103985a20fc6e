#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace platform {

// The memory a world's objects, components and their small lists live in: blocks of a few sizes
// carved from large chunks, handed back to a free list of their size when let go and reused by
// the next object of that size. Chunks are kept until the world ends, so a level that keeps
// making and destroying pop-ups settles into reusing the same blocks and takes nothing from the
// heap. Requests above the largest size go to the heap directly.
//
// Built with AddressSanitizer, every request goes to the heap instead, so that the sanitizer
// sees each object's own lifetime (leaks, use after destruction) rather than pooled blocks.
class ObjectMemory {
public:
    static constexpr size_t ALIGNMENT = alignof(std::max_align_t);
    static constexpr size_t LARGEST_BLOCK = 1024;
    static constexpr size_t CHUNK_BYTES = size_t{64} * 1024;

    ObjectMemory() = default;
    ~ObjectMemory();
    ObjectMemory(const ObjectMemory&) = delete;
    ObjectMemory& operator=(const ObjectMemory&) = delete;

    void* Allocate(size_t bytes);
    // bytes must be what the block was asked for with.
    void Free(void* block, size_t bytes) noexcept;

    // Makes sure a whole chunk is at hand for when the current one runs out, so that the next
    // chunk's worth of blocks takes nothing from the heap.
    void KeepSpareChunk();

    // Blocks cut fresh from a chunk or taken from the heap so far (a reused block is not one).
    uint64_t FreshBlocks() const { return _freshBlocks; }
    // Blocks handed out and not yet handed back.
    uint64_t BlocksInUse() const { return _inUse; }
    size_t ChunkCount() const { return _chunks.size(); }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr size_t CLASS_COUNT = LARGEST_BLOCK / ALIGNMENT;
    static size_t ClassOf(size_t bytes) { return (bytes + ALIGNMENT - 1) / ALIGNMENT - 1; }
    void* Carve(size_t blockBytes);

    FreeBlock* _free[CLASS_COUNT] = {};
    std::vector<std::unique_ptr<std::byte[]>> _chunks;
    std::unique_ptr<std::byte[]> _spareChunk; // the next chunk, made ahead of need
    std::byte* _cursor = nullptr;             // the unused rest of the newest chunk
    size_t _left = 0;
    uint64_t _freshBlocks = 0;
    uint64_t _inUse = 0;
};

// A standard allocator over a world's object memory (the heap when it has none), for the small
// lists objects keep: their components and their children.
template <class T>
class ObjectAllocator {
public:
    using value_type = T;
    // A list moved or swapped takes its memory with it, so a component's lists always give their
    // blocks back to the world they came from.
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    ObjectAllocator() noexcept = default;
    explicit ObjectAllocator(ObjectMemory* memory) noexcept : _memory(memory) {}
    template <class U>
    ObjectAllocator(const ObjectAllocator<U>& other) noexcept : _memory(other.Memory()) {}

    T* allocate(size_t n) {
        const size_t bytes = n * sizeof(T);
        if (_memory == nullptr) return static_cast<T*>(::operator new(bytes));
        return static_cast<T*>(_memory->Allocate(bytes));
    }
    void deallocate(T* p, size_t n) noexcept {
        if (_memory == nullptr) return ::operator delete(p);
        _memory->Free(p, n * sizeof(T));
    }
    ObjectMemory* Memory() const noexcept { return _memory; }

    template <class U>
    friend bool operator==(const ObjectAllocator& a, const ObjectAllocator<U>& b) noexcept {
        return a._memory == b.Memory();
    }

private:
    ObjectMemory* _memory = nullptr;
};

} // namespace platform
