/*
 * Lets a bot play one stretch of levels in a session of its own and turns each level's result into
 * a record. Play prepares the save before the session takes it over, builds the scene, then hands
 * Autoplay a drop watcher and a callback that appends the records. A recording is filled at both
 * ends: the starting state before the scene is built, the final state after the last frame played.
 */
#include "app/headless/balance/BalanceRun.h"

#include "app/headless/balance/DropWatcher.h"
#include "app/headless/bot/Autoplay.h"
#include "app/headless/recording/Recording.h"
#include "app/session/GameSession.h"
#include "app/session/MainSceneBridge.h"
#include "app/session/SceneQuery.h"
#include "game/flow/LevelManager.h"
#include "platform/feedback/Haptics.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"

#include <fmt/format.h>

namespace app {

namespace {

// Vibrations that go nowhere: a balance run feels nothing and keeps no log of them.
class QuietHaptics final : public platform::Haptics {
public:
    void Play(platform::HapticPreset) override {}
    void PlayClip(const std::string&) override {}
};

} // namespace

bool BalanceRun::Play(const PlayerProfile& profile, int run, uint64_t seed, Stretch stretch,
                      std::vector<BalanceRecord>& out, std::string& error, Recording* recording) const {
    SessionSetup setup;
    setup.seed = seed;
    setup.hapticsBackEnd = std::make_unique<QuietHaptics>();
    setup.store = std::make_unique<platform::MemoryStore>();
    // A stretch from index 0 needs no entry in the fresh store. Otherwise the index must be stored
    // before the setup moves into the session; index 4 is the level recorded as 5.
    if (stretch.first > 0) {
        setup.store->SetInt(game::LevelManager::INDEX_KEY, stretch.first);
        setup.store->Flush();
    }
    GameSession session(std::move(setup));
    platform::World& world = session.GetWorld();
    world.GetLog().SetRecording(false);
    // Copied before Build, so the recording holds the save that the run starts from.
    if (recording != nullptr) {
        recording->seed = seed;
        recording->screen = world.Input().screenSize;
        recording->save = query::StoreEntries(world.GetStore());
        recording->levels.clear();
        for (const content::LevelFile& level : _levels)
            recording->levels.push_back(level.name);
    }
    const std::vector<std::string> problems = session.Build(scene::MainScene(_levels));
    if (!problems.empty()) {
        error = "scene: " + problems.front();
        return false;
    }

    Autoplay autoplay(session, seed, profile);
    DropWatcher drops(_levels);
    Autoplay::Options options;
    options.levels = stretch.count;
    options.dt = DT;
    options.levelTimeout = LEVEL_TIMEOUT;
    options.record = recording;
    options.watcher = &drops;
    // What the previous level left behind. The results carry running states, while a record should
    // show only what changed in its own level.
    bool zone1 = false, zone2 = false;
    int skins = 0;
    options.onLevel = [&](const LevelResult& result, int) {
        BalanceRecord r;
        r.profile = profile.name;
        r.run = run;
        r.seed = seed;
        r.level = result.level + 1;
        if (result.level >= 0 && static_cast<size_t>(result.level) < _levels.size())
            r.itemsOnTrack = static_cast<int>(_levels[static_cast<size_t>(result.level)].items.size());
        // Also empties the watcher, so it must run once for each level; otherwise these items
        // would count towards the next level too.
        drops.TakeLevel(r.taken, r.drops);
        r.atFinish = result.itemsAtFinish;
        r.moneyOfLevel = result.moneyOfLevel;
        r.payout = result.payout;
        r.wallet = result.wallet;
        r.elevator = result.elevator;
        r.seconds = result.seconds;
        // Worked back from the end: a level that ends at 95 s of game time after 40 s began at 55
        // s.
        r.startedAt = world.GetTime().time - result.seconds;
        // Marks only the level where the flag turns true: results of false, true, true give false,
        // true, false.
        r.zone1 = result.zone1 && !zone1;
        r.zone2 = result.zone2 && !zone2;
        zone1 = result.zone1;
        zone2 = result.zone2;
        // The bot's count is a running total: totals of 1, 1 and 3 give 1, 0 and 2.
        r.skins = autoplay.Bot().SkinsBought() - skins;
        skins = autoplay.Bot().SkinsBought();
        r.Round();
        out.push_back(std::move(r));
    };
    const Autoplay::Outcome outcome = autoplay.Play(options);
    // Taken before the outcome is checked, so the recording of a run that did not finish has a
    // final state as well.
    if (recording != nullptr) {
        recording->final = query::State(world);
        recording->final["store"] = query::StoreEntries(world.GetStore());
    }
    if (!outcome.finished) {
        // Records of the levels completed before this stay in `out`; the caller decides whether to
        // keep them.
        error = fmt::format("{} run {} (seed {}): {}", profile.name, run, seed, outcome.error);
        return false;
    }
    return true;
}

} // namespace app
