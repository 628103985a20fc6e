/*
 * Turns a played run into JSON text and back. Capture appends a frame's time and events as the run
 * goes on, ToJson packs them, and Write puts the text on disk. Read goes the other way: it parses
 * the file and hands the JSON to FromJson, which checks a field before taking it over and stops at
 * the first fault. Frame times have to be read before the input, because events refer to frames by
 * index and are checked against the number of frames.
 */
#include "app/headless/Recording.h"

#include "platform/scene/World.h"

#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace app {

namespace {

// These words must stay the ones ParseAction accepts, or a written recording could not be read
// back.
const char* ActionName(platform::PointerAction action) {
    switch (action) {
    case platform::PointerAction::Down:
        return "down";
    case platform::PointerAction::Up:
        return "up";
    case platform::PointerAction::Move:
        return "move";
    }
    // Reached only by a value outside the three enumerators.
    return "move";
}

// The match is exact and case-sensitive. On an unknown word the action is left as it was.
bool ParseAction(const std::string& name, platform::PointerAction& action) {
    if (name == "down")
        action = platform::PointerAction::Down;
    else if (name == "up")
        action = platform::PointerAction::Up;
    else if (name == "move")
        action = platform::PointerAction::Move;
    else
        return false;
    return true;
}

// A whole number from 0 up, whether it was read from text (unsigned) or built in code (signed).
bool Count(const nlohmann::json& value) {
    // -1 fails both halves, and so does 7.0, which the library holds as a floating-point number.
    return value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0);
}

// The type is tested first because get throws on a value that is not a number.
bool FiniteNumber(const nlohmann::json& value) {
    return value.is_number() && std::isfinite(value.get<double>());
}

} // namespace

void Recording::Capture(platform::World& world, double dt) {
    // Taken before the push, so it is the index of the time added next: 0 for the first frame.
    // Events therefore land in the list in frame order, which FromJson insists on.
    const uint64_t frame = frameTimes.size();
    frameTimes.push_back(dt);
    for (const platform::PointerEvent& event : world.Input().FrameEvents())
        input.push_back({frame, event});
}

nlohmann::json Recording::ToJson() const {
    nlohmann::json frames = nlohmann::json::array();
    // Run-length coding: the times 0.5, 0.5, 0.25 become [[0.5,2],[0.25,1]]. Times are compared
    // exactly, so unpacking gives back the same sequence. The loop header has no increment because
    // the body moves on by the whole run, which is at least 1.
    for (size_t i = 0; i < frameTimes.size();) {
        size_t run = 1;
        while (i + run < frameTimes.size() && frameTimes[i + run] == frameTimes[i])
            ++run;
        frames.push_back({frameTimes[i], run});
        i += run;
    }
    nlohmann::json events = nlohmann::json::array();
    for (const Input& in : input)
        events.push_back({in.frame, ActionName(in.event.action), in.event.position.x, in.event.position.y});
    // Each inner pair starts with a string, so the library builds an object from the list. The
    // keys must match the ones FromJson looks up.
    return {{"format", FORMAT}, {"version", VERSION}, {"seed", seed},     {"screen", {screen.x, screen.y}},
            {"levels", levels}, {"save", save},       {"frames", frames}, {"input", events},
            {"final", final}};
}

// Fills a local recording and returns it only once the last field has passed, so a caller gets
// either a complete recording or nullopt with a message.
std::optional<Recording> Recording::FromJson(const nlohmann::json& json, std::string& error) {
    auto fail = [&error](std::string message) -> std::optional<Recording> {
        error = std::move(message);
        return std::nullopt;
    };
    if (!json.is_object()) return fail("a recording is a JSON object");
    if (json.value("format", "") != FORMAT) return fail(fmt::format("'format' must be \"{}\"", FORMAT));
    if (!json.contains("version") || !json["version"].is_number_integer())
        return fail("'version' must be a whole number");
    if (json["version"].get<int>() != VERSION)
        return fail(fmt::format("'version' {} is not supported (this build reads version {})",
                                json["version"].get<int>(), VERSION));
    Recording r;
    if (!json.contains("seed") || !Count(json["seed"])) return fail("'seed' must be a whole number >= 0");
    r.seed = json["seed"].get<uint64_t>();
    // A missing key yields null, which then fails the type test, so absent and wrongly typed
    // fields share one message. The reference keeps the returned temporary alive; levels, frames
    // and input are read the same way.
    const nlohmann::json& screen = json.value("screen", nlohmann::json());
    // The size is tested before the elements are indexed, and their type before they are
    // converted. Zero and negative sizes are refused.
    if (!screen.is_array() || screen.size() != 2 || !FiniteNumber(screen[0]) || !FiniteNumber(screen[1]) ||
        screen[0].get<double>() <= 0 || screen[1].get<double>() <= 0)
        return fail("'screen' must be [width, height] in pixels");
    r.screen = {screen[0].get<float>(), screen[1].get<float>()};
    const nlohmann::json& levels = json.value("levels", nlohmann::json());
    if (!levels.is_array()) return fail("'levels' must be a list of level names");
    for (const nlohmann::json& name : levels) {
        if (!name.is_string()) return fail("'levels' must be a list of level names");
        r.levels.push_back(name.get<std::string>());
    }
    // An empty object passes, but a missing 'save' becomes null and is refused. 'final' follows
    // the same rule.
    r.save = json.value("save", nlohmann::json());
    if (!r.save.is_object()) return fail("'save' must be an object of store keys");
    for (const auto& [key, value] : r.save.items()) {
        // Fractions, booleans, null and nested values are refused.
        if (!value.is_string() && !value.is_number_integer())
            return fail(fmt::format("'save' key '{}' must hold a whole number or a string", key));
    }
    const nlohmann::json& frames = json.value("frames", nlohmann::json());
    if (!frames.is_array()) return fail("'frames' must be a list of [dt, count]");
    for (size_t i = 0; i < frames.size(); ++i) {
        const nlohmann::json& f = frames[i];
        // A time of 0 is allowed, and a count of 0 simply adds no frames. The count is limited
        // before it is used to grow the vector.
        if (!f.is_array() || f.size() != 2 || !FiniteNumber(f[0]) || f[0].get<double>() < 0 || !Count(f[1]) ||
            f[1].get<uint64_t>() > 100000000)
            return fail(fmt::format("'frames' entry {} must be [dt >= 0, count]", i));
        // Undoes the run-length coding: [0.5,2] appends 0.5 twice.
        r.frameTimes.insert(r.frameTimes.end(), f[1].get<size_t>(), f[0].get<double>());
    }
    const nlohmann::json& input = json.value("input", nlohmann::json());
    if (!input.is_array()) return fail("'input' must be a list of [frame, action, x, y]");
    for (size_t i = 0; i < input.size(); ++i) {
        const nlohmann::json& e = input[i];
        Input in;
        // The order of the tests matters: ParseAction needs e[1] to be a string already, and it
        // fills in the event's action as a side effect of the check.
        if (!e.is_array() || e.size() != 4 || !Count(e[0]) || !e[1].is_string() ||
            !ParseAction(e[1].get<std::string>(), in.event.action) || !FiniteNumber(e[2]) ||
            !FiniteNumber(e[3]))
            return fail(fmt::format("'input' entry {} must be [frame, \"down\"|\"move\"|\"up\", x, y]", i));
        in.frame = e[0].get<uint64_t>();
        // With three frames the valid indices are 0 to 2. A recording without frames can hold no
        // input.
        if (in.frame >= r.frameTimes.size())
            return fail(fmt::format("'input' entry {} is for frame {}, past the last frame", i, in.frame));
        // Equal frame numbers are fine, since one frame may have several events; they keep their
        // order in the file.
        if (!r.input.empty() && in.frame < r.input.back().frame)
            return fail(fmt::format("'input' entry {} is out of frame order", i));
        in.event.position = {e[2].get<float>(), e[3].get<float>()};
        r.input.push_back(in);
    }
    r.final = json.value("final", nlohmann::json());
    if (!r.final.is_object()) return fail("'final' must be the state object the run ended in");
    return r;
}

bool Recording::Write(const std::filesystem::path& file, std::string& error) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = fmt::format("cannot write the recording '{}'", file.string());
        return false;
    }
    out << ToJson().dump() << '\n';
    // Closed before the check because buffered text may reach the disk only now; a full disk would
    // otherwise go unnoticed.
    out.close();
    if (!out) {
        error = fmt::format("writing the recording '{}' failed", file.string());
        return false;
    }
    return true;
}

std::optional<Recording> Recording::Read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot read the recording '{}'", file.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off; broken text gives a discarded value instead.
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        error = fmt::format("'{}' is not a JSON file", file.string());
        return std::nullopt;
    }
    std::optional<Recording> recording = FromJson(json, error);
    // The new message is built completely from the old one before it is assigned, so using error
    // on both sides is fine.
    if (!recording) error = fmt::format("'{}': {}", file.string(), error);
    return recording;
}

} // namespace app
