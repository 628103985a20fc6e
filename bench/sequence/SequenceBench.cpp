// Allocation and speed check of the sequence runner and the delayed calls in steady state.
#include "bench/common/AllocationCounter.h"
#include "platform/scene/World.h"
#include "platform/sequence/InvokeScheduler.h"
#include "platform/sequence/SequenceRunner.h"

#include <benchmark/benchmark.h>
#include <vector>

using namespace platform;

namespace {

class Owner final : public Component {
public:
    int calls = 0;
    void Call() { ++calls; }
};

// The Ref is taken by value, so the coroutine frame holds its own copy across suspensions. The
// loop has no end, so a sequence never finishes by itself during the measurement.
TimedSequence EveryFrame(Ref<Owner> owner) {
    for (;;) {
        co_await Wait(0);
        ++owner->calls;
    }
}

TimedSequence Ticking(Ref<Owner> owner, double seconds) {
    for (;;) {
        co_await Wait(seconds);
        ++owner->calls;
    }
}

// The same work without the runner: bare coroutines resumed in a loop.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{CoroutineHandle<promise_type>::from_promise(*this)}; }
        // The body waits for the first resume, which only runs up to the co_await; each later
        // resume adds one to the counter.
        SuspendAlways initial_suspend() noexcept { return {}; }
        SuspendAlways final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    // A plain handle with no destructor behind it: copies of Bare share one coroutine frame, which
    // must be destroyed exactly once.
    CoroutineHandle<promise_type> handle;
};
Bare BareEveryFrame(int* calls) {
    for (;;) {
        co_await SuspendAlways{};
        ++*calls;
    }
}

void BM_RunnerEveryFrame(benchmark::State& state) {
    World world(WorldServices::Quiet());
    Owner& owner = world.CreateObject("o").AddComponent<Owner>();
    world.AwakePending();
    for (int i = 0; i < state.range(0); ++i)
        StartSequence(owner, EveryFrame(owner));
    // One tick ahead of the loop keeps the first resumes out of the timing and the allocation
    // count.
    world.GetTime().BeginFrame(1.0 / 60.0);
    world.Sequences().Tick();
    uint64_t allocations = 0;
    for (auto _ : state) {
        world.GetTime().BeginFrame(1.0 / 60.0);
        // Opened after BeginFrame, so only allocations made by Tick are summed; the time of both
        // is measured.
        bench::AllocationScope scope;
        world.Sequences().Tick();
        allocations += scope.Count();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    // 100 sequences over 1,000 iterations count as 100,000 items. BM_BareEveryFrame counts the
    // same way, so their items per second can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RunnerWaiting(benchmark::State& state) {
    World world(WorldServices::Quiet());
    Owner& owner = world.CreateObject("o").AddComponent<Owner>();
    world.AwakePending();
    // For 100 sequences the waits run from 0.05 s to 0.149 s, about 3 to 9 frames, so the wake-ups
    // are spread out.
    for (int i = 0; i < state.range(0); ++i)
        StartSequence(owner, Ticking(owner, 0.05 + 0.001 * i));
    uint64_t allocations = 0;
    for (auto _ : state) {
        world.GetTime().BeginFrame(1.0 / 60.0);
        bench::AllocationScope scope;
        world.Sequences().Tick();
        allocations += scope.Count();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void BM_BareEveryFrame(benchmark::State& state) {
    int calls = 0;
    std::vector<Bare> bare;
    for (int i = 0; i < state.range(0); ++i)
        bare.push_back(BareEveryFrame(&calls));
    for (auto _ : state) {
        for (Bare& b : bare)
            b.handle.resume();
    }
    // The coroutines never return, so their frames have to be destroyed by hand while suspended.
    for (Bare& b : bare)
        b.handle.destroy();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_InvokesSteady(benchmark::State& state) {
    World world(WorldServices::Quiet());
    Owner& owner = world.CreateObject("o").AddComponent<Owner>();
    world.AwakePending();
    world.Invokes().Register(owner, "Far", &Owner::Call);
    // Each firing schedules the next, which keeps this call recurring. The captured reference
    // holds because the owner lives in the world, which outlives the loop.
    world.Invokes().Register(owner, "Again", [&owner] {
        owner.Call();
        Invoke(owner, "Again", 0.0f);
    });
    // These stay pending: 1e6 s at 1/60 s a frame is 60 million frames away.
    for (int i = 0; i < state.range(0); ++i)
        Invoke(owner, "Far", 1e6f);
    Invoke(owner, "Again", 0.0f);
    world.GetTime().BeginFrame(1.0 / 60.0);
    world.Invokes().Tick();
    uint64_t allocations = 0;
    for (auto _ : state) {
        world.GetTime().BeginFrame(1.0 / 60.0);
        bench::AllocationScope scope;
        world.Invokes().Tick();
        allocations += scope.Count();
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(BM_RunnerEveryFrame)->Arg(100);
BENCHMARK(BM_BareEveryFrame)->Arg(100);
BENCHMARK(BM_RunnerWaiting)->Arg(100);
BENCHMARK(BM_InvokesSteady)->Arg(20);
BENCHMARK_MAIN();
