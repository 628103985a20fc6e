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

    struct Input {
        uint64_t frame = 0;
        platform::PointerEvent event;
    };

    uint64_t seed = 1;
    platform::Vec2 screen{1080.0f, 1920.0f};
    std::vector<std::string> levels; // names of the levels it was played on, in play order
    nlohmann::json save = nlohmann::json::object();
    std::vector<double> frameTimes;
    std::vector<Input> input;
    nlohmann::json final = nlohmann::json::object();

    // Notes one frame after the world ran it: its time and the pointer events that made it.
    void Capture(platform::World& world, double dt);

    nlohmann::json ToJson() const;
    // Every fault is named by its field; nothing half-read is returned.
    static std::optional<Recording> FromJson(const nlohmann::json& json, std::string& error);

    bool Write(const std::filesystem::path& file, std::string& error) const;
    static std::optional<Recording> Read(const std::filesystem::path& file, std::string& error);
};

} // namespace app
