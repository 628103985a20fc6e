#include "platform/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace platform {

namespace {

// Widens the projections a little so that nearly parallel edges, whose cross product is close to
// zero and carries mostly rounding noise, do not report a false separation.
constexpr float PARALLEL_SLACK = 1e-6f;
// Below this a ray direction counts as parallel to a slab.
constexpr float PARALLEL_DIRECTION = 1e-12f;

bool IsWorldAxis(const Vec3& v) {
    const int zeros = (v.x == 0.0f) + (v.y == 0.0f) + (v.z == 0.0f);
    return zeros == 2;
}

} // namespace

OrientedBox OrientedBox::FromPlacement(const Mat4& localToWorld, const Quat& worldRotation,
                                       const Vec3& lossyScale, const Vec3& localCenter,
                                       const Vec3& localSize) {
    OrientedBox box;
    box.center = Vec3(localToWorld * Vec4(localCenter, 1.0f));
    if (!IsUnrotated(worldRotation)) { // most track pieces are not turned; their axes are the world's
        const glm::mat3 r = glm::mat3_cast(worldRotation);
        box.axes = {r[0], r[1], r[2]};
    }
    box.halfExtents = glm::abs(localSize * lossyScale) * 0.5f;
    return box;
}

void OrientedBox::Bounds(Vec3& min, Vec3& max) const {
    const Vec3 extent = Extent();
    min = center - extent;
    max = center + extent;
}

Vec3 OrientedBox::Extent() const {
    return glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
           glm::abs(axes[2]) * halfExtents.z;
}

bool OrientedBox::IsAxisAligned() const {
    return IsWorldAxis(axes[0]) && IsWorldAxis(axes[1]) && IsWorldAxis(axes[2]);
}

bool OrientedBox::IsFinite() const {
    const auto finite = [](const Vec3& v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    };
    return finite(center) && finite(axes[0]) && finite(axes[1]) && finite(axes[2]) && finite(halfExtents);
}

bool OrientedBox::Overlaps(const OrientedBox& other) const {
    const Vec3& ha = halfExtents;
    const Vec3& hb = other.halfExtents;
    // Rotation of the other box in this box's frame, and the offset between the centres.
    float rot[3][3];
    float absRot[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            rot[i][j] = glm::dot(axes[static_cast<size_t>(i)], other.axes[static_cast<size_t>(j)]);
            absRot[i][j] = std::abs(rot[i][j]) + PARALLEL_SLACK;
        }
    }
    const Vec3 d = other.center - center;
    const float t[3] = {glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2])};

    for (int i = 0; i < 3; ++i) { // this box's faces
        const float rb = hb.x * absRot[i][0] + hb.y * absRot[i][1] + hb.z * absRot[i][2];
        if (std::abs(t[i]) > ha[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) { // the other box's faces
        const float ra = ha.x * absRot[0][j] + ha.y * absRot[1][j] + ha.z * absRot[2][j];
        const float tj = t[0] * rot[0][j] + t[1] * rot[1][j] + t[2] * rot[2][j];
        if (std::abs(tj) > ra + hb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) { // edge pairs: axis i of this box crossed with axis j of the other
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ha[i1] * absRot[i2][j] + ha[i2] * absRot[i1][j];
            const float rb = hb[j1] * absRot[i][j2] + hb[j2] * absRot[i][j1];
            const float tij = t[i2] * rot[i1][j] - t[i1] * rot[i2][j];
            if (std::abs(tij) > ra + rb) return false;
        }
    }
    return true;
}

bool OrientedBox::Contains(const Vec3& point) const {
    const Vec3 d = point - center;
    for (int i = 0; i < 3; ++i)
        if (std::abs(glm::dot(d, axes[static_cast<size_t>(i)])) > halfExtents[i]) return false;
    return true;
}

bool OrientedBox::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                          float& distance) const {
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    const Vec3 d = origin - center;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(d, axes[static_cast<size_t>(i)]);
        const float v = glm::dot(direction, axes[static_cast<size_t>(i)]);
        const float h = halfExtents[i];
        if (std::abs(v) < PARALLEL_DIRECTION) {
            if (std::abs(o) > h) return false; // parallel to this slab and outside it
            continue;
        }
        float t0 = (-h - o) / v;
        float t1 = (h - o) / v;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (enter < 0.0f || enter > maxDistance) return false;
    distance = enter;
    return true;
}

} // namespace platform
