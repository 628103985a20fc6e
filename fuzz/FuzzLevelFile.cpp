// A level file as a maker writes it: the loader must refuse any fault with messages naming the
// file, and a level it accepts must pass the design check and play without a fault.
#include "app/headless/bot/Autoplay.h"
#include "app/session/GameSession.h"
#include "app/session/MainSceneBridge.h"
#include "content/LevelLoader.h"
#include "content/LevelTools.h"
#include "fuzz/FuzzSupport.h"

#include <cmath>

namespace {

constexpr const char* FILE_NAME = "fuzzed.json";
constexpr int FRAMES_PLAYED = 90;
constexpr double FRAME_SECONDS = 0.1;

bool Finite(const platform::Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void CheckAccepted(const content::LevelFile& level) {
    fuzz::Require(std::isfinite(level.endLine) && level.endLine <= content::MAX_END_LINE_Z,
                  "end line in range");
    for (const content::ItemPiece& item : level.items)
        fuzz::Require(Finite(item.position), "item positions are finite");
    for (const content::DecorationPiece& d : level.decorations)
        fuzz::Require(Finite(d.position) && Finite(d.scale) && std::isfinite(d.rotationY),
                      "decoration placement is finite");
    for (const std::string& fault : content::CheckLevelDesign(level))
        fuzz::Require(fault.rfind(FILE_NAME, 0) == 0, "design faults name the file");
}

// The bot starts the run and steers over the level for a few seconds of game time.
void Play(const content::LevelFile& level) {
    app::GameSession session{app::SessionSetup{}};
    const std::vector<std::string> problems = session.Build(app::scene::MainScene({level}));
    fuzz::Require(problems.empty(), problems.empty() ? "" : problems.front());
    app::Autoplay autoplay(session, 1);
    for (int frame = 0; frame < FRAMES_PLAYED; ++frame)
        autoplay.Frame(FRAME_SECONDS);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The start place depends on where in the set the file stands; the size picks one, so that
    // each place gets its share of inputs and an input always reads the same.
    const int index = static_cast<int>(size % 10);
    const content::LevelLoad load =
        content::ParseLevel(fuzz::Text(data, size), FILE_NAME, content::StartZOfLevel(index));
    fuzz::Require(load.level.has_value() == load.errors.empty(), "a level or its faults, never both");
    for (const std::string& fault : load.errors)
        fuzz::Require(fault.rfind(std::string(FILE_NAME) + ": ", 0) == 0, "faults name the file");
    if (!load.level) return 0;
    CheckAccepted(*load.level);
    Play(*load.level);
    return 0;
}
