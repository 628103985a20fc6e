/*
 * Exercises an append-only analytics log in which each event becomes one JSON line. Events wait in
 * memory from Append until Flush or destruction writes them to the file, which the tests then read
 * back from disk, as raw text or parsed. The fixture supplies a temporary directory, a quiet log
 * and a clock that advances by itself, so timestamps can be predicted. Other cases cover awkward
 * text, a torn last line, a path that cannot be written and the limit on waiting events, and a
 * table checks the timestamp format.
 */
#include "platform/analytics/AnalyticsEventFile.h"

#include "platform/core/Log.h"
#include "tests/platform/store/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace platform;
using Json = nlohmann::json;

namespace {

// 2024-05-01T12:00:00.125Z, then one millisecond later at every reading.
struct FixedClock {
    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::time_point(std::chrono::milliseconds(1714564800125));
    // The returned function keeps a pointer to this clock, so the clock must outlive every event
    // file built from it. Files given the same clock continue one timeline instead of restarting
    // it.
    AnalyticsEventFile::Clock Get() {
        return [this] {
            auto t = now;
            now += std::chrono::milliseconds(1);
            return t;
        };
    }
};

// A final newline adds no empty entry, while a last line without a newline still counts. That
// makes the result usable for counting lines even when the file was cut short.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::istringstream in(ReadBytes(file));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Every line parsed; a line that is not JSON fails the test that reads it.
std::vector<Json> Events(const std::filesystem::path& file) {
    std::vector<Json> events;
    for (const std::string& line : Lines(file)) {
        // With exceptions turned off, a bad line comes back as a discarded value, so the failure
        // message can show the line.
        Json event = Json::parse(line, nullptr, false);
        EXPECT_FALSE(event.is_discarded()) << "not JSON: " << line;
        events.push_back(event);
    }
    return events;
}

// The saves directory is deliberately not created here, so each test decides whether it is
// missing, present or blocked by a plain file. The path is built from dir and must stay declared
// after it.
class AnalyticsEventFileTest : public ::testing::Test {
protected:
    void SetUp() override { log.SetEcho(false); }
    TempDir dir;
    std::filesystem::path path = dir / "saves/analytics-events.jsonl";
    FixedClock clock;
    Log log;
};

TEST_F(AnalyticsEventFileTest, OneJsonObjectPerLineWrittenOnlyAtFlush) {
    AnalyticsEventFile file(path, clock.Get());
    file.Append("social", "Level Passed", {{"Level Number", "0"}});
    file.Append("progression", "Level: 0", {{"status", "Complete"}});
    file.Append("social", "Bought", {{"item", "Hat"}, {"price", "100"}}, 2.5);
    file.Append("social", "App Activated", {});
    EXPECT_FALSE(std::filesystem::exists(path)); // nothing touches the disk mid-frame
    EXPECT_EQ(file.PendingCount(), 4u);

    ASSERT_TRUE(file.Flush()) << file.LastError(); // creates the missing directory too
    EXPECT_EQ(file.PendingCount(), 0u);
    // Compared as raw text because parsing would hide the key order and the spacing. The clock is
    // read once per event: the first gets .125 and the second .126.
    EXPECT_EQ(Lines(path)[0],
              R"({"time":"2024-05-01T12:00:00.125Z","service":"social","event":"Level Passed",)"
              R"("parameters":{"Level Number":"0"}})");
    const std::vector<Json> events = Events(path);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1], Json::parse(R"({"time":"2024-05-01T12:00:00.126Z","service":"progression",
                                         "event":"Level: 0","parameters":{"status":"Complete"}})"));
    EXPECT_EQ(events[2]["valueToSum"], 2.5);
    EXPECT_EQ(events[2]["parameters"], Json::parse(R"({"item":"Hat","price":"100"})"));
    // Without a value the key is left out altogether, whereas empty parameters still give an empty
    // object.
    EXPECT_FALSE(events[0].contains("valueToSum"));
    EXPECT_EQ(events[3]["parameters"], Json::object());

    ASSERT_TRUE(file.Flush()); // nothing new: the file stays as it is
    EXPECT_EQ(Lines(path).size(), 4u);
}

TEST_F(AnalyticsEventFileTest, LaterRunsAppendAndTheLastEventsAreWrittenOnClose) {
    {
        AnalyticsEventFile first(path, clock.Get());
        first.Append("social", "first run", {});
        ASSERT_TRUE(first.Flush());
        // Left unflushed on purpose: the end of this block destroys the file object, and that has
        // to write the event.
        first.Append("social", "written on close", {});
    }
    AnalyticsEventFile second(path, clock.Get());
    second.Append("social", "second run", {});
    ASSERT_TRUE(second.Flush());
    const std::vector<Json> events = Events(path);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event"], "first run");
    EXPECT_EQ(events[1]["event"], "written on close");
    EXPECT_EQ(events[2]["event"], "second run");
}

TEST_F(AnalyticsEventFileTest, OddTextStillGivesValidLines) {
    AnalyticsEventFile file(path, clock.Get());
    file.Append("social", "quote \" and\nnewline", {{"bytes", std::string("caf\xC3\xA9 \xFF\xFE")}});
    // JSON has no way to write NaN, so the value is expected to come back as null with the line
    // still valid.
    file.Append("social", "not a number", {}, std::numeric_limits<double>::quiet_NaN());
    ASSERT_TRUE(file.Flush());
    const std::vector<Json> events = Events(path);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "quote \" and\nnewline");
    // The bytes FF and FE cannot occur in UTF-8, so each becomes the replacement character EF BF
    // BD, while the valid C3 A9 before them is kept.
    EXPECT_EQ(events[0]["parameters"]["bytes"], "caf\xC3\xA9 \xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(events[1]["valueToSum"].is_null());
}

TEST_F(AnalyticsEventFileTest, ATornLastLineIsNotGluedToTheNextEvent) {
    std::filesystem::create_directories(path.parent_path());
    WriteBytes(path, "{\"time\":\"2024-05-01T12:00:00.000Z\",\"serv"); // a write cut short by a crash
    AnalyticsEventFile file(path, clock.Get());
    file.Append("social", "after the crash", {});
    ASSERT_TRUE(file.Flush());
    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::parse(lines[1])["event"], "after the crash");
}

TEST_F(AnalyticsEventFileTest, AFileThatCannotBeWrittenKeepsTheEventsAndWarnsOnce) {
    // A regular file where the directory should be.
    WriteBytes(dir / "saves", "not a directory");
    AnalyticsEventFile file(path, clock.Get());
    file.SetLog(log);
    file.Append("social", "kept", {});
    EXPECT_FALSE(file.Flush());
    file.Append("social", "also kept", {});
    EXPECT_FALSE(file.Flush());
    EXPECT_NE(file.LastError().find((dir / "saves").string()), std::string_view::npos) << file.LastError();
    // Two flushes have failed by now, yet the log holds a single line.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[0].text, "analytics events could not be written: " + std::string(file.LastError()));
    EXPECT_EQ(file.PendingCount(), 2u);

    std::filesystem::remove(dir / "saves"); // the disk is usable again: nothing was lost
    ASSERT_TRUE(file.Flush());
    EXPECT_EQ(Events(path).size(), 2u);
    EXPECT_TRUE(file.LastError().empty());
}

TEST_F(AnalyticsEventFileTest, WhileTheFileIsBrokenMemoryStaysBounded) {
    WriteBytes(dir / "saves", "not a directory");
    AnalyticsEventFile file(path, clock.Get());
    file.SetLog(log);
    // The loop does not flush, so with room for MAX_PENDING events the ten extra ones must show up
    // in the dropped count.
    for (size_t i = 0; i < AnalyticsEventFile::MAX_PENDING + 10; ++i)
        file.Append("social", "e", {});
    EXPECT_EQ(file.PendingCount(), AnalyticsEventFile::MAX_PENDING);
    EXPECT_EQ(file.DroppedCount(), 10u);
    ASSERT_EQ(log.Lines().size(), 1u); // one warning for the dropping, not one per event
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
}

TEST(AnalyticsEventFileTimestamp, UtcWithMilliseconds) {
    using std::chrono::milliseconds;
    using std::chrono::system_clock;
    struct Case {
        int64_t sinceEpochMs;
        const char* text;
    };
    // The third case is the last millisecond before a leap day. The last lies before the epoch: -1
    // ms must round down to second -1 plus 999 ms, since rounding towards zero would give a
    // negative millisecond part.
    const Case cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1714564800125, "2024-05-01T12:00:00.125Z"},
        {951782399999, "2000-02-28T23:59:59.999Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AnalyticsEventFile::Timestamp(system_clock::time_point(milliseconds(c.sinceEpochMs))),
                  c.text);
    }
}

} // namespace
