// Bursts: how many spawn, how they move, fade and end, and what a full pool does.
#include "ParticleFixture.h"
#include "platform/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace platform::testing {
namespace {

TEST_F(ParticleTest, ABurstSpawnsItsCountAndEndsWithItsLastParticle) {
    ParticleRecipe r = Shot({0, 1, 0}, 1.0f, Vec3(0.0f));
    r.count = 12;
    r.lifetimeMin = 0.5f;
    r.lifetimeMax = 1.0f;
    const ParticleBurst burst = particles.Spawn(r, {1, 2, 3});
    ASSERT_TRUE(burst.IsSet());
    EXPECT_EQ(particles.LiveCount(), 12u);
    EXPECT_EQ(particles.LiveCount(burst), 12u);
    EXPECT_EQ(particles.BurstCount(), 1u);

    Run(4); // 0.5 s: the shortest lives may end here, the longest not before 1 s
    EXPECT_LE(particles.LiveCount(burst), 12u);
    EXPECT_TRUE(particles.IsPlaying(burst));
    Run(4);
    EXPECT_EQ(particles.LiveCount(), 0u);
    EXPECT_FALSE(particles.IsPlaying(burst));
    EXPECT_EQ(particles.BurstCount(), 0u);

    r.count = 0;
    EXPECT_FALSE(particles.Spawn(r, Vec3(0.0f)).IsSet());
}

struct Flight {
    Vec3 direction;
    float speed;
    Vec3 gravity;
    double dt;
    int frames;
};

class BallisticPath : public ParticleTest, public ::testing::WithParamInterface<Flight> {};

// Constant gravity: the path after t is p0 + v t + g t^2 / 2 whatever the frame time. A particle
// spawned before a frame already moves in it.
TEST_P(BallisticPath, FollowsTheThrowUnderGravity) {
    const Flight f = GetParam();
    const Vec3 origin(2, 1, -3);
    particles.Spawn(Shot(f.direction, f.speed, f.gravity), origin);
    Run(f.frames, f.dt);
    const float t = static_cast<float>(f.dt * f.frames);
    const Vec3 v = glm::normalize(f.direction) * f.speed;
    const Vec3 expected = origin + v * t + 0.5f * f.gravity * t * t;
    ASSERT_EQ(particles.LiveCount(), 1u);
    const Vec3 got = particles.Sample(0).position;
    EXPECT_LT(glm::length(got - expected), 1e-3f * std::max(1.0f, glm::length(expected)))
        << got.x << " " << got.y << " " << got.z << " vs " << expected.x << " " << expected.y << " "
        << expected.z;
}

INSTANTIATE_TEST_SUITE_P(Throws, BallisticPath,
                         ::testing::Values(Flight{{0, 1, 0}, 5.0f, {0, -9.81f, 0}, 1.0 / 60.0, 60},
                                           Flight{{1, 1, 0}, 8.0f, {0, -9.81f, 0}, 1.0 / 30.0, 45},
                                           Flight{{0, 0.2f, 1}, 3.0f, {0, -2.0f, 0.5f}, 0.05, 17},
                                           Flight{{-1, 0, 0}, 2.0f, {0, 0, 0}, 0.1, 20}));

TEST_F(ParticleTest, APausedWorldHoldsItsParticlesStill) {
    particles.Spawn(Shot({0, 1, 0}, 5.0f, {0, -9.81f, 0}), Vec3(0.0f));
    Run(2);
    const ParticleSample before = particles.Sample(0);
    world.GetTime().timeScale = 0.0f;
    Run(40);
    EXPECT_EQ(particles.Sample(0).position, before.position);
    EXPECT_EQ(particles.LiveCount(), 1u);
}

// Size and colour go from start to end over the life; the alpha holds until fadeFrom, then fades.
TEST_F(ParticleTest, SizeAndColourChangeOverTheLifeAndTheAlphaFades) {
    ParticleRecipe r = Shot({0, 1, 0}, 0.0f, Vec3(0.0f));
    r.lifetimeMin = r.lifetimeMax = 1.0f;
    r.sizeStart = 0.4f;
    r.sizeEnd = 0.0f;
    r.colorStart = {1, 0, 0, 1};
    r.colorEnd = {0, 0, 1, 0};
    r.fadeFrom = 0.5f;
    particles.Spawn(r, Vec3(0.0f));

    struct Moment {
        int frames; // of 1/8 s
        float size, red, blue, alpha;
    };
    int done = 0;
    for (const Moment& m : {Moment{0, 0.4f, 1.0f, 0.0f, 1.0f}, Moment{2, 0.3f, 0.75f, 0.25f, 1.0f},
                            Moment{4, 0.2f, 0.5f, 0.5f, 1.0f}, Moment{6, 0.1f, 0.25f, 0.75f, 0.5f},
                            Moment{7, 0.05f, 0.125f, 0.875f, 0.25f}}) {
        Run(m.frames - done);
        done = m.frames;
        ASSERT_EQ(particles.LiveCount(), 1u) << m.frames;
        const ParticleSample s = particles.Sample(0);
        EXPECT_NEAR(s.size, m.size, 1e-5f) << m.frames;
        EXPECT_NEAR(s.color.r, m.red, 1e-5f) << m.frames;
        EXPECT_NEAR(s.color.b, m.blue, 1e-5f) << m.frames;
        EXPECT_NEAR(s.color.a, m.alpha, 1e-5f) << m.frames;
    }
    Run(1); // 1 s: its lifetime is over
    EXPECT_EQ(particles.LiveCount(), 0u);
}

TEST_F(ParticleTest, APaletteGivesEachParticleOneOfItsColours) {
    ParticleRecipe r = Shot({0, 1, 0}, 0.0f, Vec3(0.0f));
    r.count = 60;
    r.colorStart = r.colorEnd = Vec4(1.0f);
    r.palette = {Vec4(1, 0, 0, 1), Vec4(0, 1, 0, 1), Vec4(0, 0, 1, 1)};
    r.paletteSize = 3;
    particles.Spawn(r, Vec3(0.0f));
    int seen[3] = {0, 0, 0};
    for (const ParticleSample& s : Samples()) {
        const int which = s.color.r > 0.5f ? 0 : s.color.g > 0.5f ? 1 : 2;
        EXPECT_EQ(s.color, r.palette[static_cast<size_t>(which)]);
        ++seen[which];
    }
    for (int count : seen)
        EXPECT_GT(count, 5);
}

// Directions: measured as where the particles are after a short flight without gravity.
TEST_F(ParticleTest, AConeKeepsItsParticlesWithinItsAngleAndASphereGoesEveryWay) {
    ParticleRecipe cone = Shot({1, 0, 0}, 1.0f, Vec3(0.0f));
    cone.count = 300;
    cone.coneAngle = 20.0f;
    particles.Spawn(cone, Vec3(0.0f));
    Run(1);
    float widest = 0.0f;
    for (const ParticleSample& s : Samples()) {
        const float angle = std::acos(std::clamp(glm::normalize(s.position).x, -1.0f, 1.0f)) * math::RAD2DEG;
        EXPECT_LE(angle, 20.01f);
        widest = std::max(widest, angle);
    }
    EXPECT_GT(widest, 17.0f);

    particles.Clear();
    ParticleRecipe sphere = cone;
    sphere.spread = ParticleSpread::Sphere;
    particles.Spawn(sphere, Vec3(0.0f));
    Run(1);
    Vec3 lowest(1.0f), highest(-1.0f), mean(0.0f);
    for (const ParticleSample& s : Samples()) {
        const Vec3 d = glm::normalize(s.position);
        lowest = glm::min(lowest, d);
        highest = glm::max(highest, d);
        mean += d / 300.0f;
        EXPECT_NEAR(glm::length(s.position), 0.125f, 1e-5f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LT(lowest[axis], -0.9f) << axis;
        EXPECT_GT(highest[axis], 0.9f) << axis;
        EXPECT_NEAR(mean[axis], 0.0f, 0.15f) << axis;
    }
}

// The oldest particles make way for a new burst; a burst larger than the pool is clipped to it.
TEST_F(ParticleTest, AFullPoolGivesTheOldestParticlesToTheNewestBurst) {
    particles.Reserve(50, 8);
    ParticleRecipe r = Shot({0, 1, 0}, 1.0f, Vec3(0.0f));
    r.count = 30;
    const ParticleBurst first = particles.Spawn(r, {0, 0, 0});
    const ParticleBurst second = particles.Spawn(r, {10, 0, 0});
    EXPECT_EQ(particles.LiveCount(), 50u);
    EXPECT_EQ(particles.LiveCount(first), 20u);
    EXPECT_EQ(particles.LiveCount(second), 30u);
    EXPECT_EQ(particles.Dropped(), 10u);
    // Oldest first: what is left of the first burst comes before the whole second one.
    const std::vector<ParticleSample> all = Samples();
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].position.x < 5.0f, i < 20) << i;

    r.count = 80;
    const ParticleBurst huge = particles.Spawn(r, {20, 0, 0});
    EXPECT_EQ(particles.LiveCount(), 50u);
    EXPECT_EQ(particles.LiveCount(huge), 50u);
    EXPECT_FALSE(particles.IsPlaying(first));
    EXPECT_FALSE(particles.IsPlaying(second));
    EXPECT_EQ(particles.Dropped(), 10u + 30u + 20u + 30u); // clipped, then both older bursts
    EXPECT_EQ(particles.Capacity(), 50u);
}

// Particles that end leave gaps that a step does not close: a new burst still finds their room
// without taking anyone's place, and what is drawn stays oldest first whether the gaps have closed or not.
TEST_F(ParticleTest, EndedParticlesLeaveTheirRoomAndTheRestKeepTheirOrder) {
    particles.Reserve(40, 8);
    ParticleRecipe brief = Shot({0, 1, 0}, 1.0f, Vec3(0.0f));
    brief.count = 20;
    brief.lifetimeMin = 0.1f;
    brief.lifetimeMax = 3.0f; // they end one by one, anywhere in their run
    ParticleRecipe lasting = Shot({0, 1, 0}, 1.0f, Vec3(0.0f));
    lasting.count = 20;
    const ParticleBurst a = particles.Spawn(brief, {0, 0, 0});
    const ParticleBurst b = particles.Spawn(lasting, {10, 0, 0});
    for (int frame = 0; frame < 40 && particles.LiveCount(a) > 12; ++frame)
        world.Step(0.02);
    const uint32_t ended = 20 - particles.LiveCount(a);
    ASSERT_GT(ended, 0u);
    ASSERT_LT(ended, 20u);
    EXPECT_EQ(particles.LiveCount(), 40u - ended);

    ParticleRecipe late = lasting;
    late.count = static_cast<uint16_t>(ended);
    const ParticleBurst c = particles.Spawn(late, {20, 0, 0}); // exactly the room the ended ones left
    EXPECT_EQ(particles.Dropped(), 0u);
    EXPECT_EQ(particles.LiveCount(), 40u);
    EXPECT_TRUE(particles.IsPlaying(a));
    for (int frame = 0; frame < 200; ++frame) {
        const std::vector<ParticleSample> all = Samples();
        ASSERT_EQ(all.size(), particles.LiveCount(a) + particles.LiveCount(b) + particles.LiveCount(c));
        for (size_t i = 1; i < all.size(); ++i)
            ASSERT_LE(all[i - 1].position.x, all[i].position.x) << "oldest first, at frame " << frame;
        world.Step(frame % 3 == 0 ? 0.05 : 0.01); // sampled every frame or not: the same particles
        if (frame % 2 == 0) world.Step(0.01);
    }
    EXPECT_FALSE(particles.IsPlaying(a));
    EXPECT_EQ(particles.LiveCount(), 20u + ended);
}

TEST_F(ParticleTest, WhenEveryBurstSlotIsTakenTheOldestBurstEnds) {
    particles.Reserve(100, 2);
    ParticleRecipe r = Shot({0, 1, 0}, 1.0f, Vec3(0.0f));
    r.count = 5;
    const ParticleBurst a = particles.Spawn(r, Vec3(0.0f));
    const ParticleBurst b = particles.Spawn(r, Vec3(0.0f));
    const ParticleBurst c = particles.Spawn(r, Vec3(0.0f));
    EXPECT_FALSE(particles.IsPlaying(a));
    EXPECT_TRUE(particles.IsPlaying(b));
    EXPECT_TRUE(particles.IsPlaying(c));
    EXPECT_EQ(c.slot, a.slot); // the slot is reused, the old handle is not fooled
    EXPECT_EQ(particles.LiveCount(), 10u);
    EXPECT_EQ(particles.BurstCount(), 2u);
}

TEST_F(ParticleTest, StopEndsABurstAtOnceAndLeavesTheOthers) {
    ParticleRecipe r = Shot({0, 1, 0}, 1.0f, Vec3(0.0f));
    r.count = 4;
    const ParticleBurst a = particles.Spawn(r, Vec3(0.0f));
    const ParticleBurst b = particles.Spawn(r, {5, 0, 0});
    particles.Stop(a);
    EXPECT_FALSE(particles.IsPlaying(a));
    EXPECT_EQ(particles.LiveCount(), 4u);
    for (const ParticleSample& s : Samples())
        EXPECT_EQ(s.position.x, 5.0f);
    particles.Stop(a); // again, and the empty handle: nothing happens
    particles.Stop({});
    EXPECT_TRUE(particles.IsPlaying(b));
}

// An attached burst moves with its target; once the target is gone it plays on where it was.
TEST_F(ParticleTest, AnAttachedBurstFollowsItsTargetUntilTheTargetIsDestroyed) {
    GameObject& carrier = world.CreateObject("carrier");
    Transform& t = carrier.GetTransform();
    t.SetPosition({1, 0, 0});
    const ParticleBurst burst = particles.SpawnAttached(Shot({0, 1, 0}, 2.0f, Vec3(0.0f)), t, {0, 0.5f, 0});
    Run(1); // 1/8 s: 0.25 up
    EXPECT_TRUE(math::ApproxEqual(particles.Sample(0).position, Vec3(1, 0.75f, 0)));
    t.SetPosition({4, 0, 2});
    Run(1);
    EXPECT_TRUE(math::ApproxEqual(particles.Sample(0).position, Vec3(4, 1.0f, 2)));

    world.Destroy(&carrier);
    Run(1);
    EXPECT_TRUE(particles.IsPlaying(burst));
    EXPECT_TRUE(math::ApproxEqual(particles.Sample(0).position, Vec3(4, 1.25f, 2)));
    Run(1);
    EXPECT_TRUE(math::ApproxEqual(particles.Sample(0).position, Vec3(4, 1.5f, 2)));
}

// Bursts that stopped following (target gone, burst stopped or ended) and bursts that never
// followed do not keep the later ones from following theirs.
TEST_F(ParticleTest, AttachedBurstsFollowOnWhenEarlierOnesStopFollowing) {
    GameObject& doomed = world.CreateObject("doomed");
    Transform& kept = world.CreateObject("kept").GetTransform();
    ParticleRecipe shot = Shot({0, 1, 0}, 0.0f, Vec3(0.0f));
    const ParticleBurst lost = particles.SpawnAttached(shot, doomed.GetTransform());
    const ParticleBurst stopped = particles.SpawnAttached(shot, kept);
    shot.lifetimeMin = shot.lifetimeMax = 0.1f;
    particles.SpawnAttached(shot, kept); // these two end at the first frame
    particles.Spawn(shot, Vec3(0.0f));
    shot.lifetimeMin = shot.lifetimeMax = 100.0f;
    particles.SpawnAttached(shot, kept, {0, 0, 1});
    world.Destroy(&doomed);
    Run(1);
    particles.Stop(stopped);
    ASSERT_TRUE(particles.IsPlaying(lost));
    ASSERT_EQ(particles.LiveCount(), 2u);

    kept.SetPosition({3, 0, 0});
    Run(1);
    EXPECT_TRUE(math::ApproxEqual(particles.Sample(1).position, Vec3(3, 0, 1)));
    particles.SpawnAttached(shot, kept, {0, 2, 0}); // into a freed slot, before the one that follows
    kept.SetPosition({5, 0, 0});
    Run(1);
    EXPECT_TRUE(math::ApproxEqual(particles.Sample(1).position, Vec3(5, 0, 1)));
    EXPECT_TRUE(math::ApproxEqual(particles.Sample(2).position, Vec3(5, 2, 0)));
}

// Screen space: pixels, in the screen's plane; the recipe's lengths are canvas reference units, so
// on a screen half the reference size everything is half as large and as fast.
TEST_F(ParticleTest, AScreenBurstScalesItsLengthsToTheScreenAndStaysInItsPlane) {
    world.Input().screenSize = {540, 960};
    ParticleRecipe r = Shot({0, 1, 0}, 800.0f, Vec3(0.0f));
    r.space = ParticleSpace::Screen;
    r.sizeStart = r.sizeEnd = 40.0f;
    particles.Spawn(r, {270, 100, 0});
    Run(1);
    ParticleSample s = particles.Sample(0);
    EXPECT_EQ(s.space, ParticleSpace::Screen);
    EXPECT_NEAR(s.size, 20.0f, 1e-4f);
    EXPECT_TRUE(math::ApproxEqual(s.position, Vec3(270, 150, 0), 1e-3f));

    particles.Clear();
    r.count = 100;
    r.spread = ParticleSpread::Sphere;
    r.spawnRadius = 30.0f;
    particles.Spawn(r, {270, 480, 0});
    Run(2);
    for (const ParticleSample& p : Samples())
        EXPECT_EQ(p.position.z, 0.0f);
}

} // namespace
} // namespace platform::testing
