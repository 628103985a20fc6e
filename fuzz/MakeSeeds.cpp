// Writes the seeds of the fuzz targets that come from playing: a real save file (desktop and
// browser) after the bot played the first level, and real recordings on that level (a short one
// the recording target replays, and the whole level). Usage: fuzz_make_seeds OUT_DIR
#include "app/headless/bot/Autoplay.h"
#include "app/headless/recording/Recording.h"
#include "app/session/GameSession.h"
#include "app/session/MainSceneBridge.h"
#include "app/session/SceneQuery.h"
#include "platform/scene/World.h"
#include "platform/store/BrowserStore.h"
#include "platform/store/SqliteStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;

// At 1/60 second a frame this is five seconds of play, below the 600 frames up to which the
// recording target replays an input.
constexpr int SHORT_FRAMES = 300;

// Two recordings of one run: start is copied from whole after SHORT_FRAMES, so both share the
// seed, the save and the opening input, and each gets its own final state.
struct Played {
    app::Recording whole;
    app::Recording start; // its first frames only
};

// A recording starting on the world as it is now.
app::Recording Begin(app::GameSession& session, const std::vector<content::LevelFile>& levels) {
    app::Recording recording;
    recording.seed = 1;
    recording.screen = session.GetWorld().Input().screenSize;
    // Read before the first frame is played, so the recording holds the store the run began with
    // and not what the run writes to it.
    recording.save = app::query::StoreEntries(session.GetWorld().GetStore());
    for (const content::LevelFile& level : levels)
        recording.levels.push_back(level.name);
    return recording;
}

// Reads the live world, so it must be called while the world still stands at the recording's last
// frame.
void End(app::Recording& recording, platform::World& world) {
    recording.final = app::query::State(world);
    recording.final["store"] = app::query::StoreEntries(world.GetStore());
}

// Plays one run on the given store and fills both recordings. The session is local and takes the
// store over, so the save is closed once this returns, which main needs before it opens the file
// again. False comes with a message in error, either because the scene did not build or because
// the bot did not finish.
bool Play(std::unique_ptr<platform::Store> store, const std::vector<content::LevelFile>& levels, Played& out,
          std::string& error) {
    app::SessionSetup setup;
    setup.store = std::move(store);
    app::GameSession session(std::move(setup));
    if (!session.Build(app::scene::MainScene(levels)).empty()) {
        error = "the main scene does not build";
        return false;
    }
    out.whole = Begin(session, levels);
    app::Autoplay autoplay(session, 1);
    for (int frame = 0; frame < SHORT_FRAMES; ++frame)
        autoplay.Frame(1.0 / 60.0, &out.whole);
    // Copied and ended here, between two frames: the run goes on below with the same bot and the
    // same recording, and the world moves past this state.
    out.start = out.whole;
    End(out.start, session.GetWorld());
    app::Autoplay::Options options;
    options.levels = 1;
    options.record = &out.whole;
    const app::Autoplay::Outcome outcome = autoplay.Play(options);
    End(out.whole, session.GetWorld());
    if (!outcome.finished) error = outcome.error;
    return outcome.finished;
}

// Makes the file's folders first, as a stream does not create them. A folder that cannot be made
// throws; a file that cannot be opened gives false.
bool Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

} // namespace

// Plays in a scratch folder inside OUT_DIR, then turns the save left there into the two save seeds
// and writes the two recordings beside them. Returns 2 for wrong usage, 1 for a failure and 0 once
// all four seeds are written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds OUT_DIR\n");
        return 2;
    }
    const fs::path out = argv[1];
    const app::scene::Levels levels = app::scene::LoadLevels(app::scene::LevelsFolder());
    if (levels.files.empty()) {
        std::fprintf(stderr, "fuzz_make_seeds: %s\n", levels.errors.front().c_str());
        return 1;
    }
    const fs::path scratch = out / "scratch";
    // A save left by an interrupted run would otherwise be the one the bot starts from.
    fs::remove_all(scratch);
    platform::SqliteStoreOpening opening = platform::OpenSqliteStore(scratch / "save.db");
    if (!opening.store) {
        std::fprintf(stderr, "fuzz_make_seeds: %s\n", opening.error.c_str());
        return 1;
    }
    Played played;
    std::string error;
    // The targets play on the first level alone, as the recordings must.
    if (!Play(std::move(opening.store), {levels.files.front()}, played, error)) {
        std::fprintf(stderr, "fuzz_make_seeds: the bot did not finish the first level: %s\n", error.c_str());
        return 1;
    }
    // The store is closed with its session: its log is in the file now.
    platform::SqliteStoreOpening saved = platform::OpenSqliteStore(scratch / "save.db");
    // Stays empty when the save does not open again, and the seeds then count as not written.
    const std::string document =
        saved.store ? platform::BrowserStore::Encode(saved.store->Entries()) : std::string();
    // Closed before the raw bytes are read and the folder is removed, so that no open database
    // stands behind the file.
    saved.store.reset();
    std::ifstream db(scratch / "save.db", std::ios::binary);
    const std::string dbBytes((std::istreambuf_iterator<char>(db)), std::istreambuf_iterator<char>());
    fs::remove_all(scratch);
    fs::create_directories(out / "recording");
    // The chain stops at the first failure, so later seeds are not written. The Write above makes
    // the folders of the saves; the folder for the recordings is made just before.
    const bool written = !document.empty() && Write(out / "sqlite_save" / "played.db", dbBytes) &&
                         Write(out / "browser_save" / "played.json", document) &&
                         played.start.Write(out / "recording" / "start.json", error) &&
                         played.whole.Write(out / "recording" / "level.json", error);
    if (!written) {
        std::fprintf(stderr, "fuzz_make_seeds: cannot write the seeds into %s %s\n", out.c_str(),
                     error.c_str());
        return 1;
    }
    std::printf("fuzz_make_seeds: wrote the played save and recordings into %s\n", out.c_str());
    return 0;
}
