#include "render/model/FigureMeshes.h"

#include "render/model/MeshBuilder.h"

namespace render::meshes {

using platform::Vec3;
using B = MeshBuilder;

namespace {

const Vec3 EYE{0.12f, 0.1f, 0.14f};

// A limb from its top joint downward, swung about x by `swing` degrees.
void Limb(B& b, Vec3 joint, float swing, float radius, float length) {
    b.Push(B::Translate(joint) * B::RotateX(swing));
    b.Sphere(Vec3(0.0f), Vec3(radius), 10, 6);
    b.Cylinder({0.0f, -length, 0.0f}, radius, length, 10);
    b.Sphere({0.0f, -length, 0.0f}, Vec3(radius * 1.1f), 10, 6);
    b.Pop();
}

void Eyes(B& b, float y, float z, float spread, float size) {
    b.Fixed(EYE);
    b.Sphere({-spread, y, z}, Vec3(size, size * 1.4f, size * 0.6f), 8, 6);
    b.Sphere({spread, y, z}, Vec3(size, size * 1.4f, size * 0.6f), 8, 6);
    b.Tint(Vec3(1.0f));
}

} // namespace

MeshData Character() {
    B b;
    // Body (part 0): legs mid-stride, arms swinging the other way, a round head. The runner faces +z.
    b.Part(0);
    // Leg lengths put both feet on the ground at their angles.
    Limb(b, {-0.13f, 0.82f, 0.0f}, -22.0f, 0.1f, 0.766f);
    Limb(b, {0.13f, 0.82f, 0.0f}, 18.0f, 0.1f, 0.746f);
    Limb(b, {-0.33f, 1.3f, 0.0f}, 30.0f, 0.075f, 0.5f);
    Limb(b, {0.33f, 1.3f, 0.0f}, -34.0f, 0.075f, 0.5f);
    b.Sphere({0.0f, 1.58f, 0.0f}, {0.2f, 0.22f, 0.2f}, 18, 12);
    Eyes(b, 1.62f, 0.17f, 0.07f, 0.03f);
    // Shirt (part 1): the torso, the part the shop dresses.
    b.Part(1);
    b.Lathe({{0.0f, 0.76f},
             {0.2f, 0.76f},
             {0.24f, 0.82f},
             {0.25f, 1.05f},
             {0.3f, 1.28f},
             {0.22f, 1.38f},
             {0.08f, 1.42f},
             {0.0f, 1.42f}},
            18);
    return b.Finish();
}

MeshData Person() {
    B b;
    b.Part(0);
    b.Lathe({{0.0f, 0.0f},
             {0.24f, 0.0f},
             {0.26f, 0.08f},
             {0.24f, 0.6f},
             {0.28f, 1.0f},
             {0.22f, 1.2f},
             {0.08f, 1.26f},
             {0.0f, 1.26f}},
            16);
    Limb(b, {-0.3f, 1.12f, 0.0f}, 8.0f, 0.07f, 0.45f);
    Limb(b, {0.3f, 1.12f, 0.0f}, -8.0f, 0.07f, 0.45f);
    b.Part(1);
    b.Sphere({0.0f, 1.42f, 0.0f}, {0.18f, 0.19f, 0.18f}, 16, 10);
    Eyes(b, 1.45f, 0.16f, 0.06f, 0.025f);
    return b.Finish();
}

MeshData Hand() {
    B b;
    // An open glove, palm toward -z, fingers up; the cuff (part 1) at the wrist.
    b.Part(1);
    b.Torus({0.0f, 0.12f, 0.0f}, 0.3f, 0.12f, 20, 8);
    b.Cylinder(Vec3(0.0f), 0.32f, 0.24f, 20);
    b.Part(0);
    b.Sphere({0.0f, 0.7f, 0.0f}, {0.42f, 0.45f, 0.2f}, 18, 12);
    const float fingerX[4] = {-0.3f, -0.1f, 0.1f, 0.3f};
    const float fingerLength[4] = {0.42f, 0.52f, 0.55f, 0.48f};
    const float fingerTilt[4] = {12.0f, 4.0f, -3.0f, -10.0f};
    for (int i = 0; i < 4; ++i) {
        b.Push(B::Translate({fingerX[i], 0.95f, 0.0f}) * B::RotateZ(fingerTilt[i]));
        b.Cylinder(Vec3(0.0f), 0.1f, fingerLength[i], 12);
        b.Sphere({0.0f, fingerLength[i], 0.0f}, Vec3(0.1f), 12, 8);
        b.Pop();
    }
    b.Push(B::Translate({-0.38f, 0.6f, 0.0f}) * B::RotateZ(55.0f));
    b.Cylinder(Vec3(0.0f), 0.11f, 0.38f, 12);
    b.Sphere({0.0f, 0.38f, 0.0f}, Vec3(0.11f), 12, 8);
    b.Pop();
    return b.Finish();
}

} // namespace render::meshes
