// A recording for `bakeline replay`: read field by field before anything plays; one that is read
// writes out and reads back the same, and a short one plays on the main scene with the first level
// (the seeds are recorded on it: the whole set would cost each input the build of ten levels).
#include "app/headless/recording/Recording.h"
#include "app/headless/recording/Replay.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/JsonText.h"

namespace {

// Replays longer than this are only read: each frame of the main scene costs the fuzzer inputs.
constexpr uint64_t FRAMES_PLAYED_AT_MOST = 600;

bool SameInput(const app::Recording::Input& a, const app::Recording::Input& b) {
    return a.frame == b.frame && a.event.action == b.event.action && a.event.position == b.event.position;
}

void CheckRoundTrip(const app::Recording& recording) {
    const platform::JsonReading text =
        platform::JsonText::Read(platform::JsonText::Write(recording.ToJson()));
    fuzz::Require(text.Ok(), "a recording writes a JSON text");
    std::string error;
    const std::optional<app::Recording> back = app::Recording::FromJson(text.value, error);
    fuzz::Require(back.has_value(), "a recording that was read reads again once written: " + error);
    fuzz::Require(back->seed == recording.seed && back->screen == recording.screen &&
                      back->levels == recording.levels && back->save == recording.save &&
                      back->final == recording.final && back->FrameCount() == recording.FrameCount(),
                  "a written recording reads the same");
    fuzz::Require(back->input.size() == recording.input.size(), "the same input");
    for (size_t i = 0; i < back->input.size(); ++i)
        fuzz::Require(SameInput(back->input[i], recording.input[i]), "the same input event");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::JsonReading json = platform::JsonText::Read(fuzz::Text(data, size));
    if (!json.Ok()) return 0;
    std::string error;
    const std::optional<app::Recording> recording = app::Recording::FromJson(json.value, error);
    fuzz::Require(recording.has_value() == error.empty(), "a recording or its fault, never both");
    if (!recording) return 0;
    fuzz::Require(recording->FrameCount() <= app::Recording::MAX_FRAMES, "the frame budget holds");
    CheckRoundTrip(*recording);
    if (recording->FrameCount() > FRAMES_PLAYED_AT_MOST) return 0;
    app::Replay replay(*recording);
    const app::Replay::Outcome outcome = replay.Run({fuzz::ShippedLevels().front()});
    fuzz::Require(outcome.matches || !outcome.messages.empty(), "a replay that differs says how");
    return 0;
}
