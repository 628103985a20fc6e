#pragma once
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/particles/ParticleBurst.h"
#include "platform/particles/ParticleRecipe.h"
#include "platform/scene/Ref.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

class Transform;
class World;

// One particle as it is drawn this frame.
struct ParticleSample {
    Vec3 position{0.0f};  // world units, or screen pixels (origin bottom-left) in screen space
    float size = 0.0f;    // full width, in the same units
    Vec4 color{1.0f};     // straight (not premultiplied) alpha
    float angle = 0.0f;   // radians, in the view plane
    float stretch = 1.0f; // height over width: below 1 while a fluttering particle turns edge on
    ParticleShape shape = ParticleShape::Disc;
    ParticleBlend blend = ParticleBlend::Alpha;
    ParticleSpace space = ParticleSpace::World;
};

// The particle bursts of one world, in fixed pools: spawning, stepping and ending bursts allocates
// nothing once the world is made (Reserve sets other sizes).
//
// - Particles draw from the system's own generator, seeded from the world's seed: a burst never
//   touches the world's Random, so the game's draws are the same with particles or without.
// - Step runs in frame phase 6, right after the tweens, by the frame's scaled time (a paused world
//   holds its particles still). A burst spawned before that phase moves in the same frame.
// - The pools never grow. A burst that finds the particle pool full takes the oldest particles
//   alive (they are the nearest to their end); one larger than the whole pool is clipped to it.
//   A burst that finds every burst slot taken ends the oldest burst and takes its slot.
// - An attached burst moves with its target's position (not its rotation): its particles fly
//   relative to the point they follow. Once the target is destroyed the burst stays where the target
//   was last seen and plays to its end.
// - A recipe that fails its Check spawns nothing: the world's log gets a warning naming the recipe
//   and the field, and Spawn returns the empty handle.
class ParticleSystem {
public:
    static constexpr uint32_t DEFAULT_PARTICLES = 2048;
    static constexpr uint32_t DEFAULT_BURSTS = 128;
    static constexpr uint32_t MAX_BURSTS = 65535;

    // One per world, made by the world.
    ParticleSystem(World& world, uint64_t seed);
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // Sets the pool sizes (bursts: 1 to MAX_BURSTS); every particle alive ends. This allocates:
    // call it while setting a scene up, not during play.
    void Reserve(uint32_t particles, uint32_t bursts);

    // A burst at a point: world units, or screen pixels for a screen-space recipe.
    ParticleBurst Spawn(const ParticleRecipe& recipe, const Vec3& position);
    // A burst that follows target's position, plus offset (see above).
    ParticleBurst SpawnAttached(const ParticleRecipe& recipe, Transform& target,
                                const Vec3& offset = Vec3(0.0f));
    // Ends a burst at once: its particles vanish. An ended or empty handle does nothing.
    void Stop(ParticleBurst burst);
    // Ends every burst.
    void Clear();

    // Whether the burst still has particles alive, and how many.
    bool IsPlaying(ParticleBurst burst) const { return Find(burst) != nullptr; }
    uint32_t LiveCount(ParticleBurst burst) const;

    // Ages, moves and ends the particles (frame phase 6).
    void Step(float deltaTime);

    // Particles alive, oldest first: Sample(i) for i below LiveCount() is what the renderer draws.
    uint32_t LiveCount() const { return _live; }
    // The first sample after a step closes the gaps the ended particles left.
    ParticleSample Sample(uint32_t index) const;
    uint32_t Capacity() const { return static_cast<uint32_t>(_particles.size()); }
    uint32_t BurstCapacity() const { return static_cast<uint32_t>(_bursts.size()); }
    uint32_t BurstCount() const { return BurstCapacity() - static_cast<uint32_t>(_freeBursts.size()); }
    // Particles that were never drawn or were cut short because a pool was full, since the start.
    uint64_t Dropped() const { return _dropped; }

private:
    // Position and age, velocity and lifetime share four lanes each, so that a step moves and ages
    // a particle in a few four-wide operations (see Motion).
    struct Particle {
        Vec4 place;  // xyz: position from the burst's origin; w: age
        Vec4 motion; // xyz: velocity; w: lifetime
        float angle;
        float spin;
        float sizeScale;
        float phase;    // of the flutter
        uint16_t burst; // ENDED once the particle has ended
        uint8_t tint;
    };
    // No burst has this slot (MAX_BURSTS is below it).
    static constexpr uint16_t ENDED = 0xFFFF;
    // What a burst's particles share. Lengths are in the burst's units (pixels for screen space).
    struct Burst {
        Vec3 origin{0.0f};
        Vec3 offset{0.0f};
        Ref<Transform> follow;
        bool following = false;
        Vec4 colorStart{1.0f};
        Vec4 colorEnd{1.0f};
        float fadeFrom = 0.0f;
        float sizeStart = 0.0f;
        float sizeEnd = 0.0f;
        float flutter = 0.0f;
        Vec3 gravity{0.0f};
        float drag = 0.0f;
        std::array<Vec4, ParticleRecipe::MAX_PALETTE> palette{};
        ParticleShape shape = ParticleShape::Disc;
        ParticleBlend blend = ParticleBlend::Alpha;
        ParticleSpace space = ParticleSpace::World;
        uint32_t live = 0;
        uint32_t generation = 1;
        uint64_t serial = 0; // spawn order, to find the oldest
        bool inUse = false;
    };
    // One step's motion of a burst's particles, worked out once per step length. With the step's lanes
    // (dt, dt, dt, 0): place + (motion * lanes + fall) moves by velocity * dt + fall and, in w, ages
    // by exactly dt (a finite lifetime times 0 is 0); (motion + boost) * damping keeps the lifetime.
    struct Motion {
        Vec4 fall{0.0f};  // gravity * dt^2 / 2, and dt in w
        Vec4 boost{0.0f}; // gravity * dt, and 0 in w
        Vec4 damping{1.0f};
        float dt = 0.0f; // the step these are for; 0 until the burst's first step
    };

    ParticleBurst Launch(const ParticleRecipe& recipe, const Vec3& origin, Transform* target,
                         const Vec3& offset);
    const Burst* Find(ParticleBurst burst) const;
    uint32_t AcquireBurst();
    void SetUp(Burst& burst, const ParticleRecipe& recipe, float scale);
    void Emit(uint16_t slot, const ParticleRecipe& recipe, float scale);
    void MakeRoom(uint32_t count);
    void Remove(uint16_t slot);
    // Closes the gaps of ended particles, keeping the order of the rest.
    void Pack() const;
    void Release(uint32_t slot);
    void Follow();
    void WorkOutMotion(float dt);
    // Brings _burstEnd down to one past the last slot in use.
    void TrimBurstEnd();

    World& _world;
    Random _random;
    // [_begin, _end) holds the _live particles alive, oldest first, among ended ones (and before
    // _begin every one has ended): a step marks the particles that end and moves nothing, and the
    // gaps close when there are as many as particles alive, when a burst needs the room, or when the
    // particles are sampled (which is why these may change in a const call: the particles alive and
    // their order stay the same).
    mutable std::vector<Particle> _particles;
    mutable uint32_t _begin = 0;
    mutable uint32_t _end = 0;
    uint32_t _live = 0;
    std::vector<Burst> _bursts;
    std::vector<Motion> _motion;
    std::vector<uint32_t> _freeBursts;
    // No burst at or past this slot is in use (it may be past the last one in use). The first free
    // slots are the lowest and a released slot is the next one taken, so the slots in use stay
    // low: a step walks those, not the whole pool.
    uint32_t _burstEnd = 0;
    // Bursts that follow a target (a step looks for them only as far as the last one).
    uint32_t _followers = 0;
    uint64_t _serial = 0;
    uint64_t _dropped = 0;
    // The step length every burst's motion is worked out for; 0 once a burst is spawned.
    float _motionDt = 0.0f;
};

} // namespace platform
