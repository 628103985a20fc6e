// The particles' whole history, bit for bit: the pictures and the recorded runs depend on every
// burst drawing the same numbers in the same order and moving by the same arithmetic, so a faster
// spawn or step must leave this hash exactly as it is.
#include "ParticleFixture.h"
#include "platform/core/FloatBits.h"
#include "platform/particles/ParticleRecipes.h"
#include "platform/scene/Transform.h"

#include <cstdint>
#include <initializer_list>

namespace platform::testing {
namespace {

class History {
public:
    void Add(uint64_t value) {
        for (int i = 0; i < 8; ++i) {
            _hash ^= (value >> (8 * i)) & 0xFFu;
            _hash *= 0x100000001B3ull;
        }
    }
    void Add(float value) { Add(static_cast<uint64_t>(FloatBits(value))); }
    void Add(const ParticleSample& s) {
        for (float f : {s.position.x, s.position.y, s.position.z, s.size, s.color.r, s.color.g, s.color.b,
                        s.color.a, s.angle, s.stretch})
            Add(f);
        Add(static_cast<uint64_t>(s.shape) | static_cast<uint64_t>(s.blend) << 8 |
            static_cast<uint64_t>(s.space) << 16);
    }
    uint64_t Value() const { return _hash; }

private:
    uint64_t _hash = 0xCBF29CE484222325ull;
};

// Every kind of launch (ball or point, sphere or cone, in the world or on the screen, with a palette
// or without), bursts that follow a moving target, a pool that overflows, frames of uneven length,
// and sampling on some frames only (so that the gaps close at different times).
TEST_F(ParticleTest, EveryBurstPlaysOutBitForBitAsRecorded) {
    world.Input().screenSize = {540, 960};
    particles.Reserve(300, 12);
    Transform& carrier = world.CreateObject("carrier").GetTransform();
    ParticleRecipe screenRing = ParticleRecipes::ScreenConfetti();
    screenRing.spread = ParticleSpread::Sphere;
    screenRing.count = 30;
    ParticleRecipe point = ParticleRecipes::Crumbs();
    point.spawnRadius = 0.0f;
    point.direction = {0.3f, 0.99f, -0.2f}; // the cone's helper axis changes near straight up
    ParticleRecipe plainBall = ParticleRecipes::Sparkle();
    plainBall.spread = ParticleSpread::Cone;
    plainBall.direction = {1, -2, 0.5f};
    plainBall.coneAngle = 180.0f;

    History history;
    for (int frame = 0; frame < 150; ++frame) {
        carrier.SetPosition({0.1f * static_cast<float>(frame), 1.0f, 0.0f});
        if (frame % 9 == 0) particles.Spawn(ParticleRecipes::Sparkle(), {1, 2, 3});
        if (frame % 11 == 1) particles.SpawnAttached(ParticleRecipes::Coins(), carrier, {0, 0.5f, 0});
        if (frame % 13 == 2) particles.Spawn(ParticleRecipes::Puff({0.9f, 0.2f, 0.4f, 0.8f}), Vec3(-1.0f));
        if (frame % 17 == 3) particles.Spawn(ParticleRecipes::Confetti(), Vec3(0.0f));
        if (frame % 19 == 4) particles.Spawn(ParticleRecipes::ScreenConfetti(), {270, 100, 0});
        if (frame % 23 == 5) particles.Spawn(ParticleRecipes::Burst(), {0, 0, 5});
        if (frame % 7 == 6) particles.Spawn(point, {2, 0, 0});
        if (frame % 29 == 7) particles.Spawn(screenRing, {100, 500, 0});
        if (frame % 31 == 8) particles.Spawn(plainBall, {0, 3, 0});
        world.Step(frame % 5 == 0 ? 1.0 / 30.0 : 1.0 / 60.0);
        history.Add(static_cast<uint64_t>(particles.LiveCount()));
        if (frame % 3 != 0)
            for (uint32_t i = 0; i < particles.LiveCount(); ++i)
                history.Add(particles.Sample(i));
    }
    history.Add(particles.Dropped());
    EXPECT_GT(particles.Dropped(), 0u); // the pool did overflow
    EXPECT_EQ(history.Value(), 2210698141561667980ull);
}

} // namespace
} // namespace platform::testing
