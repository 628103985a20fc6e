/*
 * Models the ingredients, cakes and toppings, mostly as profiles of radius and height turned
 * around the y axis by Lathe. The helpers at the top add beads and frosting to a builder owned by
 * the caller, using whatever part and tint are set at that moment. Each public function starts its
 * own builder, selects parts as it goes and returns the finished mesh. Neighbouring pieces often
 * overlap slightly, which hides the seams, so heights and radii should be changed together.
 */
#include "render/model/FoodMeshes.h"

#include "platform/core/Math.h"
#include "render/model/MeshBuilder.h"

#include <cmath>
#include <vector>

namespace render::meshes {

using platform::Vec2;
using platform::Vec3;
using platform::math::PI;
using B = MeshBuilder;

namespace {

// A soft rim of small beads around a cake's top edge.
void Beads(B& b, float radius, float y, float bead, int count) {
    for (int i = 0; i < count; ++i) {
        // Dividing by count rather than count - 1 keeps the last bead from landing on the first.
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(count);
        b.Sphere({radius * std::cos(a), y, radius * std::sin(a)}, Vec3(bead), 8, 5);
    }
}

// A square cake's edge of beads.
void SquareBeads(B& b, float half, float y, float bead, int perSide) {
    for (int i = 0; i < perSide; ++i) {
        // Beads sit in the middle of equal slots, so no two sides put one on the same corner. With
        // half 0.34 and five per side, t runs from -0.272 to 0.272 in steps of 0.136.
        const float t = -half + 2.0f * half * (static_cast<float>(i) + 0.5f) / static_cast<float>(perSide);
        b.Sphere({t, y, -half}, Vec3(bead), 8, 5);
        b.Sphere({t, y, half}, Vec3(bead), 8, 5);
        b.Sphere({-half, y, t}, Vec3(bead), 8, 5);
        b.Sphere({half, y, t}, Vec3(bead), 8, 5);
    }
}

// A frosting cap over a round tier, with a rounded edge that drops a little over the side.
void FrostingCap(B& b, float radius, float y) {
    // For radius 0.38 and y 0.34 the cap spans 0.29 to 0.4 and bulges to 0.405, so it encloses the
    // tier's top edge.
    b.Lathe({{0.0f, y + 0.06f},
             {radius * 0.9f, y + 0.06f},
             {radius + 0.02f, y + 0.03f},
             {radius + 0.025f, y - 0.04f},
             {radius, y - 0.05f},
             {radius, y - 0.05f},
             {0.0f, y - 0.05f}},
            28);
}

} // namespace

MeshData ItemStart() {
    B b;
    // An egg resting in a little cup.
    b.Part(1);
    b.Lathe({{0.0f, 0.0f},
             {0.16f, 0.0f},
             {0.16f, 0.0f},
             {0.2f, 0.06f},
             {0.27f, 0.26f},
             {0.27f, 0.26f},
             {0.23f, 0.26f},
             {0.23f, 0.26f},
             {0.0f, 0.12f}},
            22);
    b.Part(0);
    std::vector<Vec2> egg;
    // t sweeps half a turn, so the radius starts and ends at about 0 and closes the shell. The
    // taper grows with height, which puts the widest ring below the middle: halfway up, h = 0.31
    // and r = 0.25 * 0.91 = 0.2275.
    for (int i = 0; i <= 12; ++i) {
        const float t = PI * static_cast<float>(i) / 12.0f;
        const float h = 0.62f * (1.0f - std::cos(t)) * 0.5f;
        const float r = 0.25f * std::sin(t) * (1.0f - 0.18f * (h / 0.62f));
        // The egg starts at 0.1, just under the cup's inner floor at 0.12, so it looks seated
        // rather than floating.
        egg.push_back({r, 0.1f + h});
    }
    b.Lathe(egg, 20);
    return b.Finish();
}

MeshData ItemFlour() {
    B b;
    // A plump sack tied at the neck, its top flared.
    b.Part(0);
    b.Lathe({{0.0f, 0.0f},
             {0.26f, 0.0f},
             {0.33f, 0.06f},
             {0.35f, 0.25f},
             {0.3f, 0.5f},
             {0.14f, 0.62f},
             {0.1f, 0.64f},
             {0.1f, 0.64f},
             {0.2f, 0.8f},
             {0.16f, 0.8f},
             {0.0f, 0.7f}},
            18);
    b.Tint(Vec3(0.55f, 0.7f, 1.0f));
    b.Push(B::Translate({0.0f, 0.22f, -0.33f}));
    b.Box(Vec3(0.0f), {0.3f, 0.16f, 0.04f});
    b.Pop();
    b.Part(1);
    // Clears the label's blue before the tie is added.
    b.Tint(Vec3(1.0f));
    // The ring's inner radius is 0.08, less than the neck's 0.1, so it bites into the sack without
    // a gap.
    b.Torus({0.0f, 0.64f, 0.0f}, 0.11f, 0.03f, 14, 6);
    return b.Finish();
}

MeshData ItemDough() {
    B b;
    b.Part(1);
    b.Cylinder(Vec3(0.0f), 0.4f, 0.06f, 24);
    b.Part(0);
    b.Lathe({{0.0f, 0.06f},
             {0.25f, 0.06f},
             {0.34f, 0.12f},
             {0.36f, 0.22f},
             {0.31f, 0.36f},
             {0.18f, 0.44f},
             {0.0f, 0.46f}},
            22);
    return b.Finish();
}

MeshData CakeRound() {
    B b;
    b.Part(0);
    b.Cylinder(Vec3(0.0f), 0.38f, 0.34f, 28);
    b.Part(1);
    FrostingCap(b, 0.38f, 0.34f);
    Beads(b, 0.36f, 0.4f, 0.045f, 16);
    return b.Finish();
}

MeshData CakeSquare() {
    B b;
    b.Part(0);
    b.Box({0.0f, 0.17f, 0.0f}, {0.72f, 0.34f, 0.72f});
    b.Part(1);
    // Slightly wider than the cake, so it shows as a band 0.0075 proud of each side.
    b.Box({0.0f, 0.17f, 0.0f}, {0.735f, 0.05f, 0.735f}); // the filling between two layers
    b.Box({0.0f, 0.365f, 0.0f}, {0.75f, 0.07f, 0.75f});
    SquareBeads(b, 0.34f, 0.41f, 0.04f, 5);
    return b.Finish();
}

MeshData KingCake() {
    B b;
    b.Part(0);
    b.Cylinder(Vec3(0.0f), 0.4f, 0.34f, 28);
    // The upper tier starts at 0.39, just inside the lower cap's top at 0.4, and ends at 0.67,
    // where its own cap is placed.
    b.Cylinder({0.0f, 0.39f, 0.0f}, 0.27f, 0.28f, 24);
    b.Part(1);
    FrostingCap(b, 0.4f, 0.34f);
    FrostingCap(b, 0.27f, 0.67f);
    Beads(b, 0.38f, 0.4f, 0.04f, 18);
    // Crown (part 2): a band with spikes and a jewel ball on each.
    b.Part(2);
    b.Lathe({{0.15f, 0.72f}, {0.17f, 0.72f}, {0.17f, 0.72f}, {0.17f, 0.84f}, {0.15f, 0.84f}}, 20);
    for (int i = 0; i < 5; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / 5.0f;
        // Radius 0.16 is the middle of the band's wall, which runs from 0.15 to 0.17.
        const Vec3 base(0.16f * std::cos(a), 0.84f, 0.16f * std::sin(a));
        b.Cone(base, 0.05f, 0.14f, 8);
        // The cone's tip is 0.14 above the base, so a ball of radius 0.03 centred at 0.15 covers
        // it.
        b.Sphere(base + Vec3(0.0f, 0.15f, 0.0f), Vec3(0.03f), 8, 5);
    }
    return b.Finish();
}

MeshData ToppingCream() {
    B b;
    // A soft-serve swirl: rings getting smaller, twisted, to a tip.
    std::vector<Vec2> swirl;
    const int steps = 16;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        // Three full waves between 0 and 0.06 make the rings. Both terms of the radius shrink with
        // 1 - t: it is 0.26 at the bottom, 0.1 at half height and 0 at the tip.
        const float wave = 0.03f * std::cos(t * 3.0f * 2.0f * PI) + 0.03f;
        swirl.push_back({(0.2f * (1.0f - t) + wave * (1.0f - t)), 0.3f * t});
    }
    swirl.back().x = 0.0f;
    // A first point on the axis closes the underside.
    swirl.insert(swirl.begin(), Vec2(0.0f, 0.0f));
    b.Lathe(swirl, 7, 9.0f);
    return b.Finish();
}

MeshData ToppingCream2() {
    B b;
    // A ring of little piped stars with one in the middle.
    auto dollop = [&b](Vec3 at, float scale) {
        // Scaling is applied before the move, so a larger dollop grows in place instead of
        // shifting outward.
        b.Push(B::Translate(at) * B::Scale(Vec3(scale)));
        b.Lathe({{0.0f, 0.0f}, {0.08f, 0.0f}, {0.09f, 0.04f}, {0.06f, 0.1f}, {0.0f, 0.16f}}, 6, 14.0f);
        b.Pop();
    };
    for (int i = 0; i < 7; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / 7.0f;
        dollop({0.24f * std::cos(a), 0.0f, 0.24f * std::sin(a)}, 1.0f);
    }
    // At scale 1.4 its radius is 0.126, which stays clear of the ring's inner reach of 0.24 - 0.09
    // = 0.15.
    dollop(Vec3(0.0f), 1.4f);
    return b.Finish();
}

MeshData ToppingCherry() {
    B b;
    b.Part(0);
    b.Sphere({0.0f, 0.1f, 0.0f}, {0.1f, 0.095f, 0.1f}, 14, 10);
    b.Fixed(Vec3(1.0f));
    b.Sphere({-0.035f, 0.15f, -0.06f}, Vec3(0.022f), 6, 4); // the shine
    b.Part(1);
    // Ends the fixed white of the shine, so the stem can be tinted again.
    b.Tint(Vec3(1.0f));
    // The stem leans about its foot at 0.18, which lies inside the cherry (its top is at 0.195),
    // so no gap opens.
    b.Push(B::Translate({0.0f, 0.18f, 0.0f}) * B::RotateZ(-20.0f));
    b.Cylinder(Vec3(0.0f), 0.012f, 0.16f, 6);
    b.Pop();
    return b.Finish();
}

MeshData ToppingChocolate() {
    B b;
    // A glossy cap over a round cake's top with drips running down the side.
    b.Lathe(
        {{0.0f, 0.05f}, {0.38f, 0.05f}, {0.405f, 0.03f}, {0.405f, -0.02f}, {0.39f, -0.03f}, {0.0f, -0.03f}},
        28);
    const int drips = 11;
    for (int i = 0; i < drips; ++i) {
        const float a = 2.0f * PI * (static_cast<float>(i) + 0.3f) / static_cast<float>(drips);
        // The sine of the index varies the lengths between 0.06 and 0.12 without random numbers,
        // so every build gives the same mesh. The first drip is 0.06 long, the second about 0.105.
        const float length = 0.06f + 0.06f * std::fabs(std::sin(static_cast<float>(i) * 2.3f));
        const Vec3 at(0.395f * std::cos(a), -0.02f, 0.395f * std::sin(a));
        b.Cylinder(at - Vec3(0.0f, length, 0.0f), 0.028f, length, 8);
        // The ball is a little wider than the drip and rounds off its lower end.
        b.Sphere(at - Vec3(0.0f, length, 0.0f), Vec3(0.03f), 8, 5);
    }
    return b.Finish();
}

} // namespace render::meshes
