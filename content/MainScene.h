#pragma once
// The game's scene: everything that stands at fixed world places (the finish area, the elevator
// and its bonus boards, the trays, the café zones and counters, the camera views), the player, the
// managers, the UI screens, and the levels built from their files, all wired as an editor would.
#include "content/LevelFile.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class World;
}

namespace content {

// The names of the controls a player presses; the driver and the bot find them by these names.
namespace controls {
inline constexpr const char* START = "StartButton";          // the start screen: begins the run
inline constexpr const char* SELL = "SellButton";            // the finish: sell to the cafés
inline constexpr const char* CLAIM = "GetButton";            // the win screen: claim and go on
inline constexpr const char* ZONE1 = "Zone1Buy";             // café zone 1's purchase button (in the scene)
inline constexpr const char* ZONE2 = "Zone2Buy";             // café zone 2's purchase button (in the scene)
inline constexpr const char* SHOP_OPEN = "ShopOpenButton";   // the start screen: open the skin shop
inline constexpr const char* SHOP_CLOSE = "ShopCloseButton"; // the shop: back to the start screen
inline constexpr const char* SOUND = "SoundButton";          // the start screen: sound on or off
inline constexpr const char* VIBRATION = "VibrationButton";  // the start screen: vibration on or off
inline constexpr const char* PAUSE = "PauseButton";          // the HUD of a run: stop the run
inline constexpr const char* RESUME = "ResumeButton";        // the pause overlay: play on
inline constexpr const char* PRODUCT_PREFIX = "Product_";    // a shop tile: "Product_" + product name
} // namespace controls

// Builds the whole scene into an empty world from the levels (in play order). Returns the wiring
// problems found (each naming the object and the field); an empty list means the scene is sound.
std::vector<std::string> BuildMainScene(platform::World& world, const std::vector<LevelFile>& levels);

// The folder of the shipped levels: $BAKELINE_DATA_DIR/levels when set, else the source tree's
// data/levels (fixed at build time), else data/levels beside the executable.
std::filesystem::path ShippedLevelsFolder();

} // namespace content
