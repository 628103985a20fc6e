// The ten-level bot run from an empty save (seed 1, 1/60 s), reduced to figures that two builds of
// the game must print alike: per level the progress line, the frames played and a digest of the
// exact state after every frame; then the whole run's. Built natively and for node, so the browser
// build's simulation can be held to the desktop's bit for bit (tools/web-test.sh compares them).
//   bakeline_run_figures [--levels N] [--trace] [--repeat N]
//   --trace: one digest line per frame; --repeat: the run again N - 1 times in the same process, on
//   fresh sessions (a wasm engine's code is warm by then), printing only the first run's figures.
// The wall times of the runs go to standard error, so standard output compares as text.
#include "app/headless/bot/Autoplay.h"
#include "app/session/GameSession.h"
#include "app/session/MainSceneBridge.h"
#include "app/session/RunProgress.h"
#include "game/flow/GameManager.h"
#include "game/shop/ShopManager.h"
#include "game/stack/Stacker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <string>

namespace {

constexpr double DT = 1.0 / 60.0;
constexpr int MAX_LEVELS = 10;
constexpr int SECONDS_PER_LEVEL_ALLOWED = 300;

// FNV-1a over exact bytes: a difference in the last bit of any position shows.
class Digest {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            _hash ^= p[i];
            _hash *= 1099511628211ull;
        }
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    void Position(platform::Vec3 p) { Bytes(&p, sizeof p); }
    uint64_t Value() const { return _hash; }

private:
    uint64_t _hash = 14695981039346656037ull;
};

void DigestFrame(platform::World& world, Digest& digest) {
    game::Stacker* stacker = game::Stacker::instance(world);
    digest.Int(static_cast<int>(game::GameManager::Instance(world)->State));
    digest.Position(stacker->GetTransform().Position());
    digest.Int(static_cast<int64_t>(stacker->Stacks().size()));
    for (const auto& item : stacker->Stacks()) {
        if (const game::IStackable* s = item.Get())
            digest.Position(s->GetGameObject().GetTransform().Position());
    }
    digest.Int(game::ShopManager::Money(world));
}

// One call per frame, as the page's animation frames call the game: a wasm engine moves a function
// to its optimised code between calls, so a run inlined whole into main would stay on the first,
// quick-to-compile code to its end and time that instead of the page's steady frames. Called
// through a pointer the optimisers cannot see through (the wasm optimiser inlines any function
// called from one place while it is small, whatever its attributes).
bool PlayFrame(app::Autoplay& autoplay, platform::World& world, Digest& digest) {
    const bool ended = autoplay.Frame(DT);
    DigestFrame(world, digest);
    return ended;
}

struct Options {
    int levels = MAX_LEVELS;
    int repeat = 1;
    bool trace = false;
};

constexpr int MAX_REPEAT = 100;

// A whole number from first to last, or false with a message naming the option.
bool ReadCount(const char* option, const char* text, int first, int last, int& out) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || n < first || n > last) {
        std::fprintf(stderr, "bakeline_run_figures: %s takes %d to %d, got '%s'\n", option, first, last,
                     text);
        return false;
    }
    out = static_cast<int>(n);
    return true;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--trace") {
            o.trace = true;
        } else if (a == "--levels" && i + 1 < argc) {
            if (!ReadCount("--levels", argv[++i], 1, MAX_LEVELS, o.levels)) return false;
        } else if (a == "--repeat" && i + 1 < argc) {
            if (!ReadCount("--repeat", argv[++i], 1, MAX_REPEAT, o.repeat)) return false;
        } else {
            std::fprintf(
                stderr,
                "bakeline_run_figures: unknown argument '%s' (expected --levels N, --trace, --repeat N)\n",
                a.c_str());
            return false;
        }
    }
    return true;
}

// One ten-level run on a fresh session; its figures are printed when `print` is set. Returns its
// wall time in seconds, or a negative number when it could not be played.
double PlayRun(const std::vector<content::LevelFile>& files, const Options& o, bool print) {
    app::SessionSetup setup;
    setup.seed = 1;
    setup.recordHaptics = true;
    app::GameSession session(std::move(setup));
    const std::vector<std::string> problems = session.Build(app::scene::MainScene(files));
    for (const std::string& p : problems)
        std::fprintf(stderr, "bakeline_run_figures: scene: %s\n", p.c_str());
    if (!problems.empty()) return -1.0;

    platform::World& world = session.GetWorld();
    app::Autoplay autoplay(session, 1);
    Digest level, run;
    uint64_t frames = 0, levelFrames = 0;
    int done = 0;
    const auto frameLimit = static_cast<uint64_t>(o.levels * SECONDS_PER_LEVEL_ALLOWED / DT);
    bool (*volatile playFrame)(app::Autoplay&, platform::World&, Digest&) = &PlayFrame;
    const auto wallStart = std::chrono::steady_clock::now();
    while (done < o.levels && frames < frameLimit) {
        const bool ended = playFrame(autoplay, world, level);
        ++frames;
        ++levelFrames;
        if (print && o.trace)
            std::printf("frame %llu %016llx\n", static_cast<unsigned long long>(frames),
                        static_cast<unsigned long long>(level.Value()));
        if (!ended) continue;
        ++done;
        const app::LevelResult& result = autoplay.Progress().Levels().back();
        if (print) {
            std::printf("%s\n", app::RunProgress::Line(result, done, o.levels).c_str());
            std::printf("  frames %llu, state digest %016llx\n", static_cast<unsigned long long>(levelFrames),
                        static_cast<unsigned long long>(level.Value()));
        }
        run.Int(static_cast<int64_t>(level.Value()));
        level = Digest();
        levelFrames = 0;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (done < o.levels) {
        std::fprintf(stderr, "bakeline_run_figures: stuck after %d levels: %s\n", done,
                     autoplay.Bot().Doing().c_str());
        return -1.0;
    }
    if (print)
        std::printf("run: %d levels, %llu frames, %.6f s of game time, wallet %d, digest %016llx\n", done,
                    static_cast<unsigned long long>(frames), world.GetTime().time,
                    game::ShopManager::Money(world), static_cast<unsigned long long>(run.Value()));
    return wall;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    app::scene::Levels levels = app::scene::LoadLevels(app::scene::LevelsFolder());
    for (const std::string& e : levels.errors)
        std::fprintf(stderr, "bakeline_run_figures: %s\n", e.c_str());
    if (levels.files.empty()) return 1;
    for (int r = 0; r < o.repeat; ++r) {
        const double wall = PlayRun(levels.files, o, r == 0);
        if (wall < 0.0) return 1;
        // The first run's line keeps its old form; the others say which they are.
        if (r == 0)
            std::fprintf(stderr, "wall %.3f s\n", wall);
        else
            std::fprintf(stderr, "again %d: wall %.3f s\n", r + 1, wall);
    }
    return 0;
}
