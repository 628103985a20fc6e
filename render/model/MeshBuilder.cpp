/*
 * Turns simple solids into vertices and triangle indices that pile up in one MeshData until Finish
 * hands it over. Shape methods compute positions and normals in local space and pass them to
 * AddVertex, which applies the top of the transform stack and stamps the current colour and part.
 * The returned indices go through Triangle, which settles the winding from the normals, so shapes
 * need only name corners in perimeter order. Part, colour and transform stay in force until
 * changed, so set them before the shape they are meant for.
 */
#include "render/model/MeshBuilder.h"

#include "platform/core/Assert.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

using platform::Mat4;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
using platform::math::PI;

// The identity at the bottom gives AddVertex a transform before any Push; Pop asserts that it is
// never removed.
MeshBuilder::MeshBuilder() : _stack{Mat4(1.0f)} {}

MeshBuilder& MeshBuilder::Part(int part) {
    BAKELINE_ASSERT(part >= 0 && part < MAX_PARTS, "mesh part out of range");
    _part = part;
    return *this;
}

MeshBuilder& MeshBuilder::Tint(Vec3 rgb) {
    _color = Vec4(rgb, 1.0f);
    return *this;
}

MeshBuilder& MeshBuilder::Fixed(Vec3 rgb) {
    _color = Vec4(rgb, 0.0f);
    return *this;
}

void MeshBuilder::Push(const Mat4& transform) {
    // The new transform goes on the right, so it acts on a vertex first and the older ones act on
    // the result. Translate pushed before RotateY therefore turns the shape about its own moved
    // origin.
    _stack.push_back(_stack.back() * transform);
}

void MeshBuilder::Pop() {
    BAKELINE_ASSERT(_stack.size() > 1, "MeshBuilder::Pop without a Push");
    _stack.pop_back();
}

uint32_t MeshBuilder::AddVertex(Vec3 position, Vec3 normal) {
    const Mat4& m = _stack.back();
    // The inverse transpose keeps normals perpendicular under uneven scaling: with scale (2, 1, 1)
    // the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalized.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(m));
    Vertex v;
    v.position = Vec3(m * Vec4(position, 1.0f));
    const Vec3 n = normalMatrix * normal;
    // Normalizing a zero vector would give NaN, so such a normal falls back to straight up.
    v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : Vec3(0.0f, 1.0f, 0.0f);
    v.color = _color;
    v.part = static_cast<float>(_part);
    _data.vertices.push_back(v);
    return static_cast<uint32_t>(_data.vertices.size() - 1);
}

void MeshBuilder::Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vertex& va = _data.vertices[a];
    const Vertex& vb = _data.vertices[b];
    const Vertex& vc = _data.vertices[c];
    const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, face) < 1e-14f) return; // degenerate (a closed pole)
    const Vec3 average = va.normal + vb.normal + vc.normal;
    // Swapping two corners reverses the facing. This also covers mirroring transforms, which flip
    // the winding but leave outward normals outward.
    if (glm::dot(face, average) < 0.0f) std::swap(b, c);
    _data.indices.insert(_data.indices.end(), {a, b, c});
}

void MeshBuilder::QuadIndices(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    // Splits along the a-c diagonal. Each half is tested for area on its own, so a quad with one
    // collapsed edge still yields a triangle.
    Triangle(a, b, c);
    Triangle(a, c, d);
}

void MeshBuilder::Box(Vec3 center, Vec3 size) {
    const Vec3 h = size * 0.5f;
    // Axis and sign pick a face, and the next two axes in cyclic order span it. For size (2, 4, 6)
    // the +x face lies at x + 1 with corners at y ± 2 and z ± 3. Faces share no vertices, which
    // keeps the edges hard: 24 vertices in all.
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n(0.0f);
            n[axis] = static_cast<float>(sign);
            Vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = h[(axis + 1) % 3];
            v[(axis + 2) % 3] = h[(axis + 2) % 3];
            const Vec3 c = center + n * h[axis];
            const uint32_t i0 = AddVertex(c - u - v, n);
            const uint32_t i1 = AddVertex(c + u - v, n);
            const uint32_t i2 = AddVertex(c + u + v, n);
            const uint32_t i3 = AddVertex(c - u + v, n);
            QuadIndices(i0, i1, i2, i3);
        }
    }
}

void MeshBuilder::Sphere(Vec3 center, Vec3 radii, int segments, int rings) {
    const uint32_t first = static_cast<uint32_t>(_data.vertices.size());
    // Rows climb from the bottom pole, where phi is 0 and y is -1, to the top. The first column is
    // repeated at the end of each row, so neighbours are found without wrapping; 16 segments and
    // 10 rings give 17 x 11 = 187 vertices.
    for (int r = 0; r <= rings; ++r) {
        const float phi = PI * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 unit(std::sin(phi) * std::cos(theta), -std::cos(phi), std::sin(phi) * std::sin(theta));
            // Dividing by the radii gives the ellipsoid's true normal direction, not the direction
            // from its centre. It needs all three radii to be nonzero.
            AddVertex(center + unit * radii, unit / radii);
        }
    }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = first + r * row + s;
            QuadIndices(a, a + 1, a + row + 1, a + row);
        }
    }
}

void MeshBuilder::Cylinder(Vec3 baseCenter, float radius, float height, int segments) {
    Push(glm::translate(Mat4(1.0f), baseCenter));
    // The doubled rim points separate the flat caps from the round wall in the shading. The radius
    // 0 at both ends closes the caps.
    Lathe({{0.0f, 0.0f}, {radius, 0.0f}, {radius, 0.0f}, {radius, height}, {radius, height}, {0.0f, height}},
          segments);
    Pop();
}

void MeshBuilder::Cone(Vec3 baseCenter, float radius, float height, int segments) {
    Push(glm::translate(Mat4(1.0f), baseCenter));
    Lathe({{0.0f, 0.0f}, {radius, 0.0f}, {radius, 0.0f}, {0.0f, height}}, segments);
    Pop();
}

void MeshBuilder::Torus(Vec3 center, float majorRadius, float minorRadius, int segments, int sides) {
    const uint32_t first = static_cast<uint32_t>(_data.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float theta = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 out(std::cos(theta), 0.0f, std::sin(theta));
        for (int k = 0; k <= sides; ++k) {
            const float phi = 2.0f * PI * static_cast<float>(k) / static_cast<float>(sides);
            // Both terms are perpendicular and out has length 1, so n is already a unit vector. At
            // phi 0 it points away from the axis, at the ring's widest radius.
            const Vec3 n = out * std::cos(phi) + Vec3(0.0f, std::sin(phi), 0.0f);
            AddVertex(center + out * majorRadius + n * minorRadius, n);
        }
    }
    const uint32_t row = static_cast<uint32_t>(sides + 1);
    for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
        for (uint32_t k = 0; k < static_cast<uint32_t>(sides); ++k) {
            // The points of one tube slice are stored together, so a + row is the same tube point
            // in the next slice.
            const uint32_t a = first + s * row + k;
            QuadIndices(a, a + row, a + row + 1, a + 1);
        }
    }
}

void MeshBuilder::Lathe(const std::vector<Vec2>& profile, int segments, float twist) {
    const size_t count = profile.size();
    if (count < 2) return;
    // Profile normals (outward in the r/y plane); a repeated point keeps a crease.
    auto segmentNormal = [&](size_t i) {
        const Vec2 d = profile[i + 1] - profile[i];
        const float len = glm::length(d);
        // Turns the span a quarter so that a bottom-to-top profile faces outward: a wall going up,
        // (0, 1), gives (1, 0), and a top cap going inward, (-1, 0), gives (0, 1). A profile
        // listed top to bottom would face inward.
        return len > 0.0f ? Vec2(d.y, -d.x) / len : Vec2(0.0f);
    };
    std::vector<Vec2> normals(count);
    for (size_t i = 0; i < count; ++i) {
        // Each copy of a doubled point takes the normal of its own side only. In Cylinder the
        // first (radius, 0) gets (0, -1) from the base and the second gets (1, 0) from the wall.
        // Single points blend both neighbours for smooth shading.
        const bool samePrev = i > 0 && profile[i] == profile[i - 1];
        const bool sameNext = i + 1 < count && profile[i] == profile[i + 1];
        Vec2 n(0.0f);
        if (i > 0 && !samePrev) n += segmentNormal(i - 1);
        if (i + 1 < count && !sameNext) n += segmentNormal(i);
        normals[i] = glm::length(n) > 0.0f ? glm::normalize(n) : Vec2(1.0f, 0.0f);
    }
    const uint32_t first = static_cast<uint32_t>(_data.vertices.size());
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (size_t i = 0; i < count; ++i) {
        // Twist is in radians per unit of height: 0.5 turns a point at height 2 by 1 radian. The
        // normal turns with it.
        const float turn = twist * profile[i].y;
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments) + turn;
            const float c = std::cos(theta), sn = std::sin(theta);
            AddVertex({profile[i].x * c, profile[i].y, profile[i].x * sn},
                      {normals[i].x * c, normals[i].y, normals[i].x * sn});
        }
    }
    for (size_t i = 0; i + 1 < count; ++i) {
        // The span between two copies of a point has no area.
        if (profile[i] == profile[i + 1]) continue;
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = first + static_cast<uint32_t>(i) * row + s;
            QuadIndices(a, a + 1, a + row + 1, a + row);
        }
    }
}

void MeshBuilder::Quad(Vec3 center, Vec3 u, Vec3 v) {
    // The edges must be nonzero and not parallel, or there is no direction to normalize.
    const Vec3 n = glm::normalize(glm::cross(u, v));
    const uint32_t i0 = AddVertex(center - u - v, n);
    const uint32_t i1 = AddVertex(center + u - v, n);
    const uint32_t i2 = AddVertex(center + u + v, n);
    const uint32_t i3 = AddVertex(center - u + v, n);
    QuadIndices(i0, i1, i2, i3);
}

void MeshBuilder::Quad4(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    // The cross product of the diagonals still gives a direction when two neighbouring corners
    // coincide. For (0, 0), (1, 0), (1, 1), (0, 1) on xy it is (0, 0, 2), facing +z.
    const Vec3 turn = glm::cross(p2 - p0, p3 - p1);
    if (glm::dot(turn, turn) < 1e-14f) return;
    const Vec3 n = glm::normalize(turn);
    const uint32_t i0 = AddVertex(p0, n);
    const uint32_t i1 = AddVertex(p1, n);
    const uint32_t i2 = AddVertex(p2, n);
    const uint32_t i3 = AddVertex(p3, n);
    QuadIndices(i0, i1, i2, i3);
}

MeshData MeshBuilder::Finish() {
    _data.ComputeBounds();
    MeshData out = std::move(_data);
    // A moved-from MeshData has no promised contents, so a fresh one replaces it. With the other
    // resets the builder can start another mesh, even if a Push was left open.
    _data = MeshData{};
    _stack.assign(1, Mat4(1.0f));
    _part = 0;
    _color = Vec4(1.0f);
    return out;
}

Mat4 MeshBuilder::Translate(Vec3 offset) {
    return glm::translate(Mat4(1.0f), offset);
}

Mat4 MeshBuilder::Scale(Vec3 factors) {
    return glm::scale(Mat4(1.0f), factors);
}

Mat4 MeshBuilder::RotateX(float degrees) {
    // glm takes radians. Positive angles follow the right-hand rule, so 90 degrees here carries +y
    // to +z.
    return glm::rotate(Mat4(1.0f), degrees * platform::math::DEG2RAD, Vec3(1.0f, 0.0f, 0.0f));
}

Mat4 MeshBuilder::RotateY(float degrees) {
    return glm::rotate(Mat4(1.0f), degrees * platform::math::DEG2RAD, Vec3(0.0f, 1.0f, 0.0f));
}

Mat4 MeshBuilder::RotateZ(float degrees) {
    return glm::rotate(Mat4(1.0f), degrees * platform::math::DEG2RAD, Vec3(0.0f, 0.0f, 1.0f));
}

} // namespace render
