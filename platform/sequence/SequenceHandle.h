#pragma once
#include <cstdint>

namespace platform {

class SequenceRunner;

// A weak handle to a started timed sequence. It stays valid to hold after the sequence ends or
// is stopped; it then reads as not alive. Zero is the empty handle. A handle must not outlive the
// world whose runner started the sequence.
class SequenceHandle {
public:
    SequenceHandle() = default;

    bool IsSet() const { return _id != 0; }
    bool IsAlive() const;
    friend bool operator==(SequenceHandle a, SequenceHandle b) {
        return a._runner == b._runner && a._id == b._id;
    }

private:
    friend class SequenceRunner;
    SequenceHandle(const SequenceRunner* runner, uint64_t id) : _runner(runner), _id(id) {}

    const SequenceRunner* _runner = nullptr;
    uint64_t _id = 0; // start number within the runner, never reused
};

} // namespace platform
