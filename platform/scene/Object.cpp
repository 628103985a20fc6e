/*
 * Puts a header in front of each object's block recording where the block came from, so that
 * delete can hand it back without being told. Both forms of new write the header and return the
 * address just past it; delete steps back to it and picks the heap or the object memory. The
 * object table's constructor sets slot 0 aside as the empty one.
 */
#include "platform/scene/Object.h"

#include "platform/core/Assert.h"
#include "platform/scene/ObjectMemory.h"

#include <new>

namespace platform {

namespace {

// Written in front of each object: where its block came from and how large it is.
struct alignas(ObjectMemory::ALIGNMENT) BlockHeader {
    ObjectMemory* memory;
    std::size_t bytes;
};
static_assert(sizeof(BlockHeader) == ObjectMemory::ALIGNMENT);

void* AfterHeader(void* block, ObjectMemory* memory, std::size_t bytes) {
    ::new (block) BlockHeader{memory, bytes};
    return static_cast<std::byte*>(block) + sizeof(BlockHeader);
}

BlockHeader* HeaderOf(void* object) {
    return std::launder(
        reinterpret_cast<BlockHeader*>(static_cast<std::byte*>(object) - sizeof(BlockHeader)));
}

} // namespace

void* Object::operator new(std::size_t bytes) {
    const std::size_t total = bytes + sizeof(BlockHeader);
    return AfterHeader(::operator new(total), nullptr, total);
}

void* Object::operator new(std::size_t bytes, ObjectMemory& memory) {
    const std::size_t total = bytes + sizeof(BlockHeader);
    return AfterHeader(memory.Allocate(total), &memory, total);
}

void Object::operator delete(void* object, std::size_t /*bytes*/) noexcept {
    if (object == nullptr) return;
    BlockHeader* header = HeaderOf(object);
    if (header->memory == nullptr) return ::operator delete(header);
    // The size comes from the header, not from the parameter: the delete for a throwing
    // constructor passes 0.
    header->memory->Free(header, header->bytes);
}

void Object::operator delete(void* object, ObjectMemory& /*memory*/) noexcept {
    Object::operator delete (object, std::size_t{0});
}

ObjectTable::ObjectTable() {
    _entries.reserve(1024);
    _entries.emplace_back(); // slot 0 stays empty
}

} // namespace platform
