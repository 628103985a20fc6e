/*
 * Serves small blocks from per-size free lists and, when the list is empty, cuts them from the
 * current chunk. Free pushes a block onto the list its byte count selects, so both calls must be
 * given the same count. Large requests, and all requests when pooling is off, use the heap.
 */
#include "platform/scene/ObjectMemory.h"

#include "platform/core/Assert.h"

#include <new>

namespace platform {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool POOLED = false;
#else
constexpr bool POOLED = true;
#endif
} // namespace

ObjectMemory::~ObjectMemory() = default;

void* ObjectMemory::Allocate(size_t bytes) {
    // Zero would make ClassOf wrap below class 0.
    if (bytes == 0) bytes = 1;
    ++_inUse;
    if (!POOLED || bytes > LARGEST_BLOCK) {
        ++_freshBlocks;
        return ::operator new(bytes);
    }
    const size_t sizeClass = ClassOf(bytes);
    if (FreeBlock* block = _free[sizeClass]) {
        _free[sizeClass] = block->next;
        return block;
    }
    ++_freshBlocks;
    // With an ALIGNMENT of 16, 40 bytes fall in class 2 and take 48.
    return Carve((sizeClass + 1) * ALIGNMENT);
}

void ObjectMemory::Free(void* block, size_t bytes) noexcept {
    if (block == nullptr) return;
    if (bytes == 0) bytes = 1;
    BAKELINE_ASSERT(_inUse > 0, "object memory freed more blocks than it gave");
    --_inUse;
    if (!POOLED || bytes > LARGEST_BLOCK) return ::operator delete(block);
    const size_t sizeClass = ClassOf(bytes);
    _free[sizeClass] = ::new (block) FreeBlock{_free[sizeClass]};
}

void ObjectMemory::KeepSpareChunk() {
    if (!POOLED) return;
    // Room in the list is reserved as well, so that Carve can later add the spare without growing
    // it.
    if (_chunks.capacity() == _chunks.size()) _chunks.reserve(_chunks.size() * 2 + 4);
    if (!_spareChunk) _spareChunk.reset(new std::byte[CHUNK_BYTES]);
}

void* ObjectMemory::Carve(size_t blockBytes) {
    if (_left < blockBytes) {
        // The rest of the old chunk is too small for this size; it stays unused.
        if (_spareChunk) {
            _chunks.push_back(std::move(_spareChunk));
        } else {
            _chunks.emplace_back(
                new std::byte[CHUNK_BYTES]); // left uninitialised: blocks are written before use
        }
        _cursor = _chunks.back().get();
        _left = CHUNK_BYTES;
    }
    void* block = _cursor;
    _cursor += blockBytes;
    _left -= blockBytes;
    return block;
}

} // namespace platform
