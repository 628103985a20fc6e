#pragma once
#include "platform/store/Store.h"

#include <cstdint>

namespace platform {

// A checksum over every entry of a store, kept beside the entries in the save so that damage the
// file format itself does not notice (a flipped bit in a key, a value cut short) is noticed.
// Each entry counts through a 64-bit hash of its key, its kind and its value; the checksum is their
// sum, so it does not depend on the order the entries are read in. Saved files rely on these
// values: changing the hash makes every existing save look damaged.
class StoreChecksum {
public:
    static uint64_t Of(const Store::Values& values);
    static uint64_t OfEntry(std::string_view key, const Store::Value& value);
};

} // namespace platform
