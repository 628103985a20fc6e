#pragma once
#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// Every sound the game can ask for. Each is synthesised at start from its recipe (CueRecipes); the
// caller picks the moment, the volume and the pitch.
enum class SoundCue {
    Pop,            // soft pop: an item joins the stack (pitch rising with the stack's height)
    WhooshDough,    // flour and dough gates: a soft, breathy puff
    WhooshCake,     // cake gates: a bright rising sweep with a warm tone
    WhooshCream,    // cream gates: a smooth falling swish with a sweet third
    WhooshTopping,  // cherry and chocolate gates: a quick sparkle with two plucks
    WhooshKingCake, // king cake gates: a wide sweep under a rising major arpeggio
    Thud,           // a hazard hits
    Crumble,        // items lost: a crumbling fall
    SellChime,      // a sell gate: two bell strikes, high then low
    CoinTick,       // one coin (pitched by the caller)
    CashRegister,   // the sale: a drawer's clack and a bright ring
    ElevatorDing,   // an elevator board: one round, slow bell
    WinFanfare,     // the win screen: a brass arpeggio and a held chord
    ButtonClick,    // a button press
    PurchaseJingle, // a purchase: a quick rising arpeggio with sparkle
};

constexpr size_t SOUND_CUE_COUNT = static_cast<size_t>(SoundCue::PurchaseJingle) + 1;

// The cue's name as scripts and the driver write it ("WhooshCake").
std::string_view SoundCueName(SoundCue cue);
// The cue with that exact name; empty for a name that is no cue.
std::optional<SoundCue> SoundCueFromName(std::string_view name);

} // namespace platform
