#pragma once
#include <cstdint>

namespace platform {

// A weak handle to a started timed sequence. It stays valid to hold after the sequence ends or
// is stopped; the runner then reads it as not running. Zero is the empty handle.
class SequenceHandle {
public:
    SequenceHandle() = default;

    bool IsSet() const { return _id != 0; }
    friend bool operator==(SequenceHandle a, SequenceHandle b) { return a._id == b._id; }

private:
    friend class SequenceRunner;
    explicit SequenceHandle(uint64_t id) : _id(id) {}

    uint64_t _id = 0; // start number within the runner, never reused
};

} // namespace platform
