#pragma once
#include "app/headless/bot/PlayerProfile.h"
#include "platform/core/Random.h"

#include <array>
#include <cstdint>

namespace app {

// A person's hand and eyes between what the bot decides and what the finger does: the line chosen
// now is steered for only after the profile's reaction time, the finger swings past a new line
// before it settles, and it wanders about where it means to be. It also draws which pieces of the
// track the player reads in the wrong lane.
//
// Its draws come from its own generator, seeded from the run's seed: the world's random stream is
// never touched, so a profile changes how the bot plays but not what the game draws.
class PlayerHand {
public:
    // How far aside a misread piece is seen: about one lane of the track.
    static constexpr float LANE = 1.5f;
    // A misread piece is seen where it is once it is this near (track units).
    static constexpr float CLOSE = 1.5f;

    PlayerHand(const PlayerProfile& profile, uint64_t seed);

    // Where the finger aims this frame (a world x), given the line the eye chose now.
    float Aim(float chosen, float playerX, double now, float dt);
    // Forgets what it was about (a new run): the delayed choices, the swing and the wander.
    void Reset();
    // The sideways error the player reads a piece with: 0 for most, +-LANE for the misread ones.
    float DrawMisreading();

private:
    float Delayed(float chosen, float playerX, double now);
    float Wander(float dt);
    // Near a normal draw from four uniform ones: plain arithmetic, the same bits on every build.
    float Normal();

    PlayerProfile _profile;
    platform::Random _random;
    // The choices of the last frames, oldest first, in a ring.
    static constexpr int HISTORY = 1024;
    std::array<double, HISTORY> _times{};
    std::array<float, HISTORY> _choices{};
    int _first = 0;
    int _count = 0;
    float _lastTarget = 0.0f;
    bool _hasTarget = false;
    float _swingTo = 0.0f;
    float _swingLeft = 0.0f; // seconds the swing past the line still lasts
    float _wander = 0.0f;
};

} // namespace app
