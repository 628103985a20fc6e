#pragma once
#include "platform/particles/ParticleRecipe.h"

#include <optional>
#include <string_view>

namespace platform {

// Ready-made bursts, as plain recipes: the caller takes one, sets the colours it wants (those that
// take a colour have it as a parameter) and anything else, and spawns it. World-space lengths are
// in metres for a scene the size of a person; the screen confetti is in canvas reference units.
class ParticleRecipes {
public:
    // Small bright stars that flash out and vanish (a pickup, a gate passed). Additive.
    static ParticleRecipe Sparkle(Vec4 color = {1.0f, 0.95f, 0.7f, 1.0f});
    // A soft cloud that swells, drifts up and fades (dust, flour, steam).
    static ParticleRecipe Puff(Vec4 color = {1.0f, 1.0f, 1.0f, 0.8f});
    // Small tumbling squares thrown up that fall back (a cake hit, a broken item).
    static ParticleRecipe Crumbs(Vec4 color = {0.85f, 0.6f, 0.35f, 1.0f});
    // Flipping gold coins thrown up (money gained).
    static ParticleRecipe Coins(Vec4 color = {1.0f, 0.8f, 0.2f, 1.0f});
    // Paper in five colours, shot up and fluttering down (a level won in the scene).
    static ParticleRecipe Confetti();
    // The same in a screen's plane, shot up from where it is spawned (over the win screen).
    static ParticleRecipe ScreenConfetti();
    // A quick ring of glowing dots flying out (a hit, a pop). Additive.
    static ParticleRecipe Burst(Vec4 color = {1.0f, 0.7f, 0.3f, 1.0f});

    // The recipe of a name above in lower case ("sparkle", "puff", "crumbs", "coins", "confetti",
    // "screen-confetti", "burst"), with its default colours; nothing for another name.
    static std::optional<ParticleRecipe> Find(std::string_view name);
};

} // namespace platform
