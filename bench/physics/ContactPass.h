#pragma once
#include <cstddef>
#include <string>

namespace bench {

// One implementation of the workload's contact pass.
class ContactPass {
public:
    virtual ~ContactPass() = default;
    // Moves every mover one step and finds the overlapping (mover, trigger) pairs.
    virtual size_t Step() = 0;
    // Empty while the pass is consistent with itself; otherwise what went wrong.
    virtual std::string Fault() const { return {}; }
};

} // namespace bench
