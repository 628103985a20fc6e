#pragma once
#include "platform/core/Math.h"
#include "render/model/MeshData.h"

#include <vector>

namespace render {

// Builds a mesh out of simple solids. Shapes go to the current part (material index) with the
// current colour, placed by the current transform. Triangles face outward by their normals, so the
// shader can tell front from back without culling.
class MeshBuilder {
public:
    static constexpr int MAX_PARTS = 4;

    MeshBuilder();

    // The material part of the shapes that follow.
    MeshBuilder& Part(int part);
    // A colour the material tints (white is the material's own colour).
    MeshBuilder& Tint(platform::Vec3 rgb);
    // A colour the material leaves alone.
    MeshBuilder& Fixed(platform::Vec3 rgb);

    // Transform of the shapes that follow, applied after the ones pushed before.
    void Push(const platform::Mat4& transform);
    void Pop();

    // Solids. Sizes are full extents; `segments` runs around the y axis.
    void Box(platform::Vec3 center, platform::Vec3 size);
    void Sphere(platform::Vec3 center, platform::Vec3 radii, int segments = 16, int rings = 10);
    void Cylinder(platform::Vec3 baseCenter, float radius, float height, int segments = 20);
    void Cone(platform::Vec3 baseCenter, float radius, float height, int segments = 20);
    // A ring about the y axis: major radius to the tube's centre, minor radius of the tube.
    void Torus(platform::Vec3 center, float majorRadius, float minorRadius, int segments = 20, int sides = 8);
    // Revolves a profile of (radius, height) points, bottom to top, about the y axis. A point given
    // twice makes a crease; a radius of 0 closes the end.
    void Lathe(const std::vector<platform::Vec2>& profile, int segments = 20, float twist = 0.0f);
    // A flat quad with its centre and two half-extent edges; faces along cross(u, v).
    void Quad(platform::Vec3 center, platform::Vec3 u, platform::Vec3 v);
    // A flat four-cornered piece given by its corners in order; faces along the corners' turn.
    void Quad4(platform::Vec3 p0, platform::Vec3 p1, platform::Vec3 p2, platform::Vec3 p3);

    MeshData Finish();

    // Transforms for Push.
    static platform::Mat4 Translate(platform::Vec3 offset);
    static platform::Mat4 Scale(platform::Vec3 factors);
    static platform::Mat4 RotateX(float degrees);
    static platform::Mat4 RotateY(float degrees);
    static platform::Mat4 RotateZ(float degrees);

private:
    uint32_t AddVertex(platform::Vec3 position, platform::Vec3 normal);
    // Keeps the triangle facing along its vertices' normals.
    void Triangle(uint32_t a, uint32_t b, uint32_t c);
    void QuadIndices(uint32_t a, uint32_t b, uint32_t c, uint32_t d);

    MeshData _data;
    std::vector<platform::Mat4> _stack;
    int _part = 0;
    platform::Vec4 _color{1.0f};
};

} // namespace render
