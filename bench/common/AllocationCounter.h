#pragma once
#include <cstdint>

namespace bench {

// Counts every call of the global operator new in the benchmark process (the counter replaces
// the global allocation functions when this file's source is linked in).
uint64_t AllocationCount();

// Whether the environment asks for an allocation trace (BAKELINE_ALLOC_TRACE set, not 0).
bool AllocationTraceWanted();

// While on, every allocation writes its size and return addresses to standard error.
void TraceAllocations(bool on);

// Allocations made while it is alive.
class AllocationScope {
public:
    AllocationScope() : _start(AllocationCount()) {}
    uint64_t Count() const { return AllocationCount() - _start; }

private:
    uint64_t _start;
};

} // namespace bench
