#pragma once
#include <cstddef>
#include <string_view>

namespace platform {
class World;
}

namespace game {

// The game's sounds, beside its haptics: every event that plays a haptic plays its cue in the same
// call, and so do the events that have none (gates, coin ticks, elevator boards). The cues go to
// the world's sound facility, which drops them when the player has turned sound off. Nothing here
// draws from the world's random stream or changes what the game does; the runs of rising pitches
// are counted on the game's clock, kept with the world.
class SoundManager final {
public:
    // An item joined the stack: a pop, a step higher for each item that joins soon
    // after the last one, back to its base after a pause.
    static void ItemJoined(platform::World& world);
    // A stacked item passed the gate with this tag and changed: one whoosh per kind of gate.
    static void GatePassed(platform::World& world, std::string_view tag);
    static void HazardHit(platform::World& world);
    static void ItemsLost(platform::World& world);
    static void SellGate(platform::World& world);
    // A coin landed in the wallet: ticks rising in a run.
    static void CoinLanded(platform::World& world);
    // A café paid for its cakes.
    static void Sale(platform::World& world);
    static void BoardPassed(platform::World& world);
    static void Win(platform::World& world);
    static void Purchase(platform::World& world);

    // Pitches of the runs: a semitone a step, at most an octave.
    static constexpr float SEMITONE = 1.0594631f;
    static constexpr int MAX_STEPS = 12;
    // A gap longer than this ends a run of pops or ticks.
    static constexpr double POP_RUN_GAP = 1.2;
    static constexpr double TICK_RUN_GAP = 0.35;
};

} // namespace game
