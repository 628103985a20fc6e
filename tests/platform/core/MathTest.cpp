/*
 * Checks the Euler conversions, the placement matrix and the angle wrapping against glm or against
 * numbers worked out by hand. Rotations are compared with a tolerance, since different angles can
 * describe the same turn, while the matrix is compared bit for bit.
 */
#include "platform/core/Math.h"

#include "platform/core/SameBits.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Applying z, then x, then y: a vector is rotated about z first.
TEST(Math, EulerAppliesZThenXThenY) {
    const Quat q = math::FromEuler({90, 90, 90});
    // A quaternion product applies its rightmost factor first, so z stands last here.
    const Quat manual = glm::angleAxis(math::PI / 2, Vec3(0, 1, 0)) *
                        glm::angleAxis(math::PI / 2, Vec3(1, 0, 0)) *
                        glm::angleAxis(math::PI / 2, Vec3(0, 0, 1));
    EXPECT_TRUE(math::ApproxEqual(q, manual));
    // (1,0,0) --z90--> (0,1,0) --x90--> (0,0,1) --y90--> (1,0,0)
    EXPECT_TRUE(math::ApproxEqual(q * Vec3(1, 0, 0), Vec3(1, 0, 0)));
}

TEST(Math, PitchTiltsTheForwardAxisDown) {
    // A camera rotated 31 degrees about x looks forward and down.
    const Vec3 forward = math::FromEuler({31, 0, 0}) * Vec3(0, 0, 1);
    // Turning (0,0,1) by 31 degrees about x gives (0, -sin 31, cos 31), so the arcsine of -y gives
    // the angle back.
    EXPECT_LT(forward.y, 0.0f);
    EXPECT_GT(forward.z, 0.0f);
    EXPECT_NEAR(std::asin(-forward.y) * math::RAD2DEG, 31.0f, 1e-3f);
}

struct EulerCase {
    Vec3 degrees;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

// Compares the rotations and not the angles: at x = 90 or -90 the y and z turns share one axis, so
// many triples are equally right. The numbers themselves only have to lie in [0, 360).
TEST_P(EulerRoundTrip, ToEulerInvertsFromEuler) {
    const Vec3 d = GetParam().degrees;
    const Quat q = math::FromEuler(d);
    const Vec3 back = math::ToEuler(q);
    EXPECT_TRUE(math::ApproxEqual(math::FromEuler(back), q)) << back.x << " " << back.y << " " << back.z;
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f);
        EXPECT_LT(back[i], 360.0f);
    }
}

// Covers negative angles, angles past a full turn, x beyond 90 degrees, and x close to and exactly
// at the poles.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}}, EulerCase{{31, 0, 0}},
                                           EulerCase{{-61.311f, -101.988f, 57.02f}},
                                           EulerCase{{-121, -160, 203}}, EulerCase{{20, 0, 0}},
                                           EulerCase{{89.9f, 10, 20}}, EulerCase{{90, 45, 0}},
                                           EulerCase{{-90, 0, 30}}, EulerCase{{10, 370, -20}}));

TEST(Math, ToEulerGivesTheUsualNumbersWhereTheyAreUnique) {
    const Vec3 e = math::ToEuler(math::FromEuler({-61.311f, -101.988f, 57.02f}));
    // With x between -90 and 90 the triple is unique up to full turns, so -61.311 must come back
    // as 298.689.
    EXPECT_NEAR(e.x, 360.0f - 61.311f, 1e-2f);
    EXPECT_NEAR(e.y, 360.0f - 101.988f, 1e-2f);
    EXPECT_NEAR(e.z, 57.02f, 1e-2f);
}

// Placements feed hashed runs: Compose must give glm's bits exactly, signed zeros under negative
// scales included.
TEST(Math, ComposeGivesTheBitsOfRotateThenScaleColumns) {
    const Quat rotations[] = {math::Identity(), math::FromEuler({0, 90, 0}), math::FromEuler({10, 20, 30}),
                              glm::normalize(Quat(-0.3f, 0.5f, -0.7f, 0.1f)), Quat(1.0f, -0.0f, 0.0f, -0.0f)};
    // The negative and zero scales produce signed zeros in the products, for example 1 * -0.0 =
    // -0.0.
    const Vec3 scales[] = {Vec3(1.0f), Vec3(2.0f, -3.0f, 0.5f), Vec3(0.0f, -0.0f, 1.0f), Vec3(-1.0f)};
    const Vec3 position(-0.0f, 4.25f, -7.5f);
    for (const Quat& q : rotations) {
        for (const Vec3& s : scales) {
            Mat4 expected = glm::mat4_cast(q);
            expected[0] *= s.x;
            expected[1] *= s.y;
            expected[2] *= s.z;
            expected[3] = Vec4(position, 1.0f);
            // Ordinary equality treats 0.0 and -0.0 as the same, so it would miss a wrong sign.
            EXPECT_TRUE(SameBits(math::Compose(position, q, s), expected))
                << "rotation (" << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ") scale (" << s.x
                << ", " << s.y << ", " << s.z << ")";
        }
    }
}

TEST(Math, WrapDegrees) {
    EXPECT_FLOAT_EQ(math::WrapDegrees360(-90), 270);
    EXPECT_FLOAT_EQ(math::WrapDegrees360(720), 0);
    // The range is open at -180 and closed at 180: 270 becomes -90, and both half turns come out
    // as 180.
    EXPECT_FLOAT_EQ(math::WrapDegrees180(270), -90);
    EXPECT_FLOAT_EQ(math::WrapDegrees180(180), 180);
    EXPECT_FLOAT_EQ(math::WrapDegrees180(-180), 180);
}

} // namespace
