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
    header->memory->Free(header, header->bytes);
}

void Object::operator delete(void* object, ObjectMemory& /*memory*/) noexcept {
    Object::operator delete (object, std::size_t{0});
}

ObjectTable::ObjectTable() {
    _entries.reserve(1024);
    _entries.emplace_back(); // slot 0 stays empty
}

void ObjectTable::Register(Object& object, World& world) {
    BAKELINE_ASSERT(object._slot == 0, "object registered twice");
    uint32_t index = _freeHead;
    if (index != 0) {
        _freeHead = _entries[index].nextFree;
    } else {
        index = static_cast<uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    Entry& e = _entries[index];
    e.object = &object;
    e.nextFree = 0;
    object._world = &world;
    object._slot = index;
    object._generation = e.generation;
    ++_live;
}

void ObjectTable::Unregister(Object& object) {
    if (object._slot == 0) return;
    Entry& e = _entries[object._slot];
    e.object = nullptr;
    ++e.generation;
    if (e.generation == 0) e.generation = 1; // zero stays the empty generation
    e.nextFree = _freeHead;
    _freeHead = object._slot;
    object._slot = 0;
    --_live;
}

} // namespace platform
