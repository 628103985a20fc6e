#pragma once
#include "platform/particles/ParticleRecipe.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/World.h"

#include <gtest/gtest.h>
#include <vector>

namespace platform::testing {

// A quiet world and its particles; frames are whole World::Step calls.
class ParticleTest : public ::testing::Test {
protected:
    World world{WorldServices::Quiet()};
    ParticleSystem& particles = world.Particles();

    // One particle flying straight along direction at speed, living long, drawn the same all its life.
    static ParticleRecipe Shot(Vec3 direction, float speed, Vec3 gravity) {
        ParticleRecipe r;
        r.name = "shot";
        r.count = 1;
        r.spread = ParticleSpread::Cone;
        r.coneAngle = 0.0f;
        r.direction = direction;
        r.speedMin = r.speedMax = speed;
        r.gravity = gravity;
        r.lifetimeMin = r.lifetimeMax = 100.0f;
        return r;
    }

    void Run(int frames, double dt = 0.125) {
        for (int i = 0; i < frames; ++i)
            world.Step(dt);
    }

    std::vector<ParticleSample> Samples() const {
        std::vector<ParticleSample> all;
        for (uint32_t i = 0; i < particles.LiveCount(); ++i)
            all.push_back(particles.Sample(i));
        return all;
    }
};

} // namespace platform::testing
