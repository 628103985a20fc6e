/*
 * Assembles café furniture from boxes and rings, one fresh MeshBuilder per call. Part, Tint and
 * Fixed set builder state that applies to the shapes added after them, so their order among the
 * shapes matters. Each Push is matched by a Pop before the next shape.
 */
#include "render/model/CafeMeshes.h"

#include "render/model/MeshBuilder.h"

namespace render::meshes {

using platform::Vec3;
using B = MeshBuilder;

MeshData Cafe() {
    B b;
    // A booth open toward -z: back and side walls, a striped awning, a counter across the front.
    b.Part(0);
    b.Box({0.0f, 1.3f, 1.4f}, {3.0f, 2.6f, 0.2f});
    b.Box({-1.4f, 1.3f, 0.3f}, {0.2f, 2.6f, 2.0f});
    b.Box({1.4f, 1.3f, 0.3f}, {0.2f, 2.6f, 2.0f});
    b.Box({0.0f, 0.45f, -0.6f}, {2.6f, 0.9f, 0.5f});
    b.Box({0.0f, 2.75f, 0.4f}, {3.1f, 0.3f, 2.2f});
    b.Part(1);
    const int stripes = 6;
    for (int i = 0; i < stripes; ++i) {
        if (i % 2 == 0)
            b.Tint(Vec3(1.0f));
        else
            b.Fixed(Vec3(0.98f, 0.97f, 0.94f));
        const float w = 3.2f / static_cast<float>(stripes);
        // Stripe centres run from -1.333 to 1.333 in steps of 0.533, so the six boxes meet edge to
        // edge across 3.2.
        const float x = -1.6f + w * (static_cast<float>(i) + 0.5f);
        b.Push(B::Translate({x, 2.6f, -0.85f}) * B::RotateX(-28.0f));
        b.Box({0.0f, 0.0f, 0.0f}, {w, 0.06f, 1.0f});
        b.Pop();
    }
    // The last stripe (i = 5) leaves a fixed colour set; without this the counter top would take
    // it.
    b.Tint(Vec3(1.0f));
    b.Part(2);
    b.Box({0.0f, 0.93f, -0.6f}, {2.75f, 0.07f, 0.62f});
    return b.Finish();
}

MeshData Counter() {
    B b;
    b.Part(0);
    b.Tint(Vec3(0.82f));
    b.Box({0.0f, 0.05f, 0.0f}, {1.9f, 0.1f, 0.9f});
    b.Tint(Vec3(1.0f));
    // Spans y 0.1 to 0.86, flush with the plinth below and the slab above.
    b.Box({0.0f, 0.48f, 0.0f}, {2.0f, 0.76f, 1.0f});
    b.Part(1);
    b.Box({0.0f, 0.92f, 0.0f}, {2.1f, 0.12f, 1.1f});
    return b.Finish();
}

MeshData Tray() {
    B b;
    b.Part(0);
    b.Box({0.0f, 0.02f, 0.0f}, {1.2f, 0.04f, 0.8f});
    b.Box({0.0f, 0.06f, -0.39f}, {1.2f, 0.08f, 0.03f});
    b.Box({0.0f, 0.06f, 0.39f}, {1.2f, 0.08f, 0.03f});
    b.Box({-0.59f, 0.06f, 0.0f}, {0.03f, 0.08f, 0.8f});
    b.Box({0.59f, 0.06f, 0.0f}, {0.03f, 0.08f, 0.8f});
    b.Part(1);
    for (float x : {-0.66f, 0.66f}) {
        b.Push(B::Translate({x, 0.1f, 0.0f}) * B::RotateZ(90.0f) * B::Scale({1.0f, 1.0f, 1.6f}));
        b.Torus(Vec3(0.0f), 0.07f, 0.02f, 12, 6);
        b.Pop();
    }
    return b.Finish();
}

} // namespace render::meshes
