#pragma once
#include "platform/scene/Ref.h"

#include <array>
#include <cstddef>

namespace platform {
class BoxCollider;
}

namespace game {

class StackableCube;

// The items of the stack that a volume's stay reports found inside it. The physics ends the
// contacts of a collider that is switched off, of a hidden or destroyed object, without an exit
// report; so a volume that acts while items are inside must also notice the ones that are gone
// without a word, and an item that has left the stack counts as gone.
class ItemsInside {
public:
    // Room for more items than a gate's depth holds at once; when it is full, the one noted first
    // makes room (it is noted again by its own next stay report while it is still inside).
    static constexpr size_t CAPACITY = 8;

    // A stay report: true when the collider is a live item of the stack, now noted; any other
    // collider is forgotten and gives false.
    bool Stay(platform::BoxCollider& other);
    // An exit report: true when it was a noted item.
    bool Exit(const platform::BoxCollider& other);
    // Forgets the items that have gone without a report. True once when the last noted item has
    // gone so, or was forgotten by a stay report, since no exit report said the volume was empty.
    bool ForgetGone();

    size_t Count() const { return _count; }

private:
    struct Entry {
        platform::Ref<platform::BoxCollider> collider;
        platform::Ref<StackableCube> item;
    };
    static bool Live(const Entry& entry);
    void Prune();
    bool Forget(const platform::BoxCollider& collider);
    void RemoveAt(size_t i);

    std::array<Entry, CAPACITY> _entries{};
    size_t _count = 0;
    // Items were noted since the volume was last known empty.
    bool _occupied = false;
};

} // namespace game
