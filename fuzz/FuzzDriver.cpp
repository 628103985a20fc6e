// Lines for `bakeline drive`, one command a line, on a world with the main scene (with the first
// level only: building all ten would cost each input more than its frames do). Every line gets
// one answer with "ok" (and "error" when it is false) that writes as JSON; the frames the lines
// ask for are cut to a small budget per input, so that an input plays a few seconds at most.
#include "app/headless/driver/Driver.h"
#include "app/session/GameSession.h"
#include "app/session/MainSceneBridge.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/JsonText.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr int64_t FRAMES_PER_INPUT = 240;
constexpr size_t LINES_PER_INPUT = 64;

// The line with a step's frames cut to what is left of the budget (a step asks for 1 unless it
// says). Lines that are no step, or no good command, go as they are.
std::string WithinBudget(const std::string& line, int64_t& framesLeft) {
    platform::JsonReading command = platform::JsonText::Read(line);
    if (!command.Ok() || !command.value.is_object() || command.value.value("cmd", nlohmann::json()) != "step")
        return line;
    nlohmann::json& frames = command.value["frames"];
    if (frames.is_null()) frames = 1;
    if (!frames.is_number_integer() || frames.get<int64_t>() < 0) return line;
    const int64_t asked = frames.is_number_unsigned() ? INT64_MAX : frames.get<int64_t>();
    const int64_t granted = std::min(asked, framesLeft);
    framesLeft -= granted;
    frames = granted;
    return platform::JsonText::Write(command.value);
}

void CheckAnswer(const nlohmann::json& answer) {
    fuzz::Require(answer.is_object() && answer.contains("ok") && answer["ok"].is_boolean(),
                  "every answer has ok");
    if (!answer["ok"].get<bool>()) {
        fuzz::Require(answer.contains("error") && answer["error"].is_string(), "a failed answer says why");
        // The driver answers a throw of the game instead of stopping; for the fuzzer it is a fault.
        const std::string& error = answer["error"].get_ref<const std::string&>();
        fuzz::Require(error.rfind("the game stopped the command", 0) != 0, error);
    }
    fuzz::Require(platform::JsonText::Read(platform::JsonText::Write(answer)).Ok(),
                  "an answer writes as JSON");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    app::SessionSetup setup;
    setup.recordHaptics = true;
    app::GameSession session(std::move(setup));
    const std::vector<std::string> problems =
        session.Build(app::scene::MainScene({fuzz::ShippedLevels().front()}));
    fuzz::Require(problems.empty(), "the main scene builds");
    app::Driver driver(session);
    std::istringstream lines(fuzz::Text(data, size));
    int64_t framesLeft = FRAMES_PER_INPUT;
    size_t count = 0;
    for (std::string line; count < LINES_PER_INPUT && !driver.QuitRequested() && std::getline(lines, line);
         ++count)
        CheckAnswer(driver.Handle(WithinBudget(line, framesLeft)));
    return 0;
}
