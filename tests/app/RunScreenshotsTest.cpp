// The moments a bot's run is pictured at, checked on the game's own state (no drawing needed).
#include "app/headless/cli/RunScreenshots.h"

#include "app/headless/bot/Autoplay.h"
#include "app/session/SceneQuery.h"
#include "content/MainScene.h"
#include "game/flow/GameManager.h"
#include "game/stack/Stacker.h"
#include "platform/scene/World.h"
#include "tests/app/HeadlessFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using game::GameStatus;

// What the world showed each time a picture was asked for.
struct Sighting {
    std::string file;
    GameStatus state;
    std::vector<std::string> buttons;
    // The player's world z, the distance along the track, so pictures of one run can be compared
    // for progress.
    float playerZ;
    float riderHeight; // the character's height on the elevator
    int valueElevator;
};

// Stands in for the part that draws and writes a picture: it notes the game's state at that moment
// and leaves no file. The maker is handed over to RunScreenshots, so the notes go into a vector
// that the test owns, and that vector must outlive the maker.
class SightingMaker final : public app::PictureMaker {
public:
    explicit SightingMaker(std::vector<Sighting>& out, bool fail = false) : _out(out), _fail(fail) {}
    bool Write(platform::World& world, const std::filesystem::path& file, std::string& error) override {
        // The failing maker notes nothing. Its text is what the second test expects to find
        // unchanged in the run's outcome.
        if (_fail) {
            error = "cannot write '" + file.string() + "'";
            return false;
        }
        const game::Stacker* stacker = game::Stacker::instance(world);
        // Just the file name is kept here. That the folder is put in front of it is checked
        // through Written() instead.
        _out.push_back({file.filename().string(), game::GameManager::Instance(world)->State,
                        app::query::PressableButtons(world), stacker->GetTransform().Position().z,
                        stacker->GetTransform().LocalPosition().y, stacker->valueElevator});
        return true;
    }

private:
    std::vector<Sighting>& _out;
    bool _fail;
};

// The names are held as std::string, so find compares their characters with the button's and not
// the pointers.
bool Offers(const Sighting& s, const char* button) {
    return std::find(s.buttons.begin(), s.buttons.end(), button) != s.buttons.end();
}

// Plays two whole levels with the bot and compares the notes taken at each picture with what the
// picture's name promises.
TEST(RunScreenshotsTest, FivePicturesPerLevelAtTheMomentsTheyName) {
    std::unique_ptr<app::GameSession> session = headless::MainSession(2);
    ASSERT_NE(session, nullptr);
    std::vector<Sighting> seen;
    app::RunScreenshots screenshots("shots", std::make_unique<SightingMaker>(seen));
    app::Autoplay autoplay(*session, 2);
    app::Autoplay::Options options;
    options.levels = 2;
    // The options hold a plain pointer, so screenshots has to stay alive until Play returns.
    options.watcher = &screenshots;
    const app::Autoplay::Outcome outcome = autoplay.Play(options);
    ASSERT_TRUE(outcome.finished) << outcome.error;

    const char* names[] = {"level01-1-start.png",    "level01-2-run.png",    "level01-3-finish.png",
                           "level01-4-elevator.png", "level01-5-win.png",    "level02-1-start.png",
                           "level02-2-run.png",      "level02-3-finish.png", "level02-4-elevator.png",
                           "level02-5-win.png"};
    // This must stop the test on a mismatch, because the loops below index seen up to its tenth
    // entry.
    ASSERT_EQ(seen.size(), std::size(names));
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i].file, names[i]);
    EXPECT_EQ(screenshots.Written().front(), std::filesystem::path("shots") / names[0]);

    for (size_t level = 0; level < 2; ++level) {
        // Five pictures belong to each level: level index 1 starts at seen[5], so its s[4] is
        // seen[9], the second win.
        const Sighting* s = &seen[level * 5];
        SCOPED_TRACE("level " + std::to_string(level + 1));
        EXPECT_EQ(s[0].state, GameStatus::start);
        EXPECT_TRUE(Offers(s[0], content::controls::START));
        // Mid-run: running, and well past where the run began (the finish line is further on).
        EXPECT_EQ(s[1].state, GameStatus::playing);
        EXPECT_GT(s[1].playerZ, 20.0f);
        // Together with the line above, this places the second picture strictly between z 20 and
        // the place where the finish picture was taken.
        EXPECT_LT(s[1].playerZ, s[2].playerZ);
        EXPECT_EQ(s[2].state, GameStatus::finish);
        EXPECT_TRUE(Offers(s[2], content::controls::SELL));
        // The ride has stopped at the elevator's value.
        EXPECT_EQ(s[3].state, GameStatus::finish);
        EXPECT_GE(s[3].valueElevator, 1);
        // The ride rises one unit for each point of value: a value of 7 must leave the rider at a
        // local height of 7, within a thousandth.
        EXPECT_NEAR(s[3].riderHeight, static_cast<float>(s[3].valueElevator), 1e-3f);
        EXPECT_EQ(s[4].state, GameStatus::win);
        EXPECT_TRUE(Offers(s[4], content::controls::CLAIM));
    }
}

// The maker fails on its first call, which is the start picture of level one, so the error must
// name that file and the run must end early.
TEST(RunScreenshotsTest, APictureThatFailsStopsTheRunWithItsMessage) {
    std::unique_ptr<app::GameSession> session = headless::MainSession(1);
    ASSERT_NE(session, nullptr);
    std::vector<Sighting> seen;
    app::RunScreenshots screenshots("nowhere", std::make_unique<SightingMaker>(seen, true));
    app::Autoplay autoplay(*session, 1);
    app::Autoplay::Options options;
    options.levels = 1;
    options.watcher = &screenshots;
    const app::Autoplay::Outcome outcome = autoplay.Play(options);
    EXPECT_FALSE(outcome.finished);
    EXPECT_EQ(outcome.error, "cannot write 'nowhere/level01-1-start.png'");
    EXPECT_LT(outcome.frames, 60u) << "the run went on after the failed picture";
}

TEST(RunScreenshotsTest, TheFolderIsMadeOrRefusedWithItsName) {
    // The process id in the name keeps two test runs at the same time out of each other's folder.
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / ("bakeline-shots-" + std::to_string(::getpid()));
    std::filesystem::remove_all(base);
    std::string error;
    // Neither base nor its child "a" exists at this point, so the call has to make the whole chain
    // of folders.
    EXPECT_TRUE(app::RunScreenshots::PrepareFolder(base / "a" / "b", error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(base / "a" / "b"));
    EXPECT_TRUE(std::filesystem::is_empty(base / "a" / "b")) << "the probe file was left behind";

    // The temporary stream is closed at the end of this statement, so a plain file stands at the
    // path before PrepareFolder is asked for it.
    std::ofstream(base / "file") << "in the way";
    EXPECT_FALSE(app::RunScreenshots::PrepareFolder(base / "file", error));
    EXPECT_NE(error.find((base / "file").string()), std::string::npos) << error;
    // No folder can be made beneath a plain file. The message must name the path asked for, not
    // just the file that blocks it.
    EXPECT_FALSE(app::RunScreenshots::PrepareFolder(base / "file" / "below", error));
    EXPECT_NE(error.find("below"), std::string::npos) << error;
    std::filesystem::remove_all(base);
}

} // namespace
