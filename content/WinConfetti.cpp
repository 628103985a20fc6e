/*
 * Spawns one screen confetti burst per entry of BURSTS each time the component is enabled.
 */
#include "content/WinConfetti.h"

#include "platform/particles/ParticleRecipes.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/World.h"

namespace content {

namespace {

// Where the bursts start, as fractions of the screen (origin bottom-left).
constexpr platform::Vec2 BURSTS[] = {{0.15f, 0.05f}, {0.5f, 0.0f}, {0.85f, 0.05f}};

} // namespace

void WinConfetti::OnEnable() {
    platform::World& world = GetWorld();
    const platform::Vec2 screen = world.Input().screenSize;
    // Written as a negation so that a NaN size is turned away along with zero and negative ones.
    if (!(screen.x > 0.0f && screen.y > 0.0f)) return;
    const platform::ParticleRecipe confetti = platform::ParticleRecipes::ScreenConfetti();
    // On a 1080 by 1920 screen the bursts start at (162, 96), (540, 0) and (918, 96).
    for (platform::Vec2 at : BURSTS)
        world.Particles().Spawn(confetti, {screen.x * at.x, screen.y * at.y, 0.0f});
}

} // namespace content
