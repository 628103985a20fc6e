#include "render/model/TrackMeshes.h"

#include "render/model/MeshBuilder.h"

#include <algorithm>

namespace render::meshes {

using platform::Vec3;
using B = MeshBuilder;

namespace {

// The four inner walls of a 1 x 1 hole from y = 0 down to `depth`, in bands that darken downward.
void HoleWalls(B& b, float depth, int bands) {
    for (int i = 0; i < bands; ++i) {
        const float shade = 1.0f - 0.8f * static_cast<float>(i) / static_cast<float>(bands);
        b.Tint(Vec3(shade));
        const float h = depth / static_cast<float>(bands);
        const float y = -h * (static_cast<float>(i) + 0.5f);
        const Vec3 across(0.5f, 0.0f, 0.0f), deep(0.0f, 0.0f, 0.5f), up(0.0f, h * 0.5f, 0.0f);
        b.Quad({0.0f, y, -0.5f}, across, up); // faces +z, into the hole
        b.Quad({0.0f, y, 0.5f}, up, across);
        b.Quad({-0.5f, y, 0.0f}, up, deep);
        b.Quad({0.5f, y, 0.0f}, deep, up);
    }
    b.Tint(Vec3(1.0f));
}

// A band of slanted stripes across one face of the unit block: `at` is the face's centre, `across`
// and `up` its half extents, `out` a small step off the face.
void StripeBand(B& b, Vec3 at, Vec3 across, Vec3 up, Vec3 out) {
    const int stripes = 4;
    const float slant = 0.35f;
    for (int i = -1; i <= stripes; ++i) {
        // The stripe runs from t0 to t1 along `across` at the bottom, `slant` further at the top,
        // clipped to the face.
        const float t0 = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(stripes);
        const float t1 = t0 + 1.0f / static_cast<float>(stripes);
        const float b0 = std::clamp(t0, -1.0f, 1.0f), b1 = std::clamp(t1, -1.0f, 1.0f);
        const float u0 = std::clamp(t0 + slant, -1.0f, 1.0f), u1 = std::clamp(t1 + slant, -1.0f, 1.0f);
        if (b1 <= b0 && u1 <= u0) continue;
        const Vec3 base = at + out;
        b.Quad4(base + across * b0 - up, base + across * b1 - up, base + across * u1 + up,
                base + across * u0 + up);
    }
}

} // namespace

MeshData Track() {
    B b;
    b.Part(0);
    b.Quad(Vec3(0.0f), {0.0f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.0f});
    b.Part(1);
    b.Quad({0.0f, -0.25f, -0.5f}, {0.0f, 0.25f, 0.0f}, {0.5f, 0.0f, 0.0f});
    b.Quad({0.0f, -0.25f, 0.5f}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.25f, 0.0f});
    b.Quad({-0.5f, -0.25f, 0.0f}, {0.0f, 0.0f, 0.5f}, {0.0f, 0.25f, 0.0f});
    b.Quad({0.5f, -0.25f, 0.0f}, {0.0f, 0.25f, 0.0f}, {0.0f, 0.0f, 0.5f});
    b.Quad({0.0f, -0.5f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.5f});
    return b.Finish();
}

MeshData Gate() {
    B b;
    // Two round posts and a rounded bar on top; the label canvas goes above the bar.
    b.Part(0);
    for (float x : {-1.45f, 1.45f}) {
        b.Cylinder({x, 0.0f, 0.0f}, 0.2f, 0.12f, 16);
        b.Cylinder({x, 0.0f, 0.0f}, 0.14f, 2.7f, 14);
        b.Sphere({x, 2.95f, 0.0f}, Vec3(0.2f), 14, 8);
    }
    b.Part(1);
    b.Box({0.0f, 2.65f, 0.0f}, {2.9f, 0.42f, 0.26f});
    b.Push(B::Translate({-1.45f, 2.65f, 0.0f}) * B::RotateZ(-90.0f));
    b.Cylinder(Vec3(0.0f), 0.21f, 2.9f, 16);
    b.Pop();
    return b.Finish();
}

MeshData ObstacleStatic() {
    B b;
    b.Part(0);
    b.Box({0.0f, 0.5f, 0.0f}, Vec3(1.0f));
    b.Part(1);
    const float off = 0.004f;
    StripeBand(b, {0.0f, 0.62f, -0.5f}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.17f, 0.0f}, {0.0f, 0.0f, -off});
    StripeBand(b, {0.0f, 0.62f, 0.5f}, {-0.5f, 0.0f, 0.0f}, {0.0f, 0.17f, 0.0f}, {0.0f, 0.0f, off});
    StripeBand(b, {-0.5f, 0.62f, 0.0f}, {0.0f, 0.0f, 0.5f}, {0.0f, 0.17f, 0.0f}, {-off, 0.0f, 0.0f});
    StripeBand(b, {0.5f, 0.62f, 0.0f}, {0.0f, 0.0f, -0.5f}, {0.0f, 0.17f, 0.0f}, {off, 0.0f, 0.0f});
    b.Tint(Vec3(0.85f));
    b.Box({0.0f, 0.03f, 0.0f}, {1.04f, 0.06f, 1.04f});
    return b.Finish();
}

MeshData ObstacleDynamic() {
    B b;
    // A post with a bar across it; a "spin" motion turns it about y.
    b.Part(0);
    b.Cylinder(Vec3(0.0f), 0.35f, 0.15f, 20);
    b.Cylinder(Vec3(0.0f), 0.13f, 0.85f, 14);
    b.Part(1);
    b.Push(B::Translate({-1.4f, 0.8f, 0.0f}) * B::RotateZ(-90.0f));
    b.Cylinder(Vec3(0.0f), 0.14f, 2.8f, 16);
    b.Pop();
    b.Sphere({-1.45f, 0.8f, 0.0f}, Vec3(0.22f), 12, 8);
    b.Sphere({1.45f, 0.8f, 0.0f}, Vec3(0.22f), 12, 8);
    b.Part(0);
    b.Sphere({0.0f, 0.8f, 0.0f}, Vec3(0.2f), 12, 8);
    return b.Finish();
}

MeshData Pit() {
    B b;
    b.Part(0);
    HoleWalls(b, 1.0f, 3);
    b.Part(1);
    b.Quad({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.0f});
    return b.Finish();
}

MeshData Abyss() {
    B b;
    HoleWalls(b, 4.0f, 6);
    b.Tint(Vec3(0.08f));
    b.Quad({0.0f, -4.0f, 0.0f}, {0.0f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.0f});
    return b.Finish();
}

MeshData FinishLine() {
    B b;
    const float cell = 0.5f;
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 12; ++col) {
            b.Part((row + col) % 2);
            const Vec3 c(-3.0f + cell * (static_cast<float>(col) + 0.5f), 0.01f,
                         -0.5f + cell * (static_cast<float>(row) + 0.5f));
            b.Quad(c, {0.0f, 0.0f, cell * 0.5f}, {cell * 0.5f, 0.0f, 0.0f});
        }
    }
    return b.Finish();
}

MeshData Elevator() {
    B b;
    // The platform (its underside at the origin) on a column that reaches far down.
    b.Part(0);
    b.Box({0.0f, 0.15f, 0.0f}, {3.0f, 0.3f, 3.0f});
    b.Part(1);
    b.Box({0.0f, 0.32f, -1.45f}, {3.0f, 0.06f, 0.1f});
    b.Box({0.0f, 0.32f, 1.45f}, {3.0f, 0.06f, 0.1f});
    b.Box({-1.45f, 0.32f, 0.0f}, {0.1f, 0.06f, 3.0f});
    b.Box({1.45f, 0.32f, 0.0f}, {0.1f, 0.06f, 3.0f});
    b.Cylinder({0.0f, -8.0f, 0.0f}, 0.7f, 8.0f, 20);
    return b.Finish();
}

MeshData BonusBoard() {
    B b;
    b.Part(0);
    b.Box({0.0f, 0.15f, 0.0f}, {6.0f, 0.3f, 2.0f});
    b.Part(1);
    b.Box({0.0f, 0.17f, -1.0f}, {6.08f, 0.34f, 0.08f});
    b.Box({0.0f, 0.17f, 1.0f}, {6.08f, 0.34f, 0.08f});
    b.Box({-3.0f, 0.17f, 0.0f}, {0.08f, 0.34f, 2.0f});
    b.Box({3.0f, 0.17f, 0.0f}, {0.08f, 0.34f, 2.0f});
    return b.Finish();
}

} // namespace render::meshes
