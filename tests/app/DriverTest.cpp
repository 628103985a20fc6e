/*
 * Sends command lines to an app::Driver on top of a headless game and checks the JSON answers.
 * Most tests call Handle through Send, one line and one answer at a time, and the last one goes
 * through Run with whole streams. The driver and the test share one game: a test may start a run
 * or write to the log directly and then look at the result through the driver. Commands build on
 * each other, so a pointer command shows its effect in the state only after a step.
 */
#include "app/headless/driver/Driver.h"

#include "tests/app/HeadlessFixture.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

using nlohmann::json;

struct Case {
    std::string line;
    bool ok;
    const char* errorPart; // for a bad line: a piece of the message that names the fault
};

class DriverTest : public ::testing::Test {
protected:
    // The game has to be declared before the driver, which is built from its session. Members are
    // made in this order and destroyed in reverse, so the driver is gone before the session is.
    headless::FinishSession game;
    app::Driver driver{game.session};

    json Send(const std::string& line) { return driver.Handle(line); }
};

TEST_F(DriverTest, BadLinesAreAnsweredAndTheGameGoesOn) {
    const Case cases[] = {
        {"not json", false, "not a JSON line"},
        {"[1, 2]", false, "a command is a JSON object"},
        {R"({"frames": 2})", false, "'cmd' is missing"},
        {R"({"cmd": 7})", false, "'cmd' must be a string"},
        {R"({"cmd": "jump"})", false, "unknown command \"jump\""},
        {R"({"cmd": "step", "frames": -1})", false, "'frames' must lie in 0 .. 1000000"},
        {R"({"cmd": "step", "frames": 1.5})", false, "'frames' must be a whole number"},
        {R"({"cmd": "step", "dt": "fast"})", false, "'dt' must be a number"},
        {R"({"cmd": "step", "dt": 2})", false, "'dt' must lie in 0 .. 1"},
        {R"({"cmd": "pointer", "action": "tap", "x": 1, "y": 1})", false,
         "'action' must be down, move or up"},
        {R"({"cmd": "pointer", "action": "down", "x": 1})", false, "'y' is missing"},
        {R"({"cmd": "pointer", "action": "down", "x": "left", "y": 1})", false, "'x' must be a number"},
        {R"({"cmd": "screen", "width": 0, "height": 100})", false, "'width' must lie in 16 .. 16384"},
        {R"({"cmd": "click"})", false, "'name' is missing"},
        {R"({"cmd": "click", "name": "Nope"})", false, "no button named \"Nope\""},
        {R"({"cmd": "find", "name": "Nope"})", false, "no object named \"Nope\""},
        // A value is shown whole and escaped, NULs and line breaks too.
        {R"({"cmd": "st\u0000ep"})", false, R"(unknown command "st\u0000ep" (expected)"},
        {R"({"cmd": "click", "name": "Start\u0000Button\n"})", false,
         R"(no button named "Start\u0000Button\n")"},
        {R"({"cmd": "pointer", "action": "do\u0000wn", "x": 1, "y": 1})", false, R"(not "do\u0000wn")"},
        // Numbers are compared as they were read, not wrapped into the range first.
        {R"({"cmd": "step", "frames": 18446744073709551615})", false,
         "'frames' must lie in 0 .. 1000000, not 18446744073709551615"},
        {R"({"cmd": "step", "dt": 1e400})", false, "a number past the range of a double at line 1, column"},
        {std::string(1000, '[') + std::string(1000, ']'), false, "nested deeper than 64"},
    };
    // Taken before the bad lines so that the whole state can be compared afterwards, the frame
    // number included.
    const json before = Send(R"({"cmd": "state"})");
    for (const Case& c : cases) {
        const json answer = Send(c.line);
        EXPECT_EQ(answer["ok"], c.ok) << c.line;
        // The answer is const, and reading a key that isn't there from a const json object is
        // undefined, so the test stops here first.
        ASSERT_TRUE(answer.contains("error")) << c.line;
        EXPECT_NE(answer["error"].get<std::string>().find(c.errorPart), std::string::npos)
            << c.line << " gave: " << answer["error"];
    }
    // None of them ran a frame or moved anything, and the game still steps.
    EXPECT_EQ(Send(R"({"cmd": "state"})"), before);
    const json stepped = Send(R"({"cmd": "step", "frames": 3})");
    // Three frames asked for must move the counter by exactly three, so none of the refused step
    // lines ran one.
    EXPECT_EQ(stepped["frame"].get<int>(), before["frame"].get<int>() + 3);
}

TEST_F(DriverTest, GoodCommandsAnswerWhatTheGameShows) {
    const json state = Send(R"({"cmd": "state"})");
    EXPECT_TRUE(state["ok"]);
    EXPECT_EQ(state["state"], "start");
    EXPECT_EQ(state["level"], 0);
    EXPECT_EQ(state["wallet"], 0);
    EXPECT_EQ(state["stack"], json::array());
    EXPECT_EQ(state["zones"], (json{{"zone1", false}, {"zone2", false}}));

    const json step = Send(R"({"cmd": "step", "frames": 5, "dt": 0.02})");
    EXPECT_TRUE(step["ok"]);
    // 5 frames of 0.02 make 0.1 seconds. The comparison leaves a margin because sums of such
    // fractions are not exact in floating point.
    EXPECT_NEAR(step["time"].get<double>() - state["time"].get<double>(), 0.1, 1e-6);

    // Without a size the command just reports the screen; with one it sets it and answers with the
    // new size.
    EXPECT_EQ(Send(R"({"cmd": "screen"})"), (json{{"ok", true}, {"width", 1080.0}, {"height", 1920.0}}));
    EXPECT_EQ(Send(R"({"cmd": "screen", "width": 540, "height": 960})")["width"], 540.0);

    const json player = Send(R"({"cmd": "find", "name": "Player"})");
    EXPECT_TRUE(player["ok"]);
    EXPECT_TRUE(player["active"]);
    const json& components = player["components"];
    EXPECT_NE(std::find(components.begin(), components.end(), "Stacker"), components.end()) << components;

    const json store = Send(R"({"cmd": "store"})");
    // Nothing has been played yet, so these keys come from the start of the game and hold zero.
    EXPECT_EQ(store["entries"]["index-level"], 0);
    EXPECT_EQ(store["entries"]["MoneyOnLevel"], 0);
}

TEST_F(DriverTest, AHiddenButtonGetsNoClickAndTheAnswerSaysWhy) {
    const json answer = Send(R"({"cmd": "click", "name": "GetButton"})");
    // A button that exists but is hidden fails in another way than an unknown name: the result
    // says "hidden", so a script can tell that it may try again later.
    EXPECT_FALSE(answer["ok"]);
    EXPECT_FALSE(answer["clicked"]);
    EXPECT_EQ(answer["result"], "hidden");
    EXPECT_NE(answer["error"].get<std::string>().find("GetButton"), std::string::npos);
}

TEST_F(DriverTest, PointerInputSteersTheRunOnTheNextFrame) {
    // Starts the run directly, so the test doesn't depend on the start button.
    game.scene->StartRun();
    Send(R"({"cmd": "pointer", "action": "down", "x": 540, "y": 600})");
    Send(R"({"cmd": "step"})");
    // Read after the press has had its frame, so the distance below comes from the drag and not
    // from touching the screen.
    const float x0 = Send(R"({"cmd": "state"})")["player"][0].get<float>();
    for (int i = 1; i <= 20; ++i) {
        // The finger moves 8 pixels a frame for 20 frames, from 540 to 700. The step after each
        // move matters: the game takes the pointer in on its next frame, and moves without frames
        // between them would not be a drag.
        Send(json{{"cmd", "pointer"}, {"action", "move"}, {"x", 540 + 8 * i}, {"y", 600}}.dump());
        Send(R"({"cmd": "step"})");
    }
    const json state = Send(R"({"cmd": "state"})");
    EXPECT_EQ(state["state"], "playing");
    EXPECT_GT(state["player"][0].get<float>(), x0 + 1.0f) << "dragging right moves the character right";
}

TEST_F(DriverTest, EventsReportWhatHappenedSinceTheLastCall) {
    game.scene->world.GetLog().Info("hello");
    game.scene->world.GetHaptics().Play(platform::HapticPreset::Success);
    const json first = Send(R"({"cmd": "events"})");
    EXPECT_EQ(first["haptics"], json::array({"Success"}));
    // Looks at the last entry because starting the game may have logged lines of its own.
    EXPECT_EQ(first["log"].back(), (json{{"level", "info"}, {"text", "hello"}}));
    // Reading the events also empties them, so a second call with nothing in between must find
    // both lists bare.
    const json second = Send(R"({"cmd": "events"})");
    EXPECT_EQ(second["haptics"], json::array());
    EXPECT_EQ(second["log"], json::array());
}

TEST_F(DriverTest, RunAnswersEachLineAndStopsAtQuit) {
    // Six lines go in and three answers come out. The empty line and the one of spaces are passed
    // over, "nonsense" gets an error, and the state command after quit is not answered.
    std::istringstream in("{\"cmd\":\"state\"}\n\n   \nnonsense\n{\"cmd\":\"quit\"}\n{\"cmd\":\"state\"}\n");
    std::ostringstream out;
    driver.Run(in, out);
    std::istringstream answers(out.str());
    std::vector<json> lines;
    for (std::string line; std::getline(answers, line);)
        lines.push_back(json::parse(line));
    // Checked with ASSERT because the lines below index into the list.
    ASSERT_EQ(lines.size(), 3u) << out.str();
    EXPECT_TRUE(lines[0]["ok"]);
    EXPECT_FALSE(lines[1]["ok"]);
    EXPECT_EQ(lines[2], (json{{"ok", true}}));
    // Run returning is not proof enough, as the end of the input would also end it; the flag shows
    // that quit was the cause.
    EXPECT_TRUE(driver.QuitRequested());
}

} // namespace
