/*
 * Each function fills its own MeshBuilder with a few primitives and returns the finished mesh, so
 * no state outlives a call.
 */
#include "render/model/BasicMeshes.h"

#include "render/model/MeshBuilder.h"

namespace render::meshes {

using platform::Vec3;
using B = MeshBuilder;

MeshData Cube() {
    B b;
    // The centre sits half the height up, so the cube spans y 0 to 1 and stands on its origin.
    b.Box({0.0f, 0.5f, 0.0f}, Vec3(1.0f));
    return b.Finish();
}

MeshData Sphere() {
    B b;
    b.Sphere({0.0f, 0.5f, 0.0f}, Vec3(0.5f), 20, 12);
    return b.Finish();
}

MeshData Cylinder() {
    B b;
    b.Cylinder(Vec3(0.0f), 0.5f, 1.0f, 24);
    return b.Finish();
}

MeshData Plane() {
    B b;
    b.Quad(Vec3(0.0f), {0.0f, 0.0f, 0.5f}, {0.5f, 0.0f, 0.0f});
    return b.Finish();
}

MeshData Quad() {
    B b;
    b.Quad({0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.5f, 0.0f, 0.0f});
    return b.Finish();
}

MeshData Coin() {
    B b;
    // Stands on its edge, its faces toward -z and +z; a raised rim and a boss in the middle.
    b.Push(B::Translate({0.0f, 0.3f, 0.0f}) * B::RotateX(90.0f));
    b.Tint(Vec3(0.92f));
    b.Lathe({{0.0f, -0.03f},
             {0.24f, -0.03f},
             {0.25f, -0.04f},
             {0.3f, -0.04f},
             {0.3f, -0.04f},
             {0.3f, 0.04f},
             {0.3f, 0.04f},
             {0.25f, 0.04f},
             {0.24f, 0.03f},
             {0.0f, 0.03f}},
            28);
    b.Tint(Vec3(1.0f));
    // The boss reaches 0.035 from the middle: above the face at 0.03, yet below the rim at 0.04.
    b.Cylinder({0.0f, -0.035f, 0.0f}, 0.14f, 0.07f, 20);
    b.Pop();
    return b.Finish();
}

} // namespace render::meshes
