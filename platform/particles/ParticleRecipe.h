#pragma once
#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Where a burst lives. World: world units, drawn in the scene with depth and fog. Screen: screen
// pixels with the origin bottom-left (the world positions of elements under a screen-space canvas),
// drawn over every screen canvas; the recipe's lengths are canvas reference units there (1080 x 1920
// portrait), turned into pixels by the screen's canvas scale factor when the burst is spawned.
enum class ParticleSpace : uint8_t { World, Screen };

// Directions the particles fly in. Sphere: every direction (the screen's plane in screen space).
// Cone: within coneAngle degrees of the recipe's direction.
enum class ParticleSpread : uint8_t { Sphere, Cone };

// The drawn shape of a particle, made in the shader (no textures).
enum class ParticleShape : uint8_t { Soft, Disc, Square, Star, Coin };

// Alpha: over what is behind. Additive: adds light (sparks, glows). Both draw in one call.
enum class ParticleBlend : uint8_t { Alpha, Additive };

// What one burst looks like and how it moves. Plain data: the caller fills it (or takes one of
// ParticleRecipes and changes what it needs) and hands it to ParticleSystem::Spawn, which copies
// what it needs, so the recipe may go away right after.
//
// A particle lives a lifetime drawn from [lifetimeMin, lifetimeMax]. Over its life (t from 0 to 1) its
// size goes linearly from sizeStart to sizeEnd and its colour from colorStart to colorEnd; the alpha
// holds colorStart.a until t reaches fadeFrom and then goes linearly to colorEnd.a. With a palette,
// each particle takes one of its colours at random and multiplies its colour by it.
struct ParticleRecipe {
    static constexpr int MAX_PALETTE = 6;

    std::string_view name = "burst"; // names the recipe in warnings; used only during Spawn
    int count = 16;
    ParticleSpace space = ParticleSpace::World;

    // Launch.
    ParticleSpread spread = ParticleSpread::Sphere;
    Vec3 direction{0.0f, 1.0f, 0.0f}; // the cone's axis (need not be unit length)
    float coneAngle = 30.0f;          // degrees from the axis, 0 to 180
    float spawnRadius = 0.0f;         // particles start anywhere in a ball of this radius
    float speedMin = 2.0f;
    float speedMax = 4.0f;

    // Motion.
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float drag = 0.0f;    // per second: the speed falls by a factor e every 1/drag seconds
    float spinMin = 0.0f; // degrees per second in the view plane, drawn per particle
    float spinMax = 0.0f;
    float flutter = 0.0f; // flips per second (a tumbling card or coin); 0 keeps it flat

    // Life.
    float lifetimeMin = 0.5f;
    float lifetimeMax = 1.0f;
    float sizeStart = 0.2f; // full width
    float sizeEnd = 0.0f;
    float sizeJitter = 0.0f; // 0 to 1: each particle is up to this share smaller
    Vec4 colorStart{1.0f};
    Vec4 colorEnd{1.0f, 1.0f, 1.0f, 0.0f};
    float fadeFrom = 0.0f; // 0 to 1
    std::array<Vec4, MAX_PALETTE> palette{};
    int paletteSize = 0;

    ParticleShape shape = ParticleShape::Disc;
    ParticleBlend blend = ParticleBlend::Alpha;

    // Empty when the recipe can be spawned; otherwise what is wrong, naming the field.
    std::string Check() const;
};

} // namespace platform
