/*
 * Drives a game session with JSON commands read line by line, and writes one JSON answer for each.
 * Run reads the lines, Handle parses one and turns failures into answers, and Dispatch picks the
 * handler by the "cmd" field. The field helpers throw BadCommand, so a handler goes on only with
 * values in range, and it checks its fields before it changes the session. The session lives on
 * between commands: pointer input sent by one command waits there for a later step.
 */
#include "app/headless/driver/Driver.h"

#include "app/session/GameSession.h"
#include "app/session/SceneQuery.h"
#include "platform/core/JsonText.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <cstdint>
#include <exception>
#include <fmt/format.h>
#include <istream>
#include <ostream>

namespace app {

namespace {

// A bad field of a command; becomes the answer's error. The answer takes the message whole: what()
// would cut it at the first NUL of a value it shows.
struct BadCommand : std::exception {
    explicit BadCommand(std::string text) : message(std::move(text)) {}
    const char* what() const noexcept override { return message.c_str(); }
    std::string message;
};

// A value of the command as a message shows it: whole, escaped, on one line.
std::string Shown(const std::string& text) {
    return platform::JsonText::Quote(text);
}

// The JSON library's word for the type, for instance "array" for [1,2]; it keeps a long value out
// of the message.
const char* TypeName(const nlohmann::json& value) {
    return value.type_name();
}

// Both bounds are inclusive, and the fallback is returned without being checked against them. A
// field that is present but null does not count as missing: {"dt":null} is refused as not a
// number.
double Number(const nlohmann::json& command, const char* field, double fallback, double lo, double hi) {
    if (!command.contains(field)) return fallback;
    const nlohmann::json& value = command[field];
    if (!value.is_number())
        throw BadCommand(fmt::format("'{}' must be a number, not {}", field, TypeName(value)));
    const double number = value.get<double>();
    // NaN compares false with both bounds, so without the finite test it would pass as in range.
    if (!std::isfinite(number) || number < lo || number > hi)
        throw BadCommand(fmt::format("'{}' must lie in {} .. {}, not {}", field, lo, hi, value.dump()));
    return number;
}

double RequiredNumber(const nlohmann::json& command, const char* field, double lo, double hi) {
    if (!command.contains(field)) throw BadCommand(fmt::format("'{}' is missing", field));
    // The 0.0 is not used, since the field is known to be there.
    return Number(command, field, 0.0, lo, hi);
}

// As Number, for whole numbers: 3 is accepted, while 3.0 is stored as a floating-point value and
// refused.
int Integer(const nlohmann::json& command, const char* field, int fallback, int lo, int hi) {
    if (!command.contains(field)) return fallback;
    const nlohmann::json& value = command[field];
    if (!value.is_number_integer())
        throw BadCommand(
            fmt::format("'{}' must be a whole number, not {}", field, platform::JsonText::Write(value)));
    // A large unsigned one must not wrap into the range.
    const bool huge = value.is_number_unsigned() && value.get<uint64_t>() > uint64_t(INT64_MAX);
    // For example, 18446744073709551615 would read as -1; held at INT64_MAX it lies above any int
    // limit and is refused. The cast to int below loses nothing, because lo and hi are ints
    // themselves.
    const int64_t number = huge ? INT64_MAX : value.get<int64_t>();
    if (number < lo || number > hi)
        throw BadCommand(fmt::format("'{}' must lie in {} .. {}, not {}", field, lo, hi, value.dump()));
    return static_cast<int>(number);
}

// Has no fallback: a missing field is an error, but an empty string is accepted.
std::string Text(const nlohmann::json& command, const char* field) {
    if (!command.contains(field)) throw BadCommand(fmt::format("'{}' is missing", field));
    const nlohmann::json& value = command[field];
    if (!value.is_string())
        throw BadCommand(fmt::format("'{}' must be a string, not {}", field, TypeName(value)));
    return value.get<std::string>();
}

// The shape of a failed answer; Click builds its own when a button refuses the press, to add the
// result.
nlohmann::json Fail(const std::string& error) {
    return {{"ok", false}, {"error", error}};
}

// These words are part of the protocol: clients get them in "result", so changing one changes what
// they must compare with.
const char* ClickResultName(platform::ClickResult result) {
    switch (result) {
    case platform::ClickResult::Clicked:
        return "clicked";
    case platform::ClickResult::Hidden:
        return "hidden";
    case platform::ClickResult::Disabled:
        return "disabled";
    case platform::ClickResult::NotInteractable:
        return "notInteractable";
    case platform::ClickResult::OffScreen:
        return "offScreen";
    case platform::ClickResult::Covered:
        return "covered";
    }
    return "unknown";
}

} // namespace

nlohmann::json Driver::Handle(const std::string& line) {
    const platform::JsonReading reading = platform::JsonText::Read(line);
    if (!reading.Ok()) return Fail(fmt::format("not a JSON line ({})", reading.error));
    const nlohmann::json& command = reading.value;
    if (!command.is_object())
        return Fail(fmt::format("a command is a JSON object, not {}", TypeName(command)));
    // BadCommand derives from std::exception, so its handler must come first. Otherwise a bad
    // field would be reported as a fault of the game, with its message taken from what().
    try {
        return Dispatch(command);
    } catch (const BadCommand& bad) {
        return Fail(bad.message);
    } catch (const std::exception& error) {
        // The game threw inside a frame or a click; the session stays usable.
        return Fail(fmt::format("the game stopped the command: {}", error.what()));
    }
}

// Names are compared exactly, case included. A new command needs a branch here and its name in the
// list of the error text at the end.
nlohmann::json Driver::Dispatch(const nlohmann::json& command) {
    if (!command.contains("cmd")) throw BadCommand("'cmd' is missing");
    const std::string cmd = Text(command, "cmd");
    platform::World& world = _session.GetWorld();
    if (cmd == "step") return Step(command);
    if (cmd == "pointer") return Pointer(command);
    if (cmd == "screen") return Screen(command);
    if (cmd == "click") return Click(command);
    if (cmd == "find") return Find(command);
    if (cmd == "events") return Events();
    if (cmd == "state") {
        nlohmann::json answer = query::State(world);
        answer["ok"] = true;
        return answer;
    }
    if (cmd == "store") return {{"ok", true}, {"entries", query::StoreEntries(world.GetStore())}};
    if (cmd == "quit") {
        // Only sets the flag: the answer is still written, and Run stops before it reads another
        // line.
        _quit = true;
        return {{"ok", true}};
    }
    throw BadCommand(fmt::format(
        "unknown command {} (expected step, pointer, screen, click, state, find, events, store or quit)",
        Shown(cmd)));
}

// Runs the frames, then reads the state once, after the last. With "frames":0 nothing runs and the
// current state is returned; "frames":60 with the default dt plays one second. If a frame throws,
// the frames before it have already been played.
nlohmann::json Driver::Step(const nlohmann::json& command) {
    const int frames = Integer(command, "frames", 1, 0, MAX_FRAMES_PER_STEP);
    const double dt = Number(command, "dt", 1.0 / 60.0, 0.0, MAX_DT);
    for (int i = 0; i < frames; ++i)
        _session.Step(dt);
    nlohmann::json answer = query::State(_session.GetWorld());
    answer["ok"] = true;
    return answer;
}

// Hands the event to the world's pointer and runs no frame, so the game reacts at the next step.
nlohmann::json Driver::Pointer(const nlohmann::json& command) {
    const std::string action = Text(command, "action");
    const double limit = 1e6; // pixels; anything past this is not a screen position
    // Narrowing to float keeps whole pixels exact in this range, since float holds each whole
    // number up to 2^24.
    const platform::Vec2 p{static_cast<float>(RequiredNumber(command, "x", -limit, limit)),
                           static_cast<float>(RequiredNumber(command, "y", -limit, limit))};
    platform::Pointer& pointer = _session.GetWorld().Input();
    if (action == "down") {
        pointer.Down(p);
    } else if (action == "move") {
        pointer.Move(p);
    } else if (action == "up") {
        pointer.Up(p);
    } else {
        throw BadCommand(fmt::format("'action' must be down, move or up, not {}", Shown(action)));
    }
    return {{"ok", true}};
}

nlohmann::json Driver::Screen(const nlohmann::json& command) {
    platform::Pointer& pointer = _session.GetWorld().Input();
    // One side may be given alone: {"width":720} on a 1080 × 1920 screen gives 720 × 1920. Both
    // are read before the size is set, so a bad height leaves the width as it was.
    if (command.contains("width") || command.contains("height")) {
        const int width = Integer(command, "width", static_cast<int>(pointer.screenSize.x), 16, 16384);
        const int height = Integer(command, "height", static_cast<int>(pointer.screenSize.y), 16, 16384);
        pointer.screenSize = {static_cast<float>(width), static_cast<float>(height)};
    }
    return {{"ok", true}, {"width", pointer.screenSize.x}, {"height", pointer.screenSize.y}};
}

nlohmann::json Driver::Click(const nlohmann::json& command) {
    const std::string name = Text(command, "name");
    platform::World& world = _session.GetWorld();
    platform::Button* button = query::FindButton(world, name);
    // This answer has no "clicked" or "result"; a button that exists but refuses the press gives
    // both, with the reason as the error.
    if (button == nullptr) return Fail(fmt::format("no button named {}", Shown(name)));
    const platform::ClickReport report = world.Ui().Click(*button);
    if (!report.Clicked())
        return {{"ok", false},
                {"clicked", false},
                {"result", ClickResultName(report.result)},
                {"error", report.reason}};
    return {{"ok", true}, {"clicked", true}};
}

nlohmann::json Driver::Find(const nlohmann::json& command) {
    const std::string name = Text(command, "name");
    platform::GameObject* object = _session.GetWorld().Find(name);
    // An object marked for destruction can still turn up in the search; it is answered as missing.
    if (object == nullptr || object->IsMarkedForDestroy())
        return Fail(fmt::format("no object named {}", Shown(name)));
    nlohmann::json answer = query::Object(*object);
    answer["ok"] = true;
    return answer;
}

nlohmann::json Driver::Events() {
    GameSession::Events events = _session.TakeEvents();
    nlohmann::json log = nlohmann::json::array();
    // Levels other than Warning are reported as "info".
    for (const platform::LogLine& line : events.log)
        log.push_back(
            {{"level", line.level == platform::LogLevel::Warning ? "warning" : "info"}, {"text", line.text}});
    return {{"ok", true},
            {"haptics", events.haptics},
            {"sound", events.sounds},
            {"analytics", std::move(events.analytics)},
            {"log", std::move(log)}};
}

// The quit flag is tested before the read, so input after a quit stays in the stream. The flush
// matters to a client that waits for the answer before it sends its next command: left in the
// buffer, it would block both sides.
void Driver::Run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!_quit && std::getline(in, line)) {
        // The \r is there for input with CRLF line ends, where getline leaves it on the line.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue; // blank lines are no commands
        out << platform::JsonText::Write(Handle(line)) << '\n' << std::flush;
    }
}

} // namespace app
