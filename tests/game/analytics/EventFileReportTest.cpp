// The finish reports on the default back end: the local event file and keys from the settings.
#include "platform/analytics/AnalyticsEventFile.h"
#include "tests/game/support/AnalyticsFixture.h"
#include "tests/platform/store/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace fixture;
using Json = nlohmann::json;

namespace {

constexpr const char* GAME_KEY = "5c6bcb5402204249437fb5a7a80a4959";
constexpr const char* SECRET_KEY = "16cc472e91296c839529e85491535e7e48899a1d";

// Builds the lookup through which the settings read their variables. With keys false every name
// yields nullopt, which stands for an unset variable. The flag is captured by value, so the
// returned function stays valid after this call.
ProgressionSettings::Environment WithKeys(bool keys) {
    return [keys](const char* name) -> std::optional<std::string> {
        if (!keys) return std::nullopt;
        if (std::string(name) == ProgressionSettings::GAME_KEY_VARIABLE) return GAME_KEY;
        if (std::string(name) == ProgressionSettings::SECRET_KEY_VARIABLE) return SECRET_KEY;
        return std::nullopt;
    };
}

// A five-level scene wired to the event file inside dir. Tests declare the TempDir first, so the
// directory outlives the scene that writes into it.
struct FileScene {
    FileScene(const TempDir& dir, bool keys, int32_t storedLevel)
        : a({.levelCount = 5,
             .storedLevel = storedLevel,
             .services = Analytics::WithEventFile(dir.Path(), WithKeys(keys), "linux")}),
          file(dir / AnalyticsEventFile::FILE_NAME) {}

    // One frame as the front end runs it: the world's step, then the analytics flush.
    void Frame() {
        a.scene.Step();
        // A failed ASSERT here leaves only Frame; the calling test carries on.
        ASSERT_TRUE(a.scene.world.GetAnalytics().Flush());
    }
    // Reads the file afresh on each call and parses one JSON value per line, in written order. A
    // malformed or blank line makes the parse throw, which fails the test.
    std::vector<Json> Events() const {
        std::vector<Json> events;
        std::istringstream in(ReadBytes(file));
        for (std::string line; std::getline(in, line);)
            events.push_back(Json::parse(line));
        return events;
    }
    // Searches the raw bytes and the log text rather than parsed fields, so a key would be found
    // wherever it stood. Call it after a flush, or the file lacks the latest events.
    void ExpectNoKeyAnywhere() {
        const std::string bytes = ReadBytes(file);
        EXPECT_EQ(bytes.find(GAME_KEY), std::string::npos);
        EXPECT_EQ(bytes.find(SECRET_KEY), std::string::npos);
        for (const LogLine& line : a.scene.world.GetLog().Lines()) {
            EXPECT_EQ(line.text.find(GAME_KEY), std::string::npos) << line.text;
            EXPECT_EQ(line.text.find(SECRET_KEY), std::string::npos) << line.text;
        }
    }

    AnalyticsScene a;
    std::filesystem::path file;
};

TEST(EventFileReport, AFinishWritesBothEventsAtTheEndOfTheFrameAndNoKey) {
    TempDir dir;
    FileScene s(dir, true, 3);
    s.Frame();
    s.a.ReportFinish();
    EXPECT_EQ(s.Events().size(), 1u); // the app activation of the scene start, nothing else yet
    s.Frame();

    const std::vector<Json> events = s.Events();
    // One activation plus two events from the finish makes 3; the test stops here otherwise,
    // because the indices below go up to 2.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["service"], "social");
    EXPECT_EQ(events[0]["event"], "App Activated");
    EXPECT_EQ(events[1]["service"], "progression");
    EXPECT_EQ(events[1]["event"], "Level: 3");
    EXPECT_EQ(events[1]["parameters"], Json::parse(R"({"status":"Complete"})"));
    EXPECT_EQ(events[2]["service"], "social");
    EXPECT_EQ(events[2]["event"], "Level Passed");
    // The social event carries the level as the string "3" in its parameters, while the
    // progression event carries it in its name.
    EXPECT_EQ(events[2]["parameters"], Json::parse(R"({"Level Number":"3"})"));
    for (const Json& event : events)
        EXPECT_TRUE(event["time"].is_string());
    EXPECT_TRUE(s.a.WarningLines().empty());
    EXPECT_EQ(s.a.InfoLines(), (std::vector<std::string>{"Level: 3", "Finish: 3"}));
    s.ExpectNoKeyAnywhere();
}

TEST(EventFileReport, WithoutKeysTheProgressionServiceWarnsOnceAndSendsNothing) {
    TempDir dir;
    FileScene s(dir, false, 0);
    s.a.ReportFinish();
    s.Frame();
    // The second finish is there to show that the warning is not repeated.
    s.a.ReportFinish();
    s.Frame();

    // The whole list is compared, so a second warning would fail; the trailing "linux" is the
    // platform name FileScene passes in.
    EXPECT_EQ(
        s.a.WarningLines(),
        std::vector<std::string>{"Progression: Unsupported platform (events will not be sent in editor; or "
                                 "missing platform in settings): linux"});
    // Joins service and event name so the file can be compared as one ordered list, where any
    // progression entry would show up as an extra element.
    std::vector<std::string> names;
    for (const Json& event : s.Events())
        names.push_back(event["service"].get<std::string>() + " " + event["event"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"social App Activated", "social Level Passed",
                                               "social Level Passed"}));
    // The game still says what it reported.
    EXPECT_EQ(s.a.InfoLines(), (std::vector<std::string>{"Level: 0", "Finish: 0", "Level: 0", "Finish: 0"}));
}

} // namespace
