/*
 * Replaces the plain and nothrow forms of global new and delete with ones built on malloc and
 * free. Each new raises one process-wide counter, then prints its call stack if tracing is on.
 * Callers read the counter before and after a stretch of work and take the difference, so other
 * threads' allocations count too.
 */
#include "bench/common/AllocationCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <unistd.h>

namespace {
std::atomic<uint64_t> g_allocations{0};
std::atomic<bool> g_tracing{false};
// Set while this thread prints a trace, so an allocation made by the tracing itself is counted but
// can't recurse into another trace.
thread_local bool t_inTrace = false;

// Writes where the allocation came from to standard error: the raw return addresses, to be read
// with addr2line against the benchmark's binary.
void TraceAllocation(std::size_t size) {
    if (!g_tracing.load(std::memory_order_relaxed) || t_inTrace) return;
    t_inTrace = true;
    // A stack buffer and raw write keep the report off the heap.
    char line[64];
    const int n = std::snprintf(line, sizeof line, "alloc %zu bytes\n", size);
    if (n > 0) (void)!write(2, line, static_cast<size_t>(n));
    void* frames[24];
    const int depth = backtrace(frames, 24);
    backtrace_symbols_fd(frames, depth, 2);
    t_inTrace = false;
}
} // namespace

namespace bench {
uint64_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

bool AllocationTraceWanted() {
    const char* wanted = std::getenv("BAKELINE_ALLOC_TRACE");
    return wanted != nullptr && *wanted != '\0' && *wanted != '0';
}

void TraceAllocations(bool on) {
    g_tracing.store(on, std::memory_order_relaxed);
}
} // namespace bench

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    TraceAllocation(size);
    // A request for zero bytes must still yield a non-null pointer, which malloc(0) doesn't
    // promise.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwarding leaves the counting to the single form, so an array counts once.
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    TraceAllocation(size);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return operator new(size, t);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
