/*
 * Tests the social and progression services that write their events to a shared event file. The
 * social service is started as soon as Init is called, while the progression service sends only
 * after Initialize has found keys in its settings, and otherwise drops events with a warning.
 * Flushing either service writes the file they share, and the tests read it back as JSON. The last
 * test builds both services through Analytics::WithEventFile and checks the common file, the order
 * of events and the report of a failed write.
 */
#include "platform/analytics/Analytics.h"
#include "platform/analytics/FileProgressionAnalytics.h"
#include "platform/analytics/FileSocialAnalytics.h"
#include "platform/core/Log.h"
#include "tests/platform/store/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace platform;
using Json = nlohmann::json;

namespace {

constexpr const char* GAME_KEY = "9f8e7d6c5b4a39281706f5e4d3c2b1a0";
constexpr const char* SECRET_KEY = "a00bbfaa806a697ef9c4a031a52648dbfe008bfa";

// Here a line that is not JSON makes the parser throw, which ends the test as a failure.
std::vector<Json> Events(const std::filesystem::path& file) {
    std::vector<Json> events;
    std::istringstream in(ReadBytes(file));
    for (std::string line; std::getline(in, line);)
        events.push_back(Json::parse(line));
    return events;
}

// Keeps the order of the log and skips other levels, so tests can compare the whole list of
// warnings without depending on informational lines.
std::vector<std::string> Warnings(const Log& log) {
    std::vector<std::string> lines;
    for (const LogLine& line : log.Lines())
        if (line.level == LogLevel::Warning) lines.push_back(line.text);
    return lines;
}

class FileAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override { log.SetEcho(false); }

    // The settings are passed in ready-made, so a test picks the keys, their source and the
    // problems found. The service shares the fixture's file, which lets the test read what it
    // wrote.
    std::unique_ptr<FileProgressionAnalytics> Progression(ProgressionKeysReading settings) {
        auto progression = std::make_unique<FileProgressionAnalytics>(file, std::move(settings), "linux");
        progression->SetLog(log);
        return progression;
    }

    TempDir dir;
    // Shared ownership lets several services write to one file while the test keeps its own
    // handle. It uses the default clock, so no test here compares times.
    std::shared_ptr<AnalyticsEventFile> file = std::make_shared<AnalyticsEventFile>(dir / "events.jsonl");
    Log log;
};

TEST_F(FileAnalyticsTest, SocialServiceStartsAtOnceAndWritesItsEvents) {
    FileSocialAnalytics social(file);
    EXPECT_FALSE(social.IsInitialized());
    std::vector<bool> startedInCallback;
    social.Init([&] { startedInCallback.push_back(social.IsInitialized()); }, [](bool) {});
    // The callback has already run when Init returns, and it saw the service as started. There is
    // no separate completion step as with the recording service.
    EXPECT_EQ(startedInCallback, std::vector<bool>{true});

    social.ActivateApp();
    social.LogAppEvent("Level Passed", std::nullopt, {{"Level Number", "4"}});
    ASSERT_TRUE(social.Flush());
    const std::vector<Json> events = Events(file->File());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["service"], "social");
    // ActivateApp goes through the file as an ordinary event with this fixed name.
    EXPECT_EQ(events[0]["event"], "App Activated");
    EXPECT_EQ(events[1]["event"], "Level Passed");
    EXPECT_EQ(events[1]["parameters"], Json::parse(R"({"Level Number":"4"})"));
}

TEST_F(FileAnalyticsTest, ProgressionSendsOnlyOnceStartedWithKeys) {
    auto progression = Progression({ProgressionKeys{GAME_KEY, SECRET_KEY}, "environment", {}});
    progression->AddProgressionEvent(ProgressionStatus::Complete, "Level: 0"); // too early: dropped
    progression->AddProgressionEvent(ProgressionStatus::Complete, "Level: 0");
    progression->Initialize();
    progression->Initialize(); // once is enough
    EXPECT_TRUE(progression->IsSending());
    progression->AddProgressionEvent(ProgressionStatus::Complete, "Level: 1");
    progression->AddProgressionEvent(ProgressionStatus::Fail, "Level: 2");
    ASSERT_TRUE(progression->Flush());

    const std::vector<Json> events = Events(file->File());
    // Four events were added, but the two from before Initialize are gone for good: they are
    // dropped, not queued for later. Neither repeating the early event nor repeating Initialize
    // adds another warning below.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["service"], "progression");
    EXPECT_EQ(events[0]["event"], "Level: 1");
    EXPECT_EQ(events[0]["parameters"], Json::parse(R"({"status":"Complete"})"));
    EXPECT_EQ(events[1]["parameters"], Json::parse(R"({"status":"Fail"})"));
    EXPECT_EQ(Warnings(log),
              std::vector<std::string>{
                  "Progression: not initialised yet; progression events are dropped until it is"});
    // Searches the raw bytes rather than the parsed fields, so a key would be found wherever in
    // the file it had been written.
    const std::string bytes = ReadBytes(file->File());
    EXPECT_EQ(bytes.find(GAME_KEY), std::string::npos);
    EXPECT_EQ(bytes.find(SECRET_KEY), std::string::npos);
}

TEST_F(FileAnalyticsTest, SettingsProblemsAreToldWhenStartingThenThePlatformIsUnsupported) {
    auto progression = Progression({std::nullopt,
                                    "settings.json",
                                    {"settings.json: platforms.linux.gameKey: expected a non-empty text"}});
    progression->Initialize();
    progression->Initialize();
    progression->AddProgressionEvent(ProgressionStatus::Complete, "Level: 0");
    // Initialize without keys leaves the service not sending. The exact list below also shows that
    // the second Initialize repeats nothing, and that the event dropped after it gets no warning
    // of its own.
    EXPECT_FALSE(progression->IsSending());
    EXPECT_EQ(
        Warnings(log),
        (std::vector<std::string>{
            "Progression: settings.json: platforms.linux.gameKey: expected a non-empty text",
            "Progression: Unsupported platform (events will not be sent in editor; or missing platform in "
            "settings): linux"}));
    // With nothing waiting, a flush succeeds without creating the file.
    ASSERT_TRUE(progression->Flush());
    EXPECT_FALSE(std::filesystem::exists(file->File())); // nothing was sent
}

TEST_F(FileAnalyticsTest, DefaultServicesShareOneFileInTheSaveDirectory) {
    std::unique_ptr<Analytics> analytics = Analytics::WithEventFile(
        dir.Path(),
        [](const char* name) -> std::optional<std::string> {
            // Converted to a string so that the text is compared and not the pointers. Names other
            // than these two get no value.
            if (std::string(name) == ProgressionSettings::GAME_KEY_VARIABLE) return GAME_KEY;
            if (std::string(name) == ProgressionSettings::SECRET_KEY_VARIABLE) return SECRET_KEY;
            return std::nullopt;
        },
        "linux");
    analytics->SetLog(log);
    analytics->Progression().Initialize();
    // The social service writes this event although Init was not called; progression had to be
    // initialised first.
    analytics->Social().LogAppEvent("Level Passed", std::nullopt, {{"Level Number", "0"}});
    analytics->Progression().AddProgressionEvent(ProgressionStatus::Complete, "Level: 0");
    ASSERT_TRUE(analytics->Flush());

    const std::vector<Json> events = Events(dir / AnalyticsEventFile::FILE_NAME);
    ASSERT_EQ(events.size(), 2u);
    // Both services append to one queue, so the file keeps the order of the calls across services.
    EXPECT_EQ(events[0]["service"], "social");
    EXPECT_EQ(events[1]["service"], "progression");
    // Checks every level, not just warnings: keys that were found and a write that worked leave
    // the log empty. The count of one further down relies on this.
    EXPECT_TRUE(log.Lines().empty());

    // A save directory that cannot hold the file: the flush says so, once, in the log set.
    WriteBytes(dir / "blocked", "a file");
    // No lookup is given, and the progression service is not started here. The directory passed in
    // is a plain file, so the event file cannot be created inside it.
    std::unique_ptr<Analytics> blocked = Analytics::WithEventFile(dir / "blocked", nullptr, "linux");
    blocked->SetLog(log);
    blocked->Social().ActivateApp();
    EXPECT_FALSE(blocked->Flush());
    EXPECT_FALSE(blocked->Flush());
    ASSERT_EQ(Warnings(log).size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the system's error text open.
    EXPECT_EQ(Warnings(log)[0].rfind("analytics events could not be written: ", 0), 0u);
}

} // namespace
