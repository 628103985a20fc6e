/*
 * Keeps a played run as data and carries it to and from a JSON file. During play Capture adds each
 * frame's time and pointer events; Write turns the whole into text through ToJson. Read goes the
 * other way, and its Parse methods check field by field and return the first fault as text, where
 * an empty string means none. Frame times are run-length coded in memory as in the file, so a long
 * run at a steady time takes one pair.
 */
#include "app/headless/recording/Recording.h"

#include "platform/core/JsonText.h"
#include "platform/scene/World.h"

#include <cmath>
#include <cstdint>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace app {

namespace {

// The inverse of ParseAction: a word changed in one must change in the other, or written files can
// no longer be read.
const char* ActionName(platform::PointerAction action) {
    switch (action) {
    case platform::PointerAction::Down:
        return "down";
    case platform::PointerAction::Up:
        return "up";
    case platform::PointerAction::Move:
        return "move";
    }
    return "move";
}

// An unknown word returns false and leaves action untouched.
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
    // When this holds, get<uint64_t>() gives the value unchanged, which the callers rely on. 5.0
    // is stored as floating point and does not count.
    return value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0);
}

// Both ends are inclusive, and whole numbers pass too: 1080 is as good as 1080.0.
bool NumberIn(const nlohmann::json& value, double lo, double hi) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    return std::isfinite(number) && number >= lo && number <= hi;
}

bool Int32(const nlohmann::json& value) {
    // Unsigned values go first because the library also counts them as integers: read as int64_t,
    // 18446744073709551615 would become -1 and pass the test below.
    if (value.is_number_unsigned()) return value.get<uint64_t>() <= uint64_t(INT32_MAX);
    return value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
           value.get<int64_t>() <= INT32_MAX;
}

// A field of the recording, or null when it is missing.
const nlohmann::json& Field(const nlohmann::json& object, const char* key) {
    // Static, so the reference returned for a missing key stays valid. A found field refers into
    // the object, which must outlive it. Since null fails the callers' type tests, a missing field
    // gets the same message as one of the wrong type.
    static const nlohmann::json NONE;
    const auto it = object.find(key);
    return it == object.end() ? NONE : *it;
}

} // namespace

void Recording::Capture(platform::World& world, double dt) {
    // Read before AddFrames raises the count, so events carry the index of their frame from 0:
    // those of the first frame get 0 while the count becomes 1.
    const uint64_t frame = _frameCount;
    AddFrames(dt, 1);
    for (const platform::PointerEvent& event : world.Input().FrameEvents())
        input.push_back({frame, event});
}

void Recording::AddFrames(double dt, uint64_t count) {
    // An empty run must not be stored: FrameCursor gives a run's time before it looks at the
    // count, so a run of 0 would be played as one frame.
    if (count == 0) return;
    // Compared exactly, since a replay needs the very same times. Three frames of 0.01 and one of
    // 0.02 become the runs {0.01, 3} and {0.02, 1}.
    if (!_frames.empty() && _frames.back().dt == dt) {
        _frames.back().count += count;
    } else {
        _frames.push_back({dt, count});
    }
    _frameCount += count;
}

nlohmann::json Recording::ToJson() const {
    nlohmann::json runs = nlohmann::json::array();
    for (const FrameRun& run : _frames)
        runs.push_back({run.dt, run.count});
    nlohmann::json events = nlohmann::json::array();
    for (const Input& in : input)
        events.push_back({in.frame, ActionName(in.event.action), in.event.position.x, in.event.position.y});
    // The outer pairs start with a string and make an object; the inner braces, such as those of
    // the screen, hold numbers and become arrays.
    return {{"format", FORMAT}, {"version", VERSION}, {"seed", seed},   {"screen", {screen.x, screen.y}},
            {"levels", levels}, {"save", save},       {"frames", runs}, {"input", events},
            {"final", final}};
}

// Parses into a local recording that is dropped on a fault. On success error is left empty.
std::optional<Recording> Recording::FromJson(const nlohmann::json& json, std::string& error) {
    Recording r;
    error = r.Parse(json);
    if (!error.empty()) return std::nullopt;
    return r;
}

// Appends to the levels, frames and input, so it needs a fresh object, as FromJson gives it. The
// format and version come first, so a file of another kind is named as such and not blamed on some
// later field.
std::string Recording::Parse(const nlohmann::json& json) {
    if (!json.is_object()) return "a recording is a JSON object";
    const nlohmann::json& format = Field(json, "format");
    if (!format.is_string() || format.get<std::string>() != FORMAT)
        return fmt::format("'format' must be \"{}\"", FORMAT);
    const nlohmann::json& version = Field(json, "version");
    if (!version.is_number_integer()) return "'version' must be a whole number";
    // Count guards the unsigned read: -1 is a whole number, but is refused here as an unsupported
    // version.
    if (!Count(version) || version.get<uint64_t>() != VERSION)
        return fmt::format("'version' {} is not supported (this build reads version {})", version.dump(),
                           VERSION);
    const nlohmann::json& seedField = Field(json, "seed");
    if (!Count(seedField)) return "'seed' must be a whole number >= 0";
    seed = seedField.get<uint64_t>();
    const nlohmann::json& screenField = Field(json, "screen");
    if (!screenField.is_array() || screenField.size() != 2 ||
        !NumberIn(screenField[0], MIN_SCREEN, MAX_SCREEN) ||
        !NumberIn(screenField[1], MIN_SCREEN, MAX_SCREEN))
        return fmt::format("'screen' must be [width, height] in pixels, each from {} to {}", MIN_SCREEN,
                           MAX_SCREEN);
    screen = {screenField[0].get<float>(), screenField[1].get<float>()};
    if (std::string fault = ParseLevels(Field(json, "levels")); !fault.empty()) return fault;
    if (std::string fault = ParseSave(Field(json, "save")); !fault.empty()) return fault;
    // Must come before the input, which is checked against the frame count built here.
    if (std::string fault = ParseFrames(Field(json, "frames")); !fault.empty()) return fault;
    if (std::string fault = ParseInput(Field(json, "input")); !fault.empty()) return fault;
    final = Field(json, "final");
    if (!final.is_object()) return "'final' must be the state object the run ended in";
    return {};
}

// An empty list is accepted here.
std::string Recording::ParseLevels(const nlohmann::json& list) {
    if (!list.is_array()) return "'levels' must be a list of level names";
    for (const nlohmann::json& name : list) {
        if (!name.is_string()) return "'levels' must be a list of level names";
        levels.push_back(name.get<std::string>());
    }
    return {};
}

std::string Recording::ParseSave(const nlohmann::json& entries) {
    if (!entries.is_object()) return "'save' must be an object of store keys";
    for (const auto& [key, value] : entries.items()) {
        if (!value.is_string() && !Int32(value))
            return fmt::format("'save' key {} must hold a 32-bit whole number or a string",
                               platform::JsonText::Quote(key));
    }
    // Kept as one object, once each of its values has passed.
    save = entries;
    return {};
}

std::string Recording::ParseFrames(const nlohmann::json& list) {
    if (!list.is_array()) return "'frames' must be a list of [dt, count]";
    // Counted before anything is kept: a few bytes of text may ask for any number of frames.
    uint64_t total = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& f = list[i];
        if (!f.is_array() || f.size() != 2 || !NumberIn(f[0], 0.0, MAX_DT) || !Count(f[1]))
            return fmt::format("'frames' entry {} must be [dt from 0 to {} s, count]", i, MAX_DT);
        // Written as a subtraction because total stays at or below MAX_FRAMES, so it cannot wrap.
        // The sum could: 10 plus 18446744073709551615 wraps to 9 and would pass.
        if (f[1].get<uint64_t>() > MAX_FRAMES - total)
            return fmt::format("'frames' entry {} brings the frames past {}, the most a recording holds", i,
                               MAX_FRAMES);
        total += f[1].get<uint64_t>();
    }
    // AddFrames tidies the list on the way: [[0.02,2],[0.02,3]] becomes one run of five frames,
    // and entries with a count of 0 vanish.
    for (const nlohmann::json& f : list)
        AddFrames(f[0].get<double>(), f[1].get<uint64_t>());
    return {};
}

std::string Recording::ParseInput(const nlohmann::json& list) {
    if (!list.is_array()) return "'input' must be a list of [frame, action, x, y]";
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& e = list[i];
        Input in;
        // The tests run left to right and stop at the first failure, so the size and type are
        // known before an element is read. ParseAction also fills in the action here.
        if (!e.is_array() || e.size() != 4 || !Count(e[0]) || !e[1].is_string() ||
            !ParseAction(e[1].get<std::string>(), in.event.action) ||
            !NumberIn(e[2], -MAX_POSITION, MAX_POSITION) || !NumberIn(e[3], -MAX_POSITION, MAX_POSITION))
            return fmt::format(
                "'input' entry {} must be [frame, \"down\"|\"move\"|\"up\", x, y] with x and y within {} px",
                i, MAX_POSITION);
        in.frame = e[0].get<uint64_t>();
        // Frames count from 0: with 100 frames the last one allowed is 99, and without frames no
        // input is accepted.
        if (in.frame >= _frameCount)
            return fmt::format("'input' entry {} is for frame {}, past the last frame", i, in.frame);
        // Equal frames are fine, as several events can belong to one frame; they keep their order
        // in the list.
        if (!input.empty() && in.frame < input.back().frame)
            return fmt::format("'input' entry {} is out of frame order", i);
        in.event.position = {e[2].get<float>(), e[3].get<float>()};
        input.push_back(in);
    }
    return {};
}

bool Recording::Write(const std::filesystem::path& file, std::string& error) const {
    // The same limit as in ParseFrames, so that no file is written which Read would refuse for its
    // length.
    if (_frameCount > MAX_FRAMES) {
        error =
            fmt::format("the run has {} frames, more than a recording holds ({})", _frameCount, MAX_FRAMES);
        return false;
    }
    // The whole text first: a fault in it must not leave a cut file behind.
    const std::string text = platform::JsonText::Write(ToJson()) + '\n';
    // Binary mode keeps line ends as they are on every platform; an existing file is replaced.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = fmt::format("cannot write the recording '{}'", file.string());
        return false;
    }
    out << text;
    // Closed before the test because buffered text may reach the disk only now, and a failure in
    // the destructor would go unnoticed.
    out.close();
    if (!out) {
        error = fmt::format("writing the recording '{}' failed", file.string());
        return false;
    }
    return true;
}

// Loads the whole file into memory before parsing. Each of its errors names the file, including
// those that come from FromJson.
std::optional<Recording> Recording::Read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot read the recording '{}'", file.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    const platform::JsonReading json = platform::JsonText::Read(text.str());
    if (!json.Ok()) {
        error = fmt::format("'{}' is not a JSON file ({}{})", file.string(), json.error,
                            json.path.empty() ? "" : ", in " + json.Field());
        return std::nullopt;
    }
    std::optional<Recording> recording = FromJson(json.value, error);
    if (!recording) error = fmt::format("'{}': {}", file.string(), error);
    return recording;
}

} // namespace app
