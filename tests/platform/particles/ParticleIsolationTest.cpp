// What particles must never do to the game: draw from the world's random stream, or take memory
// from the heap frame after frame.
#include "ParticleFixture.h"
#include "bench/common/AllocationCounter.h"
#include "platform/particles/ParticleRecipes.h"
#include "platform/scene/Transform.h"

#include <array>

namespace platform::testing {
namespace {

std::array<uint32_t, 8> Draws(Random& random) {
    std::array<uint32_t, 8> draws{};
    for (uint32_t& d : draws)
        d = random.NextU32();
    return draws;
}

// Two worlds of one seed, one with bursts between its draws and one without: the same draws.
TEST(ParticleIsolation, BurstsLeaveTheWorldsRandomStreamAsItWas) {
    World withBursts(WorldServices::Quiet(7));
    World without(WorldServices::Quiet(7));
    EXPECT_EQ(Draws(withBursts.GetRandom()), Draws(without.GetRandom()));

    GameObject& target = withBursts.CreateObject("target");
    withBursts.Particles().Spawn(ParticleRecipes::Confetti(), Vec3(0.0f));
    withBursts.Particles().SpawnAttached(ParticleRecipes::Sparkle(), target.GetTransform());
    for (int frame = 0; frame < 30; ++frame) {
        withBursts.Particles().Spawn(ParticleRecipes::Crumbs(), {0, 0, static_cast<float>(frame)});
        withBursts.Step(1.0 / 60.0);
        without.Step(1.0 / 60.0);
    }
    ASSERT_GT(withBursts.Particles().LiveCount(), 100u);
    EXPECT_EQ(Draws(withBursts.GetRandom()), Draws(without.GetRandom()));
}

// The particles' own stream: the same seed gives the same bursts, another seed other ones.
TEST(ParticleIsolation, ParticlesFollowTheirOwnStreamSeededByTheWorld) {
    auto firstPosition = [](uint64_t seed) {
        World world(WorldServices::Quiet(seed));
        world.Particles().Spawn(ParticleRecipes::Burst(), Vec3(0.0f));
        world.Step(0.1);
        return world.Particles().Sample(0).position;
    };
    EXPECT_EQ(firstPosition(3), firstPosition(3));
    EXPECT_NE(firstPosition(3), firstPosition(4));
}

// Busy frames in steady state: bursts spawned every frame (free, attached, more than the pools
// hold) and others ending, with a target destroyed on the way.
TEST(ParticleIsolation, SteadyFramesTakeNothingFromTheHeap) {
    World world(WorldServices::Quiet());
    ParticleSystem& particles = world.Particles();
    particles.Reserve(600, 16);
    Transform& carrier = world.CreateObject("carrier").GetTransform();
    GameObject& doomed = world.CreateObject("doomed");
    auto frame = [&](int i) {
        carrier.SetPosition({0, 0, static_cast<float>(i) * 0.1f});
        particles.Spawn(ParticleRecipes::Sparkle(), {0, 1, 0});
        particles.SpawnAttached(ParticleRecipes::Coins(), carrier);
        if (i % 10 == 0) particles.Spawn(ParticleRecipes::Confetti(), Vec3(0.0f));
        if (i % 25 == 0) particles.Spawn(ParticleRecipes::ScreenConfetti(), {540, 0, 0});
        if (i == 130) world.Destroy(&doomed);
        world.Step(1.0 / 60.0);
    };
    particles.SpawnAttached(ParticleRecipes::Puff(), doomed.GetTransform());
    for (int i = 0; i < 120; ++i)
        frame(i);

    bench::AllocationScope allocations;
    uint64_t before = particles.Dropped();
    for (int i = 120; i < 720; ++i)
        frame(i);
    EXPECT_EQ(allocations.Count(), 0u);
    EXPECT_GT(particles.Dropped(), before); // the pools were full on the way
    EXPECT_LE(particles.LiveCount(), particles.Capacity());
    EXPECT_EQ(particles.Capacity(), 600u);
}

} // namespace
} // namespace platform::testing
