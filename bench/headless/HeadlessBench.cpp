// Headless play of the real game at 60 frames per second, no rendering:
// - the bot's ten-level playthrough from a fresh save, in game seconds per wall second, against
//   the same frames and input replayed without the bot (a raw loop over the world's frames);
// - the cost of one frame in the densest level (median and 99th percentile), against a frame of an
//   empty world in the same run; and the same frames played several times over, each frame taken at
//   its least cost over the runs, which the machine's noise moves far less than a single run;
// - heap allocations per steady-state frame of that level, of the game and of the bot;
// - heap allocations of the game in every frame of the playthrough after its first level, and in
//   its steady frames: those after the first level less the frames that build the next level.
#include "app/headless/bot/Autoplay.h"
#include "app/headless/recording/Recording.h"
#include "app/session/MainSceneBridge.h"
#include "app/session/RunProgress.h"
#include "app/session/SceneQuery.h"
#include "bench/common/AllocationCounter.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/stack/Stacker.h"
#include "platform/audio/AudioFacility.h"
#include "platform/feedback/Haptics.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr double DT = 1.0 / 60.0;
constexpr int LEVELS = 10;

// Haptics that go nowhere: the benchmark measures the game, not a log of its vibrations.
class SilentHaptics final : public platform::Haptics {
public:
    void Play(platform::HapticPreset) override {}
    void PlayClip(const std::string&) override {}
};

std::vector<content::LevelFile> Levels() {
    app::scene::Levels levels = app::scene::LoadLevels(app::scene::LevelsFolder());
    for (const std::string& e : levels.errors)
        std::fprintf(stderr, "bench_headless: %s\n", e.c_str());
    return levels.files;
}

// A session on the main scene with quiet services, starting at a level.
std::unique_ptr<app::GameSession> Session(const std::vector<content::LevelFile>& levels, int startLevel,
                                          uint64_t seed) {
    app::SessionSetup setup;
    setup.seed = seed;
    setup.hapticsBackEnd = std::make_unique<SilentHaptics>();
    setup.store = std::make_unique<platform::MemoryStore>();
    setup.store->SetInt("index-level", startLevel);
    setup.store->Flush();
    auto session = std::make_unique<app::GameSession>(std::move(setup));
    session->GetWorld().GetLog().SetRecording(false);
    const std::vector<std::string> problems = session->Build(app::scene::MainScene(levels));
    for (const std::string& p : problems)
        std::fprintf(stderr, "bench_headless: scene: %s\n", p.c_str());
    return problems.empty() ? std::move(session) : nullptr;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The level on show (none between levels).
platform::Ref<platform::GameObject> CurrentLevel(platform::World& world) {
    game::Stacker* stacker = game::Stacker::instance(world);
    game::LevelManager* levels = stacker != nullptr ? stacker->levelManager.Get() : nullptr;
    return levels != nullptr ? levels->CurrentLevel() : nullptr;
}

// The game's heap allocations frame by frame over a replay of the playthrough, once its first level
// is over (the first level warms the pools up; a later level that needs more than any before it
// may still grow them). A frame that replaces the level on show builds the next level's objects
// from its file: it is counted apart, and every other frame after the first level is steady.
struct FrameAllocations {
    uint64_t frames = 0;           // frames after the first level
    uint64_t framesAllocating = 0; // of which allocated at all
    uint64_t allocations = 0;
    uint64_t quietFrames = 0; // frames that made or destroyed no object
    uint64_t quietAllocating = 0;
    uint64_t quietAllocations = 0;
    uint64_t worst = 0;
    uint64_t worstFrame = 0;
    uint64_t levelBuilds = 0; // frames that replaced the level
    uint64_t levelBuildAllocations = 0;
    uint64_t steadyFrames = 0; // the others
    uint64_t steadyAllocating = 0;
    uint64_t steadyAllocations = 0;
    uint64_t steadyWorst = 0;
    uint64_t steadyWorstFrame = 0;
};

FrameAllocations CountAllocations(const std::vector<content::LevelFile>& levels,
                                  const app::Recording& recording) {
    FrameAllocations counts;
    std::unique_ptr<app::GameSession> replay = Session(levels, 0, 1);
    if (!replay) return counts;
    platform::World& world = replay->GetWorld();
    app::RunProgress progress;
    size_t next = 0;
    int levelsDone = 0;
    const bool tracing = bench::AllocationTraceWanted();
    app::Recording::FrameCursor cursor(recording);
    for (uint64_t frame = 0; !cursor.AtEnd(); ++frame, cursor.Advance()) {
        for (; next < recording.input.size() && recording.input[next].frame == frame; ++next)
            world.Input().Push(recording.input[next].event);
        const uint64_t made = world.ObjectsMade(), gone = world.ObjectsGone();
        const platform::Ref<platform::GameObject> level = CurrentLevel(world);
        // A trace covers the frames after the first level; a level build's frames are in it too,
        // marked by the line that follows them.
        const bool trace = tracing && levelsDone >= 1;
        if (trace) std::fprintf(stderr, "frame %llu\n", static_cast<unsigned long long>(frame));
        bench::TraceAllocations(trace);
        bench::AllocationScope allocations;
        replay->Step(cursor.Dt());
        const uint64_t count = allocations.Count();
        bench::TraceAllocations(false);
        const bool quiet = world.ObjectsMade() == made && world.ObjectsGone() == gone;
        const bool levelBuilt = !CurrentLevel(world).SameAs(level);
        if (trace && levelBuilt)
            std::fprintf(stderr, "frame %llu built a level\n", static_cast<unsigned long long>(frame));
        if (levelsDone >= 1 && levelBuilt) {
            ++counts.levelBuilds;
            counts.levelBuildAllocations += count;
        } else if (levelsDone >= 1) {
            ++counts.steadyFrames;
            counts.steadyAllocations += count;
            counts.steadyAllocating += count > 0 ? 1 : 0;
            if (count > counts.steadyWorst) {
                counts.steadyWorst = count;
                counts.steadyWorstFrame = frame;
            }
        }
        if (levelsDone >= 1) {
            ++counts.frames;
            counts.allocations += count;
            counts.framesAllocating += count > 0 ? 1 : 0;
            if (quiet) {
                ++counts.quietFrames;
                counts.quietAllocations += count;
                counts.quietAllocating += count > 0 ? 1 : 0;
            }
            if (count > counts.worst) {
                counts.worst = count;
                counts.worstFrame = frame;
            }
        }
        if (progress.Observe(world)) ++levelsDone;
    }
    return counts;
}

// Wall seconds to replay the recorded frames on a fresh world, with the game's sound on (every cue
// goes through the facility to a back end that drops it) or off (no cue goes past the setting).
double ReplaySeconds(const std::vector<content::LevelFile>& levels, const app::Recording& recording,
                     bool sound) {
    std::unique_ptr<app::GameSession> replay = Session(levels, 0, 1);
    platform::World& world = replay->GetWorld();
    world.GetAudio().SetEnabled(sound);
    size_t next = 0;
    const auto start = Clock::now();
    app::Recording::FrameCursor cursor(recording);
    for (uint64_t frame = 0; !cursor.AtEnd(); ++frame, cursor.Advance()) {
        for (; next < recording.input.size() && recording.input[next].frame == frame; ++next)
            world.Input().Push(recording.input[next].event);
        replay->Step(cursor.Dt());
    }
    return Seconds(Clock::now() - start);
}

double PerSteadyFrame(const FrameAllocations& counts) {
    return counts.steadyFrames
               ? static_cast<double>(counts.steadyAllocations) / static_cast<double>(counts.steadyFrames)
               : 0.0;
}

void BM_TenLevelPlaythrough(benchmark::State& state) {
    const std::vector<content::LevelFile> levels = Levels();
    for (auto _ : state) {
        std::unique_ptr<app::GameSession> session = Session(levels, 0, 1);
        if (!session) {
            state.SkipWithError("the main scene could not be built");
            return;
        }
        app::Recording recording;
        app::Autoplay autoplay(*session, 1);
        app::Autoplay::Options options;
        options.levels = LEVELS;
        options.record = &recording;
        const auto start = Clock::now();
        const app::Autoplay::Outcome outcome = autoplay.Play(options);
        const double wall = Seconds(Clock::now() - start);
        if (!outcome.finished) {
            state.SkipWithError(outcome.error.c_str());
            return;
        }

        // The raw loop: the same frames and input on a fresh world, without the bot looking.
        const double replayWall = ReplaySeconds(levels, recording, true);

        state.SetIterationTime(wall);
        state.counters["game_s"] = outcome.gameSeconds;
        state.counters["frames"] = static_cast<double>(outcome.frames);
        state.counters["game_s_per_wall_s"] = outcome.gameSeconds / wall;
        state.counters["raw_loop_game_s_per_wall_s"] = outcome.gameSeconds / replayWall;
        state.counters["bot_cost_ratio"] = wall / replayWall;
        std::printf(
            "playthrough: %d levels, %.0f s of game time in %.3f s: %.0f game s per wall s (goal >= 5000); "
            "the same frames without the bot: %.0f game s per wall s (goal >= 8000; ratio %.2f)\n",
            LEVELS, outcome.gameSeconds, wall, outcome.gameSeconds / wall, outcome.gameSeconds / replayWall,
            wall / replayWall);

        const FrameAllocations counts = CountAllocations(levels, recording);
        state.counters["allocating_frames_after_level_1"] = static_cast<double>(counts.framesAllocating);
        state.counters["allocs_after_level_1"] = static_cast<double>(counts.allocations);
        state.counters["allocs_per_steady_frame"] = PerSteadyFrame(counts);
        std::printf(
            "  heap allocations of the game after the first level: %llu in %llu of %llu frames (goal 0); "
            "in the %llu frames that make or destroy no object: %llu in %llu; the most in one frame: "
            "%llu (frame %llu)\n",
            static_cast<unsigned long long>(counts.allocations),
            static_cast<unsigned long long>(counts.framesAllocating),
            static_cast<unsigned long long>(counts.frames),
            static_cast<unsigned long long>(counts.quietFrames),
            static_cast<unsigned long long>(counts.quietAllocations),
            static_cast<unsigned long long>(counts.quietAllocating),
            static_cast<unsigned long long>(counts.worst),
            static_cast<unsigned long long>(counts.worstFrame));
        std::printf(
            "  in the %llu steady frames (those after the first level less the %llu that build a level, "
            "with %llu allocations): %llu allocations in %llu frames, %.4f per steady frame (goal 0); the "
            "most in one: %llu (frame %llu)\n",
            static_cast<unsigned long long>(counts.steadyFrames),
            static_cast<unsigned long long>(counts.levelBuilds),
            static_cast<unsigned long long>(counts.levelBuildAllocations),
            static_cast<unsigned long long>(counts.steadyAllocations),
            static_cast<unsigned long long>(counts.steadyAllocating), PerSteadyFrame(counts),
            static_cast<unsigned long long>(counts.steadyWorst),
            static_cast<unsigned long long>(counts.steadyWorstFrame));
    }
}
BENCHMARK(BM_TenLevelPlaythrough)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// What the sound manager costs a headless frame: the same frames replayed with sound on and off,
// interleaved, medians compared.
void BM_SoundCostPerFrame(benchmark::State& state) {
    const std::vector<content::LevelFile> levels = Levels();
    for (auto _ : state) {
        std::unique_ptr<app::GameSession> session = Session(levels, 0, 1);
        if (!session) {
            state.SkipWithError("the main scene could not be built");
            return;
        }
        app::Recording recording;
        app::Autoplay autoplay(*session, 1);
        app::Autoplay::Options options;
        options.levels = LEVELS;
        options.record = &recording;
        if (!autoplay.Play(options).finished) {
            state.SkipWithError("the bot did not finish the run");
            return;
        }
        std::vector<double> on, off;
        const char* quick = std::getenv("BAKELINE_BENCH_QUICK");
        const int rounds = quick != nullptr && *quick != '\0' && *quick != '0' ? 1 : 5;
        for (int round = 0; round < rounds; ++round) {
            off.push_back(ReplaySeconds(levels, recording, false));
            on.push_back(ReplaySeconds(levels, recording, true));
        }
        std::sort(on.begin(), on.end());
        std::sort(off.begin(), off.end());
        const double ratio = on[on.size() / 2] / off[off.size() / 2];
        state.SetIterationTime(on[on.size() / 2]);
        state.counters["sound_on_over_off"] = ratio;
        std::printf(
            "headless frame cost with the game's sound on / off: %.3fx (medians of 5 interleaved replays "
            "of %zu frames; goal ~1)\n",
            ratio, static_cast<size_t>(recording.FrameCount()));
    }
}
BENCHMARK(BM_SoundCostPerFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int DensestLevel(const std::vector<content::LevelFile>& levels) {
    size_t best = 0, bestCount = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const content::LevelFile& l = levels[i];
        const size_t count = l.items.size() + l.gates.size() + l.obstacles.size() + l.pits.size() +
                             l.abysses.size() + l.sells.size() + l.hands.size() + l.decorations.size();
        if (count > bestCount) {
            bestCount = count;
            best = i;
        }
    }
    return static_cast<int>(best);
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[i];
}

// One run of the densest level, the bot playing: each frame's wall time, whether it made or
// destroyed objects, and the heap allocations of its steady frames. The frames are the same on every
// run (same seed, same bot), so runs can be laid over one another frame by frame.
struct DensestPass {
    std::vector<double> costs; // per frame of play
    std::vector<bool> busy;    // the frame made or destroyed objects
    uint64_t gameAllocations = 0, botAllocations = 0, steadyFrames = 0;
    uint64_t quietAllocations = 0, quietFrames = 0, busyAllocations = 0, busyObjects = 0;
    bool built = false;
};

DensestPass PlayDensest(const std::vector<content::LevelFile>& levels, int densest, bool tracing) {
    DensestPass pass;
    std::unique_ptr<app::GameSession> session = Session(levels, densest, 2);
    if (!session) return pass;
    pass.built = true;
    platform::World& world = session->GetWorld();
    app::AutoplayBot bot(2);
    pass.costs.reserve(200000);
    pass.busy.reserve(200000);
    double playing = 0.0;
    bool played = false;
    for (int frame = 0; frame < 60 * 300; ++frame) {
        const bool running = game::GameManager::Instance(world)->State == game::GameStatus::playing;
        const bool steady = running && playing > 2.0; // past the first moments of the run
        {
            bench::AllocationScope allocations;
            bot.Act(world, DT);
            if (steady) pass.botAllocations += allocations.Count();
        }
        const uint64_t made = world.ObjectsMade(), gone = world.ObjectsGone();
        if (tracing && steady) std::fprintf(stderr, "frame %d\n", frame);
        bench::TraceAllocations(tracing && steady);
        bench::AllocationScope allocations;
        const auto start = Clock::now();
        session->Step(DT);
        const double cost = Seconds(Clock::now() - start);
        const uint64_t count = allocations.Count();
        bench::TraceAllocations(false);
        const uint64_t objects = (world.ObjectsMade() - made) + (world.ObjectsGone() - gone);
        if (steady) {
            pass.gameAllocations += count;
            ++pass.steadyFrames;
            if (objects == 0) {
                pass.quietAllocations += count;
                ++pass.quietFrames;
            } else {
                pass.busyAllocations += count;
                pass.busyObjects += objects;
            }
        }
        if (running) {
            pass.costs.push_back(cost);
            pass.busy.push_back(objects != 0);
            playing += DT;
            played = true;
        } else if (played) {
            break; // the run of the level is over
        }
    }
    return pass;
}

// The frames of play split by whether they made or destroyed objects.
void SplitByBusy(const std::vector<double>& costs, const std::vector<bool>& busy, std::vector<double>& quiet,
                 std::vector<double>& busyCosts) {
    for (size_t i = 0; i < costs.size(); ++i)
        (busy[i] ? busyCosts : quiet).push_back(costs[i]);
}

void BM_DensestLevelFrame(benchmark::State& state) {
    const std::vector<content::LevelFile> levels = Levels();
    const int densest = DensestLevel(levels);
    const char* quick = std::getenv("BAKELINE_BENCH_QUICK");
    const int replays = quick != nullptr && *quick != '\0' && *quick != '0' ? 1 : 7;
    for (auto _ : state) {
        const DensestPass first = PlayDensest(levels, densest, bench::AllocationTraceWanted());
        if (!first.built) {
            state.SkipWithError("the main scene could not be built");
            return;
        }
        const std::vector<double>& frameCosts = first.costs;
        std::vector<double> quietCosts, busyCosts;
        SplitByBusy(frameCosts, first.busy, quietCosts, busyCosts);

        // The same frames again: each frame's least cost over the runs is its cost without the
        // machine's interruptions (another process, a migration, a cold cache line).
        std::vector<double> leastCosts = frameCosts;
        bool replayed = true;
        for (int r = 1; r < replays && replayed; ++r) {
            const DensestPass again = PlayDensest(levels, densest, false);
            replayed = again.built && again.costs.size() == frameCosts.size() && again.busy == first.busy;
            for (size_t i = 0; replayed && i < leastCosts.size(); ++i)
                leastCosts[i] = std::min(leastCosts[i], again.costs[i]);
        }
        if (!replayed) {
            state.SkipWithError("a replay of the densest level played other frames than the first run");
            return;
        }
        std::vector<double> leastQuiet, leastBusy;
        SplitByBusy(leastCosts, first.busy, leastQuiet, leastBusy);

        // The raw loop: a frame of a world with nothing in it.
        platform::World empty(platform::WorldServices::Quiet());
        std::vector<double> emptyCosts;
        emptyCosts.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            const auto start = Clock::now();
            empty.Step(DT);
            emptyCosts.push_back(Seconds(Clock::now() - start));
        }

        const double median = Percentile(frameCosts, 0.5);
        const double p99 = Percentile(frameCosts, 0.99);
        const double quietMedian = Percentile(quietCosts, 0.5);
        const double quietP99 = Percentile(quietCosts, 0.99);
        const double busyMedian = Percentile(busyCosts, 0.5);
        const double busyP99 = Percentile(busyCosts, 0.99);
        const double emptyMedian = Percentile(emptyCosts, 0.5);
        const double leastMedian = Percentile(leastCosts, 0.5);
        const double leastP99 = Percentile(leastCosts, 0.99);
        const double leastQuietMedian = Percentile(leastQuiet, 0.5);
        const double leastQuietP99 = Percentile(leastQuiet, 0.99);
        const double leastBusyMedian = Percentile(leastBusy, 0.5);
        auto per = [](uint64_t a, uint64_t b) {
            return b ? static_cast<double>(a) / static_cast<double>(b) : 0.0;
        };
        auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        state.SetIterationTime(median);
        state.counters["level"] = densest;
        state.counters["frames"] = static_cast<double>(frameCosts.size());
        state.counters["median_ms"] = median * 1e3;
        state.counters["p99_ms"] = p99 * 1e3;
        state.counters["p99_over_median"] = ratio(p99, median);
        state.counters["quiet_p99_over_median"] = ratio(quietP99, quietMedian);
        state.counters["busy_median_over_median"] = ratio(busyMedian, median);
        state.counters["least_of_runs"] = replays;
        state.counters["least_p99_over_median"] = ratio(leastP99, leastMedian);
        state.counters["least_quiet_p99_over_median"] = ratio(leastQuietP99, leastQuietMedian);
        state.counters["least_busy_median_over_median"] = ratio(leastBusyMedian, leastMedian);
        state.counters["vs_empty_world"] = ratio(median, emptyMedian);
        state.counters["game_allocs_per_frame"] = per(first.gameAllocations, first.steadyFrames);
        state.counters["quiet_allocs_per_frame"] = per(first.quietAllocations, first.quietFrames);
        state.counters["allocs_per_object"] = per(first.busyAllocations, first.busyObjects);
        state.counters["bot_allocs_per_frame"] = per(first.botAllocations, first.steadyFrames);
        std::printf(
            "densest level (index %d, %zu frames of play): frame median %.4f ms (goal < 0.2), p99 %.4f ms "
            "(%.2fx the median, goal < 1.5); an empty world's frame %.4f ms (ratio %.1f)\n"
            "  frames that make or destroy no object (%zu): median %.4f ms, p99 %.4f ms (%.2fx)\n"
            "  frames that make or destroy objects (%zu): median %.4f ms (%.2fx the frame median), p99 %.4f "
            "ms\n"
            "  heap allocations per steady frame: game %.3f, bot %.3f (goal 0); in the %llu frames that "
            "make or destroy no object: %.3f; where objects come and go: %.2f per object made or destroyed\n",
            densest, frameCosts.size(), median * 1e3, p99 * 1e3, ratio(p99, median), emptyMedian * 1e3,
            ratio(median, emptyMedian), quietCosts.size(), quietMedian * 1e3, quietP99 * 1e3,
            ratio(quietP99, quietMedian), busyCosts.size(), busyMedian * 1e3, ratio(busyMedian, median),
            busyP99 * 1e3, per(first.gameAllocations, first.steadyFrames),
            per(first.botAllocations, first.steadyFrames), static_cast<unsigned long long>(first.quietFrames),
            per(first.quietAllocations, first.quietFrames), per(first.busyAllocations, first.busyObjects));
        std::printf(
            "  each frame at its least over %d runs of the same frames (the figures above are the first run "
            "alone): median %.4f ms, p99 %.4f ms (%.2fx the median, goal < 1.5); frames that make or "
            "destroy no object: p99 %.2fx their median; frames that make or destroy objects: median %.2fx "
            "the frame median\n",
            replays, leastMedian * 1e3, leastP99 * 1e3, ratio(leastP99, leastMedian),
            ratio(leastQuietP99, leastQuietMedian), ratio(leastBusyMedian, leastMedian));
    }
}
BENCHMARK(BM_DensestLevelFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
