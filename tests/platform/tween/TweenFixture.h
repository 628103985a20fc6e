#pragma once
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

#include <gtest/gtest.h>
#include <string>

namespace platform::testing {

// A quiet world and its tweens; frames are whole World::Step calls, so tweens advance in phase 6.
class TweenTest : public ::testing::Test {
protected:
    World world{WorldServices::Quiet()};
    TweenManager& tweens = world.Tweens();

    Transform& Make(const std::string& name, const Vec3& localPosition = Vec3(0.0f),
                    Transform* parent = nullptr) {
        Transform& t = world.CreateObject(name, parent).GetTransform();
        t.SetLocalPosition(localPosition);
        return t;
    }
    // Frames of dt until `seconds` have passed (dt should divide it exactly in binary).
    void Run(float seconds, float dt = 0.125f) {
        for (float t = 0.0f; t < seconds; t += dt)
            world.Step(dt);
    }
};

} // namespace platform::testing
