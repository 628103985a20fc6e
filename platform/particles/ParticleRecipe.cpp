#include "platform/particles/ParticleRecipe.h"

#include <cmath>
#include <fmt/format.h>

namespace platform {

namespace {

bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const Vec4& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

std::string AtLeast(const char* field, float value, float least) {
    if (std::isfinite(value) && value >= least) return {};
    return fmt::format("{} must be a number of at least {} (it is {})", field, least, value);
}

std::string Between(const char* field, float value, float lo, float hi) {
    if (std::isfinite(value) && value >= lo && value <= hi) return {};
    return fmt::format("{} must be between {} and {} (it is {})", field, lo, hi, value);
}

std::string Range(const char* field, float lo, float hi) {
    if (hi >= lo) return {};
    return fmt::format("{}Max must not be below {}Min ({} < {})", field, field, hi, lo);
}

} // namespace

std::string ParticleRecipe::Check() const {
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
    for (const std::string& problem :
         {Between("coneAngle", coneAngle, 0.0f, 180.0f), AtLeast("spawnRadius", spawnRadius, 0.0f),
          AtLeast("speedMin", speedMin, 0.0f), AtLeast("speedMax", speedMax, 0.0f),
          Range("speed", speedMin, speedMax), AtLeast("drag", drag, 0.0f), Range("spin", spinMin, spinMax),
          AtLeast("flutter", flutter, 0.0f), AtLeast("lifetimeMax", lifetimeMax, 0.0f),
          Range("lifetime", lifetimeMin, lifetimeMax), AtLeast("sizeStart", sizeStart, 0.0f),
          AtLeast("sizeEnd", sizeEnd, 0.0f), Between("sizeJitter", sizeJitter, 0.0f, 1.0f),
          Between("fadeFrom", fadeFrom, 0.0f, 1.0f)}) {
        if (!problem.empty()) return problem;
    }
    return {};
}

} // namespace platform
