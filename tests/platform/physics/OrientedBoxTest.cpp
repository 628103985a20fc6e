/*
 * Checks the overlap, bounds, raycast and containment answers of oriented boxes. Hand-computed
 * tables cover the cases whose geometry can be worked out on paper, and a randomised test compares
 * Overlaps with an independent method built here from edge clipping. For that comparison EdgesMeet
 * feeds the edges of one box to SegmentMeetsBox, and ReferenceOverlap asks in both directions.
 * Pairs too close to touching are left out, because rounding could tip them either way.
 */
#include "platform/physics/OrientedBox.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace platform {
namespace {

// The rotation goes in twice, inside the matrix and on its own, and both must come from the same
// angles. The collider's local centre stays at zero, so the box is centred on the given point.
OrientedBox MakeBox(Vec3 center, Vec3 eulerDegrees, Vec3 size, Vec3 scale = Vec3(1.0f)) {
    const Quat rotation = math::FromEuler(eulerDegrees);
    return OrientedBox::FromPlacement(math::Compose(center, rotation, scale), rotation, scale, Vec3(0.0f),
                                      size);
}

struct OverlapCase {
    std::string name;
    OrientedBox a;
    OrientedBox b;
    bool overlaps;
};

TEST(OrientedBoxTest, OverlapCases) {
    const float diagonal = std::sqrt(2.0f); // half diagonal of a 2 x 2 square
    // Reach is the sum of the half extents along the line between centres. Stretched by 4, a unit
    // box reaches 2 and the other 0.5, so a gap of 2.4 still overlaps; a factor of -4 must give
    // the same answer, so the sign may not shorten the box. Flattened to 0.1, the reach on y is
    // 0.05 + 0.5 = 0.55, short of 0.6. Touching faces count as overlap.
    const OverlapCase cases[] = {
        {"same centre", MakeBox({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), MakeBox({0, 0, 0}, {0, 0, 0}, {1, 1, 1}),
         true},
        {"apart on x", MakeBox({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), MakeBox({1.01f, 0, 0}, {0, 0, 0}, {1, 1, 1}),
         false},
        {"faces touching", MakeBox({0, 0, 0}, {0, 0, 0}, {1, 1, 1}), MakeBox({1, 0, 0}, {0, 0, 0}, {1, 1, 1}),
         true},
        {"apart on y only", MakeBox({0, 0, 0}, {0, 0, 0}, {1, 1, 1}),
         MakeBox({0.2f, 1.2f, 0.2f}, {0, 0, 0}, {1, 1, 1}), false},
        {"one inside the other", MakeBox({0, 0, 0}, {0, 0, 0}, {4, 4, 4}),
         MakeBox({0.5f, 0, 0}, {0, 0, 0}, {1, 1, 1}), true},
        {"45 degrees, corner pokes in", MakeBox({0, 0, 0}, {0, 0, 0}, {2, 2, 2}),
         MakeBox({1 + diagonal - 0.05f, 0, 0}, {0, 45, 0}, {2, 2, 2}), true},
        {"45 degrees, corner short", MakeBox({0, 0, 0}, {0, 0, 0}, {2, 2, 2}),
         MakeBox({1 + diagonal + 0.05f, 0, 0}, {0, 45, 0}, {2, 2, 2}), false},
        // Both rotated: their bounds overlap, the boxes do not.
        {"rotated, bounds overlap only", MakeBox({0, 0, 0}, {0, 45, 0}, {2, 2, 2}),
         MakeBox({2 * diagonal + 0.05f, 0, 0}, {0, 45, 0}, {2, 2, 2}), false},
        {"scaled reaches", MakeBox({0, 0, 0}, {0, 0, 0}, {1, 1, 1}),
         MakeBox({2.4f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {4, 1, 1}), true},
        {"scaled by a negative factor", MakeBox({0, 0, 0}, {0, 0, 0}, {1, 1, 1}),
         MakeBox({2.4f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {-4, 1, 1}), true},
        {"scaled flat misses", MakeBox({0, 0, 0}, {0, 0, 0}, {1, 1, 1}),
         MakeBox({0, 0.6f, 0}, {0, 0, 0}, {1, 1, 1}, {1, 0.1f, 1}), false},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(c.a.Overlaps(c.b), c.overlaps) << c.name;
        // Overlap is symmetric, so exchanging the boxes must not change the answer.
        EXPECT_EQ(c.b.Overlaps(c.a), c.overlaps) << c.name << " (swapped)";
    }
}

// Exact reference: two convex boxes meet if and only if an edge of one meets the other as a solid
// (a contained box has its edges inside). Segment against box by clipping to its three slabs.
bool SegmentMeetsBox(const Vec3& p, const Vec3& q, const OrientedBox& box) {
    // lo and hi bound the part of the segment still inside every slab so far, as fractions of the
    // way from p to q. Each axis can only narrow that range.
    float lo = 0.0f;
    float hi = 1.0f;
    for (int i = 0; i < 3; ++i) {
        const float o = glm::dot(p - box.center, box.axes[i]);
        const float v = glm::dot(q - p, box.axes[i]);
        const float h = box.halfExtents[i];
        // A segment parallel to the slab cannot be clipped by dividing, as v is zero. It is either
        // outside the slab for its whole length or not limited by it.
        if (v == 0.0f) {
            if (std::abs(o) > h) return false;
            continue;
        }
        float t0 = (-h - o) / v;
        float t1 = (h - o) / v;
        // When the segment runs against the axis, v is negative and the far face comes first. For
        // o = 2, v = -4, h = 1 the values are 0.75 and 0.25, swapped to enter at 0.25 and leave at
        // 0.75.
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
        // Equal bounds are kept, so a segment that touches the box at one point still meets it.
        if (lo > hi) return false;
    }
    return true;
}

bool EdgesMeet(const OrientedBox& a, const OrientedBox& b) {
    // Four edges run parallel to each axis, one for each sign pair of the other two, which makes
    // all twelve edges of the box.
    for (int axis = 0; axis < 3; ++axis) {
        const int u = (axis + 1) % 3;
        const int v = (axis + 2) % 3;
        for (int su = -1; su <= 1; su += 2) {
            for (int sv = -1; sv <= 1; sv += 2) {
                // The middle of the edge: out from the centre by a half extent along both other
                // axes. Going half the box's length either way from here gives its two ends.
                const Vec3 mid = a.center + a.axes[u] * (a.halfExtents[u] * static_cast<float>(su)) +
                                 a.axes[v] * (a.halfExtents[v] * static_cast<float>(sv));
                const Vec3 along = a.axes[axis] * a.halfExtents[axis];
                if (SegmentMeetsBox(mid - along, mid + along, b)) return true;
            }
        }
    }
    return false;
}

bool ReferenceOverlap(const OrientedBox& a, const OrientedBox& b) {
    // One direction is not enough. If a encloses b, the edges of a pass outside b, and only the
    // edges of b lie inside a.
    return EdgesMeet(a, b) || EdgesMeet(b, a);
}

OrientedBox Grown(OrientedBox box, float factor) {
    // The box was passed by value, so the caller's copy keeps its size; the centre and axes stay
    // as they were.
    box.halfExtents *= factor;
    return box;
}

TEST(OrientedBoxTest, SeparatingAxesAgreeWithEdgeClippingOnRandomBoxes) {
    // A fixed seed gives the same boxes on each run, so the case number in a failure can be
    // reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    std::uniform_real_distribution<float> extent(0.1f, 2.0f);
    std::uniform_real_distribution<float> offset(-2.0f, 2.0f);
    int decided = 0;
    int overlapping = 0;
    for (int n = 0; n < 20000; ++n) {
        const OrientedBox a =
            MakeBox({0, 0, 0}, {angle(rng), angle(rng), angle(rng)}, {extent(rng), extent(rng), extent(rng)});
        const OrientedBox b =
            MakeBox({offset(rng), offset(rng), offset(rng)}, {angle(rng), angle(rng), angle(rng)},
                    {extent(rng), extent(rng), extent(rng)});
        // Cases within rounding of touching have no single right answer.
        const bool whenSmaller = ReferenceOverlap(Grown(a, 0.999f), Grown(b, 0.999f));
        // Shrinking can only lose contact and growing can only gain it. When both sizes agree, the
        // true size in between must give that answer too; when they differ, the pair is within
        // about a thousandth of touching and is skipped.
        const bool whenLarger = ReferenceOverlap(Grown(a, 1.001f), Grown(b, 1.001f));
        if (whenSmaller != whenLarger) continue;
        ++decided;
        overlapping += whenSmaller ? 1 : 0;
        ASSERT_EQ(a.Overlaps(b), whenSmaller) << "case " << n;
    }
    // Both answers must have been exercised for the comparison to mean anything.
    EXPECT_GT(decided, 19000);
    EXPECT_GT(overlapping, 2000);
    EXPECT_LT(overlapping, decided - 2000);
}

TEST(OrientedBoxTest, BoundsOfRotatedBoxAndAxisAlignment) {
    const OrientedBox turned = MakeBox({1, 2, 3}, {0, 45, 0}, {2, 2, 2});
    Vec3 min;
    Vec3 max;
    turned.Bounds(min, max);
    // A square of half extent 1 turned by 45 degrees reaches cos 45 + sin 45 = sqrt 2 along x and
    // z. The turn is about y, so that side stays at 2 - 1 and 2 + 1.
    const float d = std::sqrt(2.0f);
    EXPECT_TRUE(math::ApproxEqual(min, Vec3(1 - d, 1, 3 - d)));
    EXPECT_TRUE(math::ApproxEqual(max, Vec3(1 + d, 3, 3 + d)));
    EXPECT_FALSE(turned.IsAxisAligned());
    EXPECT_TRUE(MakeBox({1, 2, 3}, {0, 0, 0}, {2, 2, 2}).IsAxisAligned());
}

struct RayCase {
    std::string name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    bool hits;
    float distance;
};

TEST(OrientedBoxTest, RaycastCases) {
    // A 2 x 2 x 2 box at z = 10, turned 45 degrees about y: its nearest corner is at z = 10 - sqrt 2.
    const OrientedBox box = MakeBox({0, 0, 10}, {0, 45, 0}, {2, 2, 2});
    const float corner = 10.0f - std::sqrt(2.0f);
    // The outline seen along z is a diamond of half width sqrt 2, about 1.414, so x = 1.5 misses.
    // At x = 1 the slanted face lies 1 deeper than the corner. The top is at y = 1, so a ray down
    // from y = 5 travels 4. A limit equal to the distance still hits, while a start inside the box
    // does not. The last column is read only for hits.
    const RayCase cases[] = {
        {"straight at the corner", {0, 0, 0}, {0, 0, 1}, 100, true, corner},
        {"too short", {0, 0, 0}, {0, 0, 1}, corner - 0.01f, false, 0},
        {"exactly long enough", {0, 0, 0}, {0, 0, 1}, corner, true, corner},
        {"passes beside the corner", {1.5f, 0, 0}, {0, 0, 1}, 100, false, 0},
        {"grazes the slanted face", {1.0f, 0, 0}, {0, 0, 1}, 100, true, corner + 1.0f},
        {"above the box", {0, 1.01f, 0}, {0, 0, 1}, 100, false, 0},
        {"pointing away", {0, 0, 0}, {0, 0, -1}, 100, false, 0},
        {"starts inside", {0, 0, 10}, {0, 0, 1}, 100, false, 0},
        {"from above", {0, 5, 10}, {0, -1, 0}, 100, true, 4.0f},
    };
    for (const RayCase& c : cases) {
        float distance = -1.0f;
        ASSERT_EQ(box.Raycast(c.origin, c.direction, c.maxDistance, distance), c.hits) << c.name;
        if (c.hits) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.name;
        }
    }
}

TEST(OrientedBoxTest, PlacementUsesCentreThroughTheMatrixAndLossyScale) {
    // Centre (0, 0, 1) on an object at (5, 0, 0) turned 90 degrees about y and scaled 2: the centre
    // lands at (7, 0, 0) and the box is 2 x 4 x 6 along the object's own axes.
    const Quat rotation = math::FromEuler({0, 90, 0});
    const Vec3 scale(2.0f);
    const OrientedBox box = OrientedBox::FromPlacement(math::Compose({5, 0, 0}, rotation, scale), rotation,
                                                       scale, {0, 0, 1}, {1, 2, 3});
    EXPECT_TRUE(math::ApproxEqual(box.center, Vec3(7, 0, 0)));
    EXPECT_TRUE(math::ApproxEqual(box.halfExtents, Vec3(1, 2, 3)));
    // The local x half extent of 1 now runs along world z, the local z half extent of 3 along x.
    EXPECT_TRUE(box.Contains({7, 0, 0.9f}));
    EXPECT_FALSE(box.Contains({7, 0, 1.1f}));
    // The box covers x from 7 - 3 = 4 to 7 + 3 = 10, so these two points lie just either side of
    // its end.
    EXPECT_TRUE(box.Contains({9.9f, 0, 0}));
    EXPECT_FALSE(box.Contains({10.1f, 0, 0}));
}

} // namespace
} // namespace platform
