// Advancing and creating tweens: ours, tweeny 3 and a plain loop over arrays doing the same work
// (the same OutQuad interpolation, the same clamp, the same exact end, the same writes to the same
// targets). Each iteration is one frame of 64,000 tweens; figures are per tween.
#include "bench/common/AllocationCounter.h"
#include "bench/tween/TweenReporter.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <memory>
#include <string>
#include <tweeny/tweeny.h>
#include <vector>

using namespace platform;

namespace {

constexpr int COUNT = 64000;
constexpr float DT = 1.0f / 60.0f;
// In seconds: at DT per frame a tween of this length needs 6 million frames to end.
constexpr float LONG = 100000.0f; // nothing ends while it is measured
// The length given to tweeny's during(). It has to fit uint16_t, whose top is 65,535.
constexpr uint16_t TWEENY_UNITS = 60000;

// 64,000 objects to move, built once.
struct Scene {
    World world{WorldServices::Quiet()};
    std::vector<Transform*> transforms;
    Scene() {
        transforms.reserve(COUNT);
        for (int i = 0; i < COUNT; ++i) {
            Transform& t = world.CreateObject("item").GetTransform();
            t.SetPosition({float(i % 97), float(i % 13), float(i)});
            transforms.push_back(&t);
        }
    }
};

// Built on first use and kept until the program ends, so the benchmarks share it. Item positions
// carry over from one Move benchmark to the next, and tweens left alive in its world would too.
Scene& SharedScene() {
    static Scene scene;
    return scene;
}

// Item 10 is built at (10, 10, 10) and gets the target (0, 5, 50): z always lies 40 beyond the
// place the item was built at.
Vec3 TargetOf(int i) {
    return {float(i % 7) - 3.0f, 5.0f, float(i) + 40.0f};
}

// The count covers all iterations, so it is divided by iterations and then by tweens: 128,000
// allocations in 2 iterations give 1 per item.
void Finish(benchmark::State& state, uint64_t allocations) {
    state.counters["items"] = COUNT;
    state.counters["allocs/item"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations()) / COUNT;
}

// The shared world outlives the benchmark, so tweens left here would be ticked by the next one as
// well. The tick of zero length gives the manager a pass after the kill without moving time on.
void EndAll(TweenManager& tweens) {
    tweens.KillAll();
    tweens.Tick(0.0f);
}

// ---------------------------------------------------------------- the plain loop

inline float OutQuad(float t) {
    return t * (2.0f - t);
}
// Clamps to 0..1. A NaN fails the first comparison and comes out as 1, which Advance treats as
// finished.
inline float Progress(float t) {
    const float u = t < 1.0f ? t : 1.0f;
    return u > 0.0f ? u : 0.0f;
}

// One tween is the same index in all five arrays, so Add has to push to each of them and nothing
// may be erased from just one.
struct RawFloats {
    std::vector<float> from, to, elapsed, invDuration, value;
    void Add(float a, float b, float duration) {
        from.push_back(a);
        to.push_back(b);
        elapsed.push_back(0.0f);
        // Storing the reciprocal turns the division by the duration into a multiplication in each
        // Advance.
        invDuration.push_back(1.0f / duration);
        value.push_back(a);
    }
    // Returns how many tweens stand at their end after this step. Nothing is removed, so a
    // finished tween is counted and written again by each later call.
    int Advance(float dt) {
        int finished = 0;
        const size_t n = value.size();
        for (size_t i = 0; i < n; ++i) {
            const float t = elapsed[i] + dt;
            elapsed[i] = t;
            const float u = Progress(t * invDuration[i]);
            // With from 0, to 10 and u = 0.5 this writes 7.5. At the end it takes to[i] itself,
            // since from + (to - from) can miss it by a rounding error.
            value[i] = u >= 1.0f ? to[i] : from[i] + (to[i] - from[i]) * OutQuad(u);
            finished += u >= 1.0f ? 1 : 0;
        }
        return finished;
    }
};

struct RawMoves {
    std::vector<Vec3> from, to;
    std::vector<float> elapsed, invDuration;
    // Borrowed pointers: the transforms have to outlive this struct.
    std::vector<Transform*> target;
    void Add(Transform& t, const Vec3& end, float duration) {
        // The start is read when the tween is added, so moving the transform between Add and
        // Advance does not change the path.
        from.push_back(t.Position());
        to.push_back(end);
        elapsed.push_back(0.0f);
        invDuration.push_back(1.0f / duration);
        target.push_back(&t);
    }
    int Advance(float dt) {
        int finished = 0;
        const size_t n = target.size();
        for (size_t i = 0; i < n; ++i) {
            const float t = elapsed[i] + dt;
            elapsed[i] = t;
            const float u = Progress(t * invDuration[i]);
            // Writes through SetPosition, as the tweeny loop does, so both pay the same price for
            // moving a transform.
            target[i]->SetPosition(u >= 1.0f ? to[i] : from[i] + (to[i] - from[i]) * OutQuad(u));
            finished += u >= 1.0f ? 1 : 0;
        }
        return finished;
    }
};

// ---------------------------------------------------------------- tweeny

tweeny::tween<float> TweenyFloat(float a, float b) {
    return tweeny::from(a).to(b).during(TWEENY_UNITS).via(tweeny::easing::quadraticOut);
}

// One tween with three components rather than three tweens, so a move is stepped once per frame.
tweeny::tween<float, float, float> TweenyMove(const Vec3& a, const Vec3& b) {
    return tweeny::from(a.x, a.y, a.z)
        .to(b.x, b.y, b.z)
        .during(TWEENY_UNITS)
        .via(tweeny::easing::quadraticOut);
}

// ---------------------------------------------------------------- advancing

void Ours_Advance_Float(benchmark::State& state) {
    TweenManager& tweens = SharedScene().world.Tweens();
    for (int i = 0; i < COUNT; ++i)
        tweens.Float(0.0f, float(i), LONG);
    // Opened after the tweens exist, so what creating them allocates is not charged to advancing
    // them.
    bench::AllocationScope allocations;
    for (auto _ : state) {
        tweens.Tick(DT);
        benchmark::ClobberMemory();
    }
    // The count is read as an argument, before Finish adds counters that may allocate themselves.
    // EndAll comes last, when the figures are already taken.
    Finish(state, allocations.Count());
    EndAll(tweens);
}

void Tweeny_Advance_Float(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    // Takes the results, as the value array does in RawFloats, so that each step ends in a write
    // to memory.
    std::vector<float> values(COUNT);
    for (int i = 0; i < COUNT; ++i)
        tweens.push_back(TweenyFloat(0.0f, float(i)));
    // DT / LONG is about 1.67e-7, the same share of the path that one tick covers in the other two
    // loops.
    const float step = DT / LONG; // tweeny steps by a share of the whole
    bench::AllocationScope allocations;
    for (auto _ : state) {
        for (size_t i = 0; i < tweens.size(); ++i)
            values[i] = tweens[i].step(step);
        benchmark::ClobberMemory();
    }
    Finish(state, allocations.Count());
}

void Raw_Advance_Float(benchmark::State& state) {
    RawFloats raw;
    for (int i = 0; i < COUNT; ++i)
        raw.Add(0.0f, float(i), LONG);
    bench::AllocationScope allocations;
    for (auto _ : state) {
        // Using the returned count keeps the compiler from dropping the work that leads to it.
        benchmark::DoNotOptimize(raw.Advance(DT));
        benchmark::ClobberMemory();
    }
    Finish(state, allocations.Count());
}

void Ours_Advance_Move(benchmark::State& state) {
    Scene& scene = SharedScene();
    TweenManager& tweens = scene.world.Tweens();
    for (int i = 0; i < COUNT; ++i)
        tweens.Move(*scene.transforms[size_t(i)], TargetOf(i), LONG);
    bench::AllocationScope allocations;
    for (auto _ : state) {
        tweens.Tick(DT);
        benchmark::ClobberMemory();
    }
    Finish(state, allocations.Count());
    EndAll(tweens);
}

void Tweeny_Advance_Move(benchmark::State& state) {
    Scene& scene = SharedScene();
    // The starts below come from the transforms as they stand now, since an earlier benchmark may
    // have moved them.
    std::vector<tweeny::tween<float, float, float>> tweens;
    for (int i = 0; i < COUNT; ++i)
        tweens.push_back(TweenyMove(scene.transforms[size_t(i)]->Position(), TargetOf(i)));
    const float step = DT / LONG;
    bench::AllocationScope allocations;
    for (auto _ : state) {
        for (size_t i = 0; i < tweens.size(); ++i) {
            // Holds the three values in the order they were given to from(): x, y, z.
            const auto& v = tweens[i].step(step);
            scene.transforms[i]->SetPosition({v[0], v[1], v[2]});
        }
        benchmark::ClobberMemory();
    }
    Finish(state, allocations.Count());
}

void Raw_Advance_Move(benchmark::State& state) {
    Scene& scene = SharedScene();
    RawMoves raw;
    for (int i = 0; i < COUNT; ++i)
        raw.Add(*scene.transforms[size_t(i)], TargetOf(i), LONG);
    bench::AllocationScope allocations;
    for (auto _ : state) {
        benchmark::DoNotOptimize(raw.Advance(DT));
        benchmark::ClobberMemory();
    }
    Finish(state, allocations.Count());
}

// ---------------------------------------------------------------- creating

// Timed: making 64,000 tweens. Not timed: ending them again.
template <class Make, class Clear>
void CreateLoop(benchmark::State& state, Make make, Clear clear) {
    make(); // the warm-up grows the pools
    clear();
    uint64_t allocations = 0;
    for (auto _ : state) {
        // Lives only for this iteration and is read before clear runs, so what the clearing
        // allocates is not counted. clear has to undo make completely, or each batch would start
        // on top of the last.
        const bench::AllocationScope scope;
        make();
        allocations += scope.Count();
        state.PauseTiming();
        clear();
        state.ResumeTiming();
    }
    Finish(state, allocations);
}

void Ours_Create_Float(benchmark::State& state) {
    TweenManager& tweens = SharedScene().world.Tweens();
    // Both lambdas work on the shared manager, and no tween from here is left once the loop is
    // done: each make is followed by EndAll.
    CreateLoop(
        state,
        [&] {
            for (int i = 0; i < COUNT; ++i)
                benchmark::DoNotOptimize(tweens.Float(0.0f, float(i), 1.0f));
        },
        [&] { EndAll(tweens); });
}

void Tweeny_Create_Float(benchmark::State& state) {
    std::vector<tweeny::tween<float>> tweens;
    // clear() keeps this capacity, so the vector does not grow inside the timed part and the count
    // shows what the tweens themselves allocate.
    tweens.reserve(COUNT);
    CreateLoop(
        state,
        [&] {
            for (int i = 0; i < COUNT; ++i)
                tweens.push_back(TweenyFloat(0.0f, float(i)));
        },
        [&] { tweens.clear(); });
}

void Raw_Create_Float(benchmark::State& state) {
    // Clearing assigns a fresh RawFloats, which gives up the capacity too, so each timed batch
    // grows the arrays from empty.
    RawFloats raw;
    CreateLoop(
        state,
        [&] {
            for (int i = 0; i < COUNT; ++i)
                raw.Add(0.0f, float(i), 1.0f);
        },
        [&] { raw = RawFloats{}; });
}

void Ours_Create_Move(benchmark::State& state) {
    Scene& scene = SharedScene();
    TweenManager& tweens = scene.world.Tweens();
    CreateLoop(
        state,
        [&] {
            for (int i = 0; i < COUNT; ++i)
                benchmark::DoNotOptimize(tweens.Move(*scene.transforms[size_t(i)], TargetOf(i), 1.0f));
        },
        [&] { EndAll(tweens); });
}

void Tweeny_Create_Move(benchmark::State& state) {
    Scene& scene = SharedScene();
    // Reading each item's position is part of the timed work, as it is in RawMoves::Add.
    std::vector<tweeny::tween<float, float, float>> tweens;
    tweens.reserve(COUNT);
    CreateLoop(
        state,
        [&] {
            for (int i = 0; i < COUNT; ++i)
                tweens.push_back(TweenyMove(scene.transforms[size_t(i)]->Position(), TargetOf(i)));
        },
        [&] { tweens.clear(); });
}

void Raw_Create_Move(benchmark::State& state) {
    Scene& scene = SharedScene();
    RawMoves raw;
    CreateLoop(
        state,
        [&] {
            for (int i = 0; i < COUNT; ++i)
                raw.Add(*scene.transforms[size_t(i)], TargetOf(i), 1.0f);
        },
        [&] { raw = RawMoves{}; });
}

// ---------------------------------------------------------------- a game-like steady state

// About 1,000 tweens alive at any time, of every kind, restarting themselves from their completion
// callbacks; sequences rebuilding themselves; every frame some tweens and a sequence are killed, with
// and without completion, and replaced.
class Churn {
public:
    // With two scale tweens in each of the 70 sequences this makes 800 + 140 = 940 tweens, or
    // 1,010 with the sequences themselves.
    static constexpr int SINGLES = 800;
    static constexpr int SEQUENCES = 70;

    Churn() : _tweens(_world.Tweens()) {
        for (int i = 0; i < 200; ++i)
            _items.push_back(&_world.CreateObject("item").GetTransform());
        // The slots have to exist before the first start, because StartSingle and StartSequence
        // write their handles by index. The callbacks capture this, so a Churn must stay at its
        // address while tweens live.
        _singles.resize(SINGLES);
        _sequences.resize(SEQUENCES);
        for (int i = 0; i < SINGLES; ++i)
            StartSingle(i);
        for (int i = 0; i < SEQUENCES; ++i)
            StartSequence(i);
    }

    void Frame() {
        // Three kills complete the tween and three do not. A slot can be drawn twice in one frame,
        // which is fine since it is refilled before the next draw.
        for (int k = 0; k < 6; ++k) {
            const int i = Next() % SINGLES;
            if (k % 2 == 0) {
                _singles[size_t(i)].Kill(true); // its callback starts the next one
            } else {
                _singles[size_t(i)].Kill();
                StartSingle(i);
            }
        }
        const int s = Next() % SEQUENCES;
        // Odd frames kill with completion, even frames without.
        _sequences[size_t(s)].Kill((_frame & 1) != 0);
        // After a completing kill the callback has already put a new sequence into the slot; the
        // check keeps it from being started a second time.
        if (!_sequences[size_t(s)].IsAlive()) StartSequence(s);
        _tweens.Tick(DT);
        ++_frame;
    }

    uint32_t Live() const { return _tweens.ActiveCount(); }

private:
    int Next() {
        // Unsigned arithmetic wraps at 32 bits by definition. The shift drops the low bits, which
        // vary least in such a generator, and leaves 0 to 16,777,215, so the result is never
        // negative and its remainder is a valid index. The fixed seed repeats the same draws on
        // each run.
        _seed = _seed * 1664525u + 1013904223u;
        return static_cast<int>(_seed >> 8);
    }
    // Wraps around the 200 items, so slots 5, 205, 405 and 605 all drive item 5.
    Transform& Item(int i) { return *_items[size_t(i) % _items.size()]; }
    // From 0.2 s to 0.8 s in steps of 0.05 s, or 12 to 48 frames. It draws a new number on each
    // call, so a restarted slot gets a new length.
    float Duration(int i) { return 0.2f + float((i + Next()) % 13) * 0.05f; }

    void StartSingle(int i) {
        Transform& t = Item(i);
        const float d = Duration(i);
        Tween tween;
        // The 800 slots give 100 tweens of each kind. As 200 is a multiple of 8, slots that share
        // an item also share the kind.
        switch (i % 8) {
        case 0:
            tween = _tweens.Move(t, {float(i % 5), 0, float(i)}, d);
            break;
        case 1:
            tween = _tweens.LocalMoveY(t, float(i % 3), d).SetEase(Ease::OutCubic);
            break;
        case 2:
            tween = _tweens.Jump(t, {0, 0.121f, 182.531f}, 2, 1, d);
            break;
        case 3:
            tween = _tweens.PunchScale(t, Vec3(0.2f), d, 2, 1);
            break;
        case 4:
            tween = _tweens.Scale(t, Vec3(1.2f), d).SetEase(Ease::InOutBack);
            break;
        case 5:
            tween = _tweens.Rotate(t, {30, float(i), 0}, d);
            break;
        case 6:
            // This kind drives no transform; summing into _sink gives the callback something to do
            // with the value.
            tween = _tweens.Float(0, 100, d).SetEase(Ease::InSine).OnUpdate([this](float v) { _sink += v; });
            break;
        default:
            tween = _tweens.LocalRotate(t, {-121, -160, 203}, d).SetEase(Ease::OutElastic);
            break;
        }
        // When the tween completes, the callback overwrites this slot with its successor, so Frame
        // finds the current tween there.
        _singles[size_t(i)] = tween.OnComplete([this, i] { StartSingle(i); });
    }

    void StartSequence(int s) {
        // Slot 66 takes item 199 and slot 67 wraps from 202 to item 2, so no two of the 70
        // sequences scale the same item.
        Transform& t = Item(s * 3 + 1);
        // Lasts 0.1 + 0.05 + 0.1 = 0.25 s, about 15 frames, and then builds itself anew from its
        // own completion.
        _sequences[size_t(s)] =
            _tweens.CreateSequence()
                .Append(_tweens.Scale(t, Vec3(1.7f), 0.1f))
                .AppendInterval(0.05f)
                .Append(_tweens.Scale(t, Vec3(1.1f), 0.1f).OnComplete([this] { ++_parts; }))
                .OnComplete([this, s] { StartSequence(s); });
    }

    // Has to be declared before _tweens, which is bound to a part of it; as the first member it is
    // also destroyed last, after the handles.
    World _world{WorldServices::Quiet()};
    TweenManager& _tweens;
    std::vector<Transform*> _items;
    std::vector<Tween> _singles;
    std::vector<TweenSequence> _sequences;
    uint32_t _seed = 12345;
    int _frame = 0;
    int _parts = 0;
    float _sink = 0.0f;
};

void Ours_SteadyFrame(benchmark::State& state) {
    // Brings a world of its own, so the shared scene's 64,000 items play no part here.
    auto churn = std::make_unique<Churn>();
    // 600 frames are 10 s of tween time, and the longest single lasts 0.8 s, so each slot has been
    // renewed several times by then.
    for (int i = 0; i < 600; ++i) // warm-up: the pools reach their size
        churn->Frame();
    const bench::AllocationScope allocations;
    for (auto _ : state)
        churn->Frame();
    const uint64_t count = allocations.Count(); // before the counters below allocate
    // One iteration is one frame here and not a batch of COUNT tweens, so allocs/item means
    // allocations per frame.
    state.counters["items"] = 1;
    state.counters["live tweens"] = churn->Live();
    state.counters["allocs/item"] = static_cast<double>(count) / static_cast<double>(state.iterations());
}

BENCHMARK(Ours_Advance_Float)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tweeny_Advance_Float)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_Advance_Float)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ours_Advance_Move)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tweeny_Advance_Move)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_Advance_Move)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ours_Create_Float)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tweeny_Create_Float)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_Create_Float)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ours_Create_Move)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tweeny_Create_Move)->Unit(benchmark::kMicrosecond);
BENCHMARK(Raw_Create_Move)->Unit(benchmark::kMicrosecond);
BENCHMARK(Ours_SteadyFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // This runs on shared machines: by default repeat every benchmark, interleaved, and compare medians.
    std::vector<char*> args(argv, argv + argc);
    // Named strings that live until main returns, because args keeps pointers to their characters.
    std::string repetitions = "--benchmark_repetitions=5";
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool chosen = false;
    // rfind with position 0 only tests the start, so --benchmark_repetitions=3 matches. A
    // repetition count given by the caller turns off both defaults, the interleaving too.
    for (int i = 1; i < argc; ++i)
        chosen = chosen || std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
    if (!chosen) {
        args.push_back(repetitions.data());
        args.push_back(interleave.data());
    }
    // Counted before the closing null is added, since argv[argc] is null by convention. data() is
    // taken after the last push_back, which may move the array.
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows, so whatever is left is a mistyped argument and
    // ends the program before anything runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::TweenReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Comes after the run, when the reporter has been given the results.
    reporter.PrintSummary();
    return 0;
}
