/*
 * Builds ready-made particle recipes by starting from the defaults of ParticleRecipe and
 * overwriting what each effect needs; fields left alone keep those defaults, such as world space,
 * spherical spread and an upward direction. The two confetti recipes share a paper base and add
 * their own scale and timing. Find maps a name to one of these makers and returns a fresh recipe
 * that the caller may change.
 */
#include "platform/particles/ParticleRecipes.h"

#include <array>
#include <utility>

namespace platform {

ParticleRecipe ParticleRecipes::Sparkle(Vec4 color) {
    ParticleRecipe r;
    r.name = "sparkle";
    r.count = 14;
    r.spawnRadius = 0.15f;
    r.speedMin = 1.2f;
    r.speedMax = 2.6f;
    r.gravity = {0.0f, -1.5f, 0.0f};
    // At 2.5 per second the speed falls by a factor e every 0.4 seconds, so the stars slow down
    // markedly within their life.
    r.drag = 2.5f;
    r.spinMin = -180.0f;
    r.spinMax = 180.0f;
    r.lifetimeMin = 0.35f;
    r.lifetimeMax = 0.6f;
    r.sizeStart = 0.22f;
    r.sizeEnd = 0.0f;
    // Up to half is taken off per star, so starting widths run from 0.11 to 0.22.
    r.sizeJitter = 0.5f;
    r.colorStart = color;
    // The end keeps the same colour with zero alpha, so the stars fade without shifting in hue.
    r.colorEnd = {color.r, color.g, color.b, 0.0f};
    r.fadeFrom = 0.5f;
    r.shape = ParticleShape::Star;
    r.blend = ParticleBlend::Additive;
    return r;
}

ParticleRecipe ParticleRecipes::Puff(Vec4 color) {
    ParticleRecipe r;
    r.name = "puff";
    r.count = 10;
    r.spawnRadius = 0.2f;
    r.speedMin = 0.6f;
    r.speedMax = 1.4f;
    // A positive y pulls upwards, which makes the cloud rise.
    r.gravity = {0.0f, 0.6f, 0.0f};
    r.drag = 3.0f;
    r.lifetimeMin = 0.5f;
    r.lifetimeMax = 0.8f;
    r.sizeStart = 0.35f;
    r.sizeEnd = 0.8f;
    r.sizeJitter = 0.3f;
    r.colorStart = color;
    r.colorEnd = {color.r, color.g, color.b, 0.0f};
    // With fadeFrom left at 0, the alpha falls from the moment of birth, while the puff is still
    // growing.
    r.shape = ParticleShape::Soft;
    return r;
}

ParticleRecipe ParticleRecipes::Crumbs(Vec4 color) {
    ParticleRecipe r;
    r.name = "crumbs";
    r.count = 14;
    r.spread = ParticleSpread::Cone;
    r.coneAngle = 60.0f;
    r.spawnRadius = 0.1f;
    r.speedMin = 2.0f;
    r.speedMax = 4.0f;
    r.gravity = {0.0f, -12.0f, 0.0f};
    r.spinMin = -540.0f;
    r.spinMax = 540.0f;
    r.lifetimeMin = 0.6f;
    r.lifetimeMax = 0.9f;
    r.sizeStart = 0.1f;
    r.sizeEnd = 0.07f;
    r.sizeJitter = 0.4f;
    r.colorStart = color;
    // The crumbs darken by a fifth as they fade: a red of 0.85 heads for 0.68.
    r.colorEnd = {color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, 0.0f};
    r.fadeFrom = 0.6f;
    r.shape = ParticleShape::Square;
    return r;
}

ParticleRecipe ParticleRecipes::Coins(Vec4 color) {
    ParticleRecipe r;
    r.name = "coins";
    r.count = 8;
    r.spread = ParticleSpread::Cone;
    r.coneAngle = 35.0f;
    r.spawnRadius = 0.1f;
    r.speedMin = 4.0f;
    r.speedMax = 6.0f;
    r.gravity = {0.0f, -14.0f, 0.0f};
    r.flutter = 2.0f;
    r.lifetimeMin = 0.7f;
    r.lifetimeMax = 1.0f;
    r.sizeStart = 0.28f;
    r.sizeEnd = 0.24f;
    r.colorStart = color;
    r.colorEnd = {color.r, color.g, color.b, 0.0f};
    r.fadeFrom = 0.75f;
    r.shape = ParticleShape::Coin;
    return r;
}

namespace {

// Sets the look only. Each caller still has to choose name, count, cone, speeds, lifetimes and
// sizes for its own space, or the defaults stay.
ParticleRecipe Paper() {
    ParticleRecipe r;
    r.spread = ParticleSpread::Cone;
    r.spinMin = -360.0f;
    r.spinMax = 360.0f;
    r.flutter = 2.5f;
    r.sizeJitter = 0.3f;
    // White, because a particle's colour is multiplied by its palette entry and so shows that
    // entry unchanged.
    r.colorStart = Vec4(1.0f);
    r.colorEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    r.fadeFrom = 0.75f;
    r.palette = {Vec4(0.95f, 0.3f, 0.45f, 1.0f), Vec4(1.0f, 0.8f, 0.2f, 1.0f), Vec4(0.3f, 0.75f, 1.0f, 1.0f),
                 Vec4(0.45f, 0.9f, 0.45f, 1.0f), Vec4(0.75f, 0.45f, 1.0f, 1.0f)};
    // Must match the number of colours listed above; the array has room for a sixth that is not
    // filled here.
    r.paletteSize = 5;
    r.shape = ParticleShape::Square;
    return r;
}

} // namespace

ParticleRecipe ParticleRecipes::Confetti() {
    ParticleRecipe r = Paper();
    r.name = "confetti";
    r.count = 60;
    r.coneAngle = 40.0f;
    r.spawnRadius = 0.2f;
    r.speedMin = 6.0f;
    r.speedMax = 10.0f;
    r.gravity = {0.0f, -6.0f, 0.0f};
    // Drag against gravity settles the fall at about 6 / 1.5 = 4 units per second, so the paper
    // drifts down instead of speeding up.
    r.drag = 1.5f;
    r.lifetimeMin = 1.6f;
    r.lifetimeMax = 2.4f;
    r.sizeStart = r.sizeEnd = 0.16f;
    return r;
}

ParticleRecipe ParticleRecipes::ScreenConfetti() {
    ParticleRecipe r = Paper();
    r.name = "screen-confetti";
    r.space = ParticleSpace::Screen;
    r.count = 90;
    r.coneAngle = 30.0f;
    // Lengths here are canvas reference units: at a scale factor of 0.5 this radius becomes 20
    // pixels, and speeds, gravity and sizes shrink alike.
    r.spawnRadius = 40.0f;
    r.speedMin = 1600.0f;
    r.speedMax = 2600.0f;
    r.gravity = {0.0f, -1800.0f, 0.0f};
    r.drag = 1.2f;
    r.lifetimeMin = 2.0f;
    r.lifetimeMax = 2.8f;
    r.sizeStart = r.sizeEnd = 30.0f;
    return r;
}

ParticleRecipe ParticleRecipes::Burst(Vec4 color) {
    ParticleRecipe r;
    r.name = "burst";
    r.count = 24;
    r.speedMin = 3.0f;
    r.speedMax = 5.0f;
    r.gravity = Vec3(0.0f);
    // Without gravity, drag alone bounds the reach: a dot at speed 5 travels less than 5 / 4 =
    // 1.25 units from its start.
    r.drag = 4.0f;
    r.lifetimeMin = 0.3f;
    r.lifetimeMax = 0.5f;
    r.sizeStart = 0.16f;
    r.sizeEnd = 0.03f;
    r.colorStart = color;
    r.colorEnd = {color.r, color.g, color.b, 0.0f};
    r.fadeFrom = 0.3f;
    r.shape = ParticleShape::Disc;
    r.blend = ParticleBlend::Additive;
    return r;
}

std::optional<ParticleRecipe> ParticleRecipes::Find(std::string_view name) {
    using Maker = ParticleRecipe (*)();
    // Makers with a colour parameter need a lambda, since a function pointer does not carry
    // default arguments. Keep the size equal to the entries: a larger one would leave an empty
    // name with a null maker.
    static constexpr std::array<std::pair<std::string_view, Maker>, 7> NAMED{{
        {"sparkle", [] { return Sparkle(); }},
        {"puff", [] { return Puff(); }},
        {"crumbs", [] { return Crumbs(); }},
        {"coins", [] { return Coins(); }},
        {"confetti", Confetti},
        {"screen-confetti", ScreenConfetti},
        {"burst", [] { return Burst(); }},
    }};
    // The match is exact, so "Sparkle" finds nothing, and a recipe is built only for the name that
    // matches.
    for (const auto& [known, make] : NAMED)
        if (known == name) return make();
    return std::nullopt;
}

} // namespace platform
