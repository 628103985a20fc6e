#pragma once
#include "platform/input/Pointer.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace app {

// A recorded run: everything a replay needs to play it again frame for frame (the seed, the save
// it started from, the screen, the frame times and the pointer input), and the state it ended in.
//
// The file is one JSON object:
//   {"format":"bakeline-recording","version":1,"seed":7,"screen":[1080,1920],"levels":["…",…],
//    "save":{…store entries at the start…},
//    "frames":[[dt,count],…],                       frame times, run-length coded
//    "input":[[frame,"down"|"move"|"up",x,y],…],   pointer events by the frame they arrived for
//    "final":{…the state at the end…}}
class Recording {
public:
    static constexpr const char* FORMAT = "bakeline-recording";
    static constexpr int VERSION = 1;
    // What a recording may ask of a replay: frames in all (over nine days of play at 60 frames a
    // second), seconds per frame, the screen and pointer positions in pixels.
    static constexpr uint64_t MAX_FRAMES = 50'000'000;
    static constexpr double MAX_DT = 1.0;
    static constexpr double MIN_SCREEN = 16.0;
    static constexpr double MAX_SCREEN = 16384.0;
    static constexpr double MAX_POSITION = 1e6;

    // Frames of one time in a row, kept as the file keeps them: the memory a recording takes
    // follows its size, not the number of frames it asks for.
    struct FrameRun {
        double dt = 0.0;
        uint64_t count = 0;
        bool operator==(const FrameRun&) const = default;
    };

    struct Input {
        uint64_t frame = 0;
        platform::PointerEvent event;
    };

    uint64_t seed = 1;
    platform::Vec2 screen{1080.0f, 1920.0f};
    std::vector<std::string> levels; // names of the levels it was played on, in play order
    nlohmann::json save = nlohmann::json::object();
    // The frame times in play order.
    const std::vector<FrameRun>& Frames() const { return _frames; }
    // Walks the frame times one frame at a time, without spelling the runs out.
    class FrameCursor {
    public:
        explicit FrameCursor(const Recording& recording) : _runs(&recording._frames) {}
        bool AtEnd() const { return _run >= _runs->size(); }
        // The time of the current frame; only when not at the end.
        double Dt() const { return (*_runs)[_run].dt; }
        void Advance() {
            if (++_inRun >= (*_runs)[_run].count) {
                ++_run;
                _inRun = 0;
            }
        }

    private:
        const std::vector<FrameRun>* _runs;
        size_t _run = 0;
        uint64_t _inRun = 0;
    };
    uint64_t FrameCount() const { return _frameCount; }
    std::vector<Input> input;
    nlohmann::json final = nlohmann::json::object();

    // Notes one frame after the world ran it: its time and the pointer events that made it.
    void Capture(platform::World& world, double dt);
    // Adds frames of one time (the frames after the input so far).
    void AddFrames(double dt, uint64_t count);

    nlohmann::json ToJson() const;
    // Every field is checked (its type and range, and the frames in all) before anything is kept;
    // a fault is named by its field, and nothing half-read is returned.
    static std::optional<Recording> FromJson(const nlohmann::json& json, std::string& error);

    bool Write(const std::filesystem::path& file, std::string& error) const;
    static std::optional<Recording> Read(const std::filesystem::path& file, std::string& error);

private:
    // Each gives the fault of its field, or nothing.
    std::string Parse(const nlohmann::json& json);
    std::string ParseLevels(const nlohmann::json& list);
    std::string ParseSave(const nlohmann::json& entries);
    std::string ParseFrames(const nlohmann::json& list);
    std::string ParseInput(const nlohmann::json& list);

    std::vector<FrameRun> _frames;
    uint64_t _frameCount = 0; // the counts of _frames added up
};

} // namespace app
