/*
 * Maps each game event to a cue with its own volume and sends it to the world's audio through one
 * helper. Joined items and landed coins also pass through a pitch run, which looks at the time
 * since the previous cue of that kind to decide how high the next one sounds. The other events
 * play at the base pitch.
 */
#include "game/feedback/SoundManager.h"

#include "game/Tags.h"
#include "platform/audio/AudioFacility.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <cmath>

namespace game {

using platform::SoundCue;

namespace {

// A run of cues close together, each a step higher than the last.
struct PitchRun {
    // Far enough in the past that the first cue always starts at step 0.
    double last = -1.0e9;
    int steps = 0;

    float Next(double now, double gap) {
        // The gap counts from the previous cue, not from the start of the run. Pops at 0, 1.0 and
        // 2.5 seconds with a gap of 1.2 get steps 0, 1 and 0, as the last pause is 1.5. At step 12
        // the pitch is about 2.0 and stays there while the run lasts.
        steps = now - last <= gap ? std::min(steps + 1, SoundManager::MAX_STEPS) : 0;
        last = now;
        return std::pow(SoundManager::SEMITONE, static_cast<float>(steps));
    }
};

struct SoundRuns {
    PitchRun pops;
    PitchRun ticks;
};

SoundRuns& Runs(platform::World& world) {
    // One object per world, with separate runs, so a coin tick never raises the next pop.
    return world.Instances().Shared<SoundRuns>();
}

void Play(platform::World& world, SoundCue cue, float volume = 1.0f, float pitch = 1.0f) {
    world.GetAudio().Play(cue, volume, pitch);
}

} // namespace

void SoundManager::ItemJoined(platform::World& world) {
    Play(world, SoundCue::Pop, 0.8f, Runs(world).pops.Next(world.GetTime().time, POP_RUN_GAP));
}

void SoundManager::GatePassed(platform::World& world, std::string_view tag) {
    // The cue for any tag that none of the tests below match.
    SoundCue cue = SoundCue::WhooshDough;
    if (tag == tags::CAKE || tag == tags::CAKE2) cue = SoundCue::WhooshCake;
    if (tag == tags::CREAM || tag == tags::CREAM2) cue = SoundCue::WhooshCream;
    if (tag == tags::CHERRY || tag == tags::CHOCOLATE) cue = SoundCue::WhooshTopping;
    if (tag == tags::KING_CAKE) cue = SoundCue::WhooshKingCake;
    Play(world, cue, 0.7f);
}

void SoundManager::HazardHit(platform::World& world) {
    Play(world, SoundCue::Thud);
}

void SoundManager::ItemsLost(platform::World& world) {
    Play(world, SoundCue::Crumble, 0.8f);
}

void SoundManager::SellGate(platform::World& world) {
    Play(world, SoundCue::SellChime, 0.8f);
}

void SoundManager::CoinLanded(platform::World& world) {
    Play(world, SoundCue::CoinTick, 0.6f, Runs(world).ticks.Next(world.GetTime().time, TICK_RUN_GAP));
}

void SoundManager::Sale(platform::World& world) {
    Play(world, SoundCue::CashRegister);
}

void SoundManager::BoardPassed(platform::World& world) {
    Play(world, SoundCue::ElevatorDing, 0.7f);
}

void SoundManager::Win(platform::World& world) {
    Play(world, SoundCue::WinFanfare);
}

void SoundManager::Purchase(platform::World& world) {
    Play(world, SoundCue::PurchaseJingle);
}

} // namespace game
