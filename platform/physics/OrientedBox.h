#pragma once
#include "platform/core/FloatBits.h"
#include "platform/core/Math.h"

#include <array>
#include <cstdint>

namespace platform {

// A box in world space: a centre, three orthonormal axes and the half extents along them.
// Touching counts as overlapping everywhere in the physics (closed intervals), so that two boxes
// placed face to face meet.
class OrientedBox {
public:
    Vec3 center{0.0f};
    std::array<Vec3, 3> axes{Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 halfExtents{0.0f};

    // The box of a local centre and size on an object: the centre goes through the object's world
    // matrix, the orientation is the world rotation and the extents follow the lossy scale (a
    // negative scale mirrors the box, which leaves it the same box).
    static OrientedBox FromPlacement(const Mat4& localToWorld, const Quat& worldRotation,
                                     const Vec3& lossyScale, const Vec3& localCenter, const Vec3& localSize);
    // The same for an object without a parent, straight from its position, rotation and scale.
    static OrientedBox FromPose(const Vec3& position, const Quat& rotation, const Vec3& scale,
                                const Vec3& localCenter, const Vec3& localSize);
    // Exactly the identity rotation (either zero counts): the box's axes are the world's. Read
    // from the bits, which gives the float comparisons' answer in a few instructions.
    static bool IsUnrotated(const Quat& rotation) {
        constexpr uint32_t ONE = 0x3f800000u;
        constexpr uint32_t MAGNITUDE = 0x7fffffffu;
        const uint32_t x = FloatBits(rotation.x);
        const uint32_t y = FloatBits(rotation.y);
        const uint32_t z = FloatBits(rotation.z);
        return FloatBits(rotation.w) == ONE && ((x | y | z) & MAGNITUDE) == 0;
    }

    // Smallest world-axis box that holds this one: the centre, give or take the extent.
    void Bounds(Vec3& min, Vec3& max) const;
    Vec3 Extent() const;
    // Every axis is a world axis (in any order or sign), so the bounds are the box itself.
    bool IsAxisAligned() const;
    bool IsFinite() const;

    // Separating-axis test over the 15 candidate axes.
    bool Overlaps(const OrientedBox& other) const;
    bool Contains(const Vec3& point) const;
    // Where a ray (unit direction) enters the box, within maxDistance. A ray that starts inside
    // the box leaves it rather than entering it and does not hit it.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, float& distance) const;
};

inline OrientedBox OrientedBox::FromPose(const Vec3& position, const Quat& rotation, const Vec3& scale,
                                         const Vec3& localCenter, const Vec3& localSize) {
    // Inline: the physics builds one for every moving box on every step.
    OrientedBox box;
    const Vec3 offset = scale * localCenter;
    box.halfExtents = glm::abs(localSize * scale) * 0.5f;
    if (IsUnrotated(rotation)) {
        box.center = position + offset;
        return box;
    }
    box.center = position + rotation * offset;
    const glm::mat3 r = glm::mat3_cast(rotation);
    box.axes = {r[0], r[1], r[2]};
    return box;
}

} // namespace platform
