#include "platform/particles/ParticleRecipe.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace platform {

namespace {

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const Vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

std::string AtLeastMessage(const char* field, float value, float least) {
    return fmt::format("{} must be a number of at least {} (it is {})", field, least, value);
}

std::string BetweenMessage(const char* field, float value, float lo, float hi) {
    return fmt::format("{} must be between {} and {} (it is {})", field, lo, hi, value);
}

std::string RangeMessage(const char* field, float lo, float hi) {
    return fmt::format("{}Max must not be below {}Min ({} < {})", field, field, hi, lo);
}

// A number of at least least that is not infinite (NaN fails both tests).
bool AtLeast(float value, float least) {
    return value >= least && value <= std::numeric_limits<float>::max();
}

bool Between(float value, float lo, float hi) {
    return value >= lo && value <= hi;
}

// Every rule of Check at once, with nothing put into words: spawning checks every burst, and only
// a recipe that fails here goes through the rules one by one to say which.
bool Sound(const ParticleRecipe& r) {
    bool sound = r.count >= 0 &&
                 static_cast<uint8_t>(r.space) <= static_cast<uint8_t>(ParticleSpace::Screen) &&
                 static_cast<uint8_t>(r.spread) <= static_cast<uint8_t>(ParticleSpread::Cone) &&
                 static_cast<uint8_t>(r.shape) <= static_cast<uint8_t>(ParticleShape::Coin) &&
                 static_cast<uint8_t>(r.blend) <= static_cast<uint8_t>(ParticleBlend::Additive) &&
                 Finite(r.direction) && Finite(r.gravity) && Finite(r.colorStart) && Finite(r.colorEnd) &&
                 r.paletteSize >= 0 && r.paletteSize <= ParticleRecipe::MAX_PALETTE;
    if (!sound) return false;
    if (r.spread == ParticleSpread::Cone && glm::dot(r.direction, r.direction) <= 1e-12f) return false;
    for (int i = 0; i < r.paletteSize; ++i)
        if (!Finite(r.palette[static_cast<size_t>(i)])) return false;
    return AtLeast(r.lifetimeMin, 0.0f) && r.lifetimeMin > 0.0f && std::isfinite(r.spinMin) &&
           std::isfinite(r.spinMax) && Between(r.coneAngle, 0.0f, 180.0f) && AtLeast(r.spawnRadius, 0.0f) &&
           AtLeast(r.speedMin, 0.0f) && AtLeast(r.speedMax, 0.0f) && r.speedMax >= r.speedMin &&
           AtLeast(r.drag, 0.0f) && r.spinMax >= r.spinMin && AtLeast(r.flutter, 0.0f) &&
           AtLeast(r.lifetimeMax, 0.0f) && r.lifetimeMax >= r.lifetimeMin && AtLeast(r.sizeStart, 0.0f) &&
           AtLeast(r.sizeEnd, 0.0f) && Between(r.sizeJitter, 0.0f, 1.0f) && Between(r.fadeFrom, 0.0f, 1.0f);
}

} // namespace

std::string ParticleRecipe::Check() const {
    if (Sound(*this)) return {};
    if (count < 0) return fmt::format("count must not be negative (it is {})", count);
    if (space != ParticleSpace::World && space != ParticleSpace::Screen) return "space is not a known space";
    if (spread != ParticleSpread::Sphere && spread != ParticleSpread::Cone)
        return "spread is not a known spread";
    if (static_cast<uint8_t>(shape) > static_cast<uint8_t>(ParticleShape::Coin))
        return "shape is not a known shape";
    if (blend != ParticleBlend::Alpha && blend != ParticleBlend::Additive)
        return "blend is not a known blend";
    if (!Finite(direction)) return "direction must be finite";
    if (spread == ParticleSpread::Cone && glm::dot(direction, direction) <= 1e-12f)
        return "direction must not be zero for a cone";
    if (!Finite(gravity)) return "gravity must be finite";
    if (!Finite(colorStart) || !Finite(colorEnd)) return "colorStart and colorEnd must be finite";
    if (paletteSize < 0 || paletteSize > MAX_PALETTE)
        return fmt::format("paletteSize must be between 0 and {} (it is {})", MAX_PALETTE, paletteSize);
    for (int i = 0; i < paletteSize; ++i)
        if (!Finite(palette[static_cast<size_t>(i)])) return fmt::format("palette[{}] must be finite", i);
    if (lifetimeMin <= 0.0f || !std::isfinite(lifetimeMin))
        return fmt::format("lifetimeMin must be above 0 (it is {})", lifetimeMin);
    if (!std::isfinite(spinMin) || !std::isfinite(spinMax)) return "spinMin and spinMax must be finite";
    enum class Kind { AtLeast, Between, Pair };
    struct Bound {
        Kind kind;
        const char* field;
        float a, b, c; // AtLeast: value, least; Between: value, lo, hi; Pair: min, max
    };
    const Bound bounds[] = {{Kind::Between, "coneAngle", coneAngle, 0.0f, 180.0f},
                            {Kind::AtLeast, "spawnRadius", spawnRadius, 0.0f, 0.0f},
                            {Kind::AtLeast, "speedMin", speedMin, 0.0f, 0.0f},
                            {Kind::AtLeast, "speedMax", speedMax, 0.0f, 0.0f},
                            {Kind::Pair, "speed", speedMin, speedMax, 0.0f},
                            {Kind::AtLeast, "drag", drag, 0.0f, 0.0f},
                            {Kind::Pair, "spin", spinMin, spinMax, 0.0f},
                            {Kind::AtLeast, "flutter", flutter, 0.0f, 0.0f},
                            {Kind::AtLeast, "lifetimeMax", lifetimeMax, 0.0f, 0.0f},
                            {Kind::Pair, "lifetime", lifetimeMin, lifetimeMax, 0.0f},
                            {Kind::AtLeast, "sizeStart", sizeStart, 0.0f, 0.0f},
                            {Kind::AtLeast, "sizeEnd", sizeEnd, 0.0f, 0.0f},
                            {Kind::Between, "sizeJitter", sizeJitter, 0.0f, 1.0f},
                            {Kind::Between, "fadeFrom", fadeFrom, 0.0f, 1.0f}};
    for (const Bound& bound : bounds) {
        switch (bound.kind) {
        case Kind::AtLeast:
            if (!(std::isfinite(bound.a) && bound.a >= bound.b))
                return AtLeastMessage(bound.field, bound.a, bound.b);
            break;
        case Kind::Between:
            if (!(std::isfinite(bound.a) && bound.a >= bound.b && bound.a <= bound.c))
                return BetweenMessage(bound.field, bound.a, bound.b, bound.c);
            break;
        case Kind::Pair:
            if (!(bound.b >= bound.a)) return RangeMessage(bound.field, bound.a, bound.b);
            break;
        }
    }
    return {};
}

} // namespace platform
