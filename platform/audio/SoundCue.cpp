/*
 * Maps cues to names and back through one table indexed by the enumerator's value, so a cue
 * inserted in the enumeration needs its name at the same position.
 */
#include "platform/audio/SoundCue.h"

#include <array>

namespace platform {

namespace {

// In the order of the enumeration.
constexpr std::array<std::string_view, SOUND_CUE_COUNT> NAMES = {
    "Pop",        "WhooshDough", "WhooshCake",     "WhooshCream", "WhooshTopping", "WhooshKingCake",
    "Thud",       "Crumble",     "SellChime",      "CoinTick",    "CashRegister",  "ElevatorDing",
    "WinFanfare", "ButtonClick", "PurchaseJingle",
};

} // namespace

std::string_view SoundCueName(SoundCue cue) {
    const auto index = static_cast<size_t>(cue);
    // A negative value wraps to a huge index, so this one test covers both ends.
    return index < NAMES.size() ? NAMES[index] : "unknown";
}

std::optional<SoundCue> SoundCueFromName(std::string_view name) {
    for (size_t i = 0; i < NAMES.size(); ++i) {
        if (NAMES[i] == name) return static_cast<SoundCue>(i);
    }
    return std::nullopt;
}

} // namespace platform
