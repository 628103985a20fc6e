/*
 * Decides whether a particle recipe can be spawned and, if not, says which field is at fault.
 * Check runs its rules as one short-circuiting chain: small tests give a bool, and a message is
 * formatted only for the rule that fails. Later rules lean on earlier ones, so their order is part
 * of the logic. ParticleSystem logs the returned text as a warning and spawns nothing.
 */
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

// The field is the stem the two names share: "speed" with lo 3.5 and hi 2.5 gives "speedMax must
// not be below speedMin (2.5 < 3.5)".
std::string RangeMessage(const char* field, float lo, float hi) {
    return fmt::format("{}Max must not be below {}Min ({} < {})", field, field, hi, lo);
}

// A number of at least least that is not infinite (NaN fails both tests).
bool AtLeast(float value, float least) {
    return value >= least && value <= std::numeric_limits<float>::max();
}

// Both ends count as inside, and NaN fails because every comparison with it is false.
bool Between(float value, float lo, float hi) {
    return value >= lo && value <= hi;
}

// The first colour of the palette that is not finite; paletteSize when all are.
int FirstUnfinitePaint(const ParticleRecipe& r) {
    int i = 0;
    // The bound is tested before the element is read, so an empty palette returns 0, which equals
    // its size and passes. The bound is paletteSize alone, so the caller must already know that it
    // fits the array.
    while (i < r.paletteSize && Finite(r.palette[static_cast<size_t>(i)]))
        ++i;
    return i;
}

} // namespace

// The direction is found finite before its squared length is compared with 1e-12, a test that
// applies only to cones; a sphere may have a zero direction. The shape rule takes Coin as the last
// enumerator, so a shape added after Coin is refused until that bound moves.
std::string ParticleRecipe::Check() const {
    // Every burst is checked as it is spawned, so a rule puts its fault into words only when it is
    // broken, and the rules are inlined: a sound recipe costs its comparisons alone (without the
    // inlining, four times as much). The first rule broken is the one named.
    std::string fault;
    // Here words is a callable, run only on failure. Handing kept back lets the && chain stop at
    // the first broken rule, so fault is written once at most.
    auto rule = [&fault](bool kept, auto words) __attribute__((always_inline)) {
        if (!kept) [[unlikely]]
            fault = words();
        return kept;
    };
    auto atLeast = [&rule](const char* field, float value, float least) __attribute__((always_inline)) {
        return rule(AtLeast(value, least), [=] { return AtLeastMessage(field, value, least); });
    };
    auto between = [&rule](const char* field, float value, float lo, float hi)
        __attribute__((always_inline)) {
        return rule(Between(value, lo, hi), [=] { return BetweenMessage(field, value, lo, hi); });
    };
    // Equal ends pass, which gives a fixed value: speedMin 3 with speedMax 3 is accepted.
    auto range = [&rule](const char* field, float lo, float hi) __attribute__((always_inline)) {
        return rule(hi >= lo, [=] { return RangeMessage(field, lo, hi); });
    };
    // Wraps a fixed text as a callable, so that its string too is built only when the rule fails.
    // Only the pointer is captured, which suits the string literals passed here.
    auto says = [](const char* words) { return [words] { return std::string(words); }; };
    // This rule must stay ahead of the palette scan in the chain. With a paletteSize of 7, the
    // scan could read past the six colours; with -1 it would return 0 and name a palette entry
    // instead of the bad size.
    const bool paletteSized = paletteSize >= 0 && paletteSize <= MAX_PALETTE;
    (void)(rule(count >= 0, [this] { return fmt::format("count must not be negative (it is {})", count); }) &&
           rule(space == ParticleSpace::World || space == ParticleSpace::Screen,
                says("space is not a known space")) &&
           rule(spread == ParticleSpread::Sphere || spread == ParticleSpread::Cone,
                says("spread is not a known spread")) &&
           rule(static_cast<uint8_t>(shape) <= static_cast<uint8_t>(ParticleShape::Coin),
                says("shape is not a known shape")) &&
           rule(blend == ParticleBlend::Alpha || blend == ParticleBlend::Additive,
                says("blend is not a known blend")) &&
           rule(Finite(direction), says("direction must be finite")) &&
           rule(spread != ParticleSpread::Cone || glm::dot(direction, direction) > 1e-12f,
                says("direction must not be zero for a cone")) &&
           rule(Finite(gravity), says("gravity must be finite")) &&
           rule(Finite(colorStart) && Finite(colorEnd), says("colorStart and colorEnd must be finite")) &&
           rule(paletteSized,
                [this] {
                    return fmt::format("paletteSize must be between 0 and {} (it is {})", MAX_PALETTE,
                                       paletteSize);
                }) &&
           rule(FirstUnfinitePaint(*this) == paletteSize,
                [this] { return fmt::format("palette[{}] must be finite", FirstUnfinitePaint(*this)); }) &&
           rule(AtLeast(lifetimeMin, 0.0f) && lifetimeMin > 0.0f,
                [this] { return fmt::format("lifetimeMin must be above 0 (it is {})", lifetimeMin); }) &&
           rule(std::isfinite(spinMin) && std::isfinite(spinMax),
                says("spinMin and spinMax must be finite")) &&
           between("coneAngle", coneAngle, 0.0f, 180.0f) && atLeast("spawnRadius", spawnRadius, 0.0f) &&
           atLeast("speedMin", speedMin, 0.0f) && atLeast("speedMax", speedMax, 0.0f) &&
           range("speed", speedMin, speedMax) && atLeast("drag", drag, 0.0f) &&
           range("spin", spinMin, spinMax) && atLeast("flutter", flutter, 0.0f) &&
           atLeast("lifetimeMax", lifetimeMax, 0.0f) && range("lifetime", lifetimeMin, lifetimeMax) &&
           atLeast("sizeStart", sizeStart, 0.0f) && atLeast("sizeEnd", sizeEnd, 0.0f) &&
           between("sizeJitter", sizeJitter, 0.0f, 1.0f) && between("fadeFrom", fadeFrom, 0.0f, 1.0f));
    // Still empty when every rule held, which callers read as a sound recipe.
    return fault;
}

} // namespace platform
