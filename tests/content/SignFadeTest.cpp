// The gates' signs fade together from their track: after every frame each live sign must show what
// the rule gives for its own distance to the following camera, however the camera moves and
// whichever signs come and go.
#include "content/SignFade.h"

#include "content/Looks.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using content::SignFade;
using platform::GameObject;
using platform::Vec3;
using platform::Vec4;

constexpr float PILL_ALPHA = 0.9f;
constexpr float LABEL_ALPHA = 0.75f;

class SignFades : public ::testing::Test {
protected:
    platform::World world{platform::WorldServices::Quiet()};
    GameObject& runner = world.CreateObject("Runner");
    GameObject& eye = world.CreateObject("Camera");
    platform::Camera& camera = eye.AddComponent<platform::Camera>();
    platform::PositionConstraint& follow = eye.AddComponent<platform::PositionConstraint>();
    std::vector<GameObject*> signs;

    void SetUp() override {
        camera.SetMain();
        follow.source = &runner.GetTransform();
        follow.offset = {0.0f, 5.0f, -8.0f};
        // Out of track order, two close together, one under a moved parent.
        for (float z : {20.0f, 12.0f, 30.0f, 30.5f})
            AddSign(nullptr, z);
        GameObject& gate = world.CreateObject("Gate");
        gate.GetTransform().SetPosition({1.0f, 0.0f, 40.0f});
        AddSign(&gate, 3.0f);
    }

    GameObject& AddSign(GameObject* parent, float z) {
        GameObject& sign =
            content::WorldSign(world, "Sign", parent, "SIGN", {0.0f, 3.0f, z}, {300.0f, 100.0f},
                               Vec4(1.0f, 0.5f, 0.2f, PILL_ALPHA), Vec4(1.0f, 1.0f, 1.0f, LABEL_ALPHA));
        SignFade& fade = sign.AddComponent<SignFade>();
        fade.pill = sign.GetComponent<platform::Image>();
        fade.label = sign.GetComponentInChildren<platform::Text>();
        signs.push_back(&sign);
        return sign;
    }

    void RunTo(float z) {
        runner.GetTransform().SetPosition({0.0f, 0.0f, z});
        world.Step(1.0 / 60.0);
    }

    static float Pill(const GameObject& sign) { return sign.GetComponent<platform::Image>()->color.a; }
    static float Label(const GameObject& sign) {
        return sign.GetComponentInChildren<platform::Text>()->color.a;
    }

    // Every live sign shows the rule for its own place; the others keep what they showed last.
    void ExpectFaded(const char* when, float at) {
        const float cameraZ = eye.GetTransform().Position().z;
        for (const GameObject* sign : signs) {
            if (sign == nullptr || !sign->ActiveInHierarchy()) continue;
            const float shown =
                follow.IsEnabled() ? SignFade::ShownAt(sign->GetTransform().Position().z - cameraZ) : 1.0f;
            ASSERT_EQ(Pill(*sign), PILL_ALPHA * shown) << when << " at " << at;
            ASSERT_EQ(Label(*sign), LABEL_ALPHA * shown) << when << " at " << at;
        }
    }
};

TEST_F(SignFades, EachSignFollowsTheRuleAsTheRunnerPassesThem) {
    for (float z = 0.0f; z < 60.0f; z += 0.07f) {
        RunTo(z);
        ExpectFaded("running", z);
    }
    EXPECT_EQ(Pill(*signs[1]), 0.0f) << "passed signs are gone";
}

TEST_F(SignFades, ACameraThatJumpsBackOrStopsFollowingShowsTheSignsAgain) {
    for (float z = 0.0f; z < 45.0f; z += 0.5f)
        RunTo(z);
    RunTo(0.0f); // the next level starts behind every sign
    ExpectFaded("jumped back", 0.0f);
    EXPECT_EQ(Pill(*signs[1]), PILL_ALPHA);
    for (float z = 0.0f; z < 32.0f; z += 0.3f)
        RunTo(z);
    follow.SetEnabled(false); // the finish view
    RunTo(32.0f);
    ExpectFaded("not following", 32.0f);
    EXPECT_EQ(Pill(*signs[2]), PILL_ALPHA);
    follow.SetEnabled(true);
    RunTo(32.2f);
    ExpectFaded("following again", 32.2f);
    EXPECT_EQ(Pill(*signs[2]), 0.0f);
}

TEST_F(SignFades, SignsThatComeAndGoDuringTheRun) {
    float z = 0.0f;
    auto runTo = [&](float end) {
        for (; z < end; z += 0.11f) {
            RunTo(z);
            ExpectFaded("running", z);
        }
    };
    runTo(5.0f);
    world.Destroy(signs[1]); // the first on the track, which fades the others
    signs[1] = nullptr;
    runTo(13.5f);
    signs[0]->SetActive(false);
    runTo(22.0f);
    const float hidden = Pill(*signs[0]);
    EXPECT_EQ(hidden, PILL_ALPHA) << "a sign put away before its fade keeps what it showed";
    signs[0]->SetActive(true);
    runTo(24.0f);
    AddSign(nullptr, 33.0f);
    AddSign(nullptr, 29.0f);
    runTo(50.0f);
    for (GameObject* sign : signs)
        if (sign != nullptr) world.Destroy(sign);
    RunTo(50.5f); // no signs left: nothing to do
}

TEST_F(SignFades, WithoutAMainCameraTheSignsAreLeftAsTheyAre) {
    RunTo(22.0f);
    ExpectFaded("running", 22.0f);
    const float before = Pill(*signs[0]);
    world.Destroy(&eye);
    RunTo(30.0f);
    EXPECT_EQ(Pill(*signs[0]), before);
}

} // namespace
