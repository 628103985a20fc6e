/*
 * Checks which collider a ray cast through the physics world reports, and at what distance and
 * point. Each table row gets its own scene with two boxes in line, steps once, applies a change
 * and then casts, so the answer has to reflect the scene as it is now and not as the last step saw
 * it. A separate test settles ties.
 */
#include "PhysicsFixture.h"
#include "platform/scene/Camera.h"

#include <cmath>

namespace platform::testing {
namespace {

struct PickCase {
    std::string name;
    // Runs after the physics step and before the cast. The World is passed for rows that need to
    // create further objects.
    std::function<void(World&, GameObject& near, GameObject& far)> change;
    Ray ray;
    float maxDistance;
    std::string hit; // empty: nothing
    float distance;
};

TEST(RaycastTest, NearestEnabledColliderOnAnActiveObject) {
    // Two unit boxes on the z axis: "near" at z = 5 (face at 4.5), "far" at z = 10 (face at 9.5).
    const auto none = [](World&, GameObject&, GameObject&) {};
    const Ray forward{{0, 0, 0}, {0, 0, 1}};
    // A start inside a box does not hit that box: from z = 5 the ray goes on to the far face, 9.5
    // - 5 = 4.5 away. Distances are in world units whatever the length of the direction, so (0, 0,
    // 3) still gives 4.5. A zero direction, a NaN origin and a negative limit are all plain
    // misses.
    const PickCase cases[] = {
        {"nearest of two", none, forward, 100, "near", 4.5f},
        {"trigger boxes count",
         [](World&, GameObject& near, GameObject&) { near.GetComponent<BoxCollider>()->isTrigger = true; },
         forward, 100, "near", 4.5f},
        {"disabled collider skipped",
         [](World&, GameObject& near, GameObject&) { near.GetComponent<BoxCollider>()->SetEnabled(false); },
         forward, 100, "far", 9.5f},
        {"inactive object skipped", [](World&, GameObject& near, GameObject&) { near.SetActive(false); },
         forward, 100, "far", 9.5f},
        {"not far enough", none, forward, 4.0f, "", 0},
        {"miss beside", none, Ray{{0.6f, 0, 0}, {0, 0, 1}}, 100, "", 0},
        {"pointing away", none, Ray{{0, 0, 0}, {0, 0, -1}}, 100, "", 0},
        {"starting inside the near box", none, Ray{{0, 0, 5}, {0, 0, 1}}, 100, "far", 4.5f},
        {"direction not unit length", none, Ray{{0, 0, 0}, {0, 0, 3}}, 100, "near", 4.5f},
        {"zero direction", none, Ray{{0, 0, 0}, {0, 0, 0}}, 100, "", 0},
        {"origin not a number", none, Ray{{std::nanf(""), 0, 0}, {0, 0, 1}}, 100, "", 0},
        {"negative distance", none, forward, -1.0f, "", 0},
        {"moved since the last step",
         [](World&, GameObject& near, GameObject&) {
             near.GetTransform().SetPosition({0, 0, 2});
         },
         forward, 100, "near", 1.5f},
        {"turned and stretched: the near box now covers x = 0.6",
         [](World&, GameObject& near, GameObject&) {
             // The turn lays local z along world x. Stretched to 2, the box reaches 1 either way
             // on x and so covers 0.6, while its depth stays 1 and its face stays at 4.5.
             near.GetTransform().SetLocalEulerAngles({0, 90, 0});
             near.GetTransform().SetLocalScale({1, 1, 2});
         },
         Ray{{0.6f, 0, 0}, {0, 0, 1}}, 100, "near", 4.5f},
        {"scaled by a parent",
         [](World& world, GameObject& near, GameObject&) {
             GameObject& holder = world.CreateObject("holder");
             holder.GetTransform().SetLocalScale({1, 1, 3});
             // The box keeps its world place at z = 5 when attached. Resetting its local scale
             // then lets the parent's factor of 3 through: half depth 1.5, face at 3.5.
             near.GetTransform().SetParent(&holder.GetTransform(), true);
             near.GetTransform().SetLocalScale({1, 1, 1});
         },
         forward, 100, "near", 3.5f},
    };
    for (const PickCase& c : cases) {
        PhysicsScene scene;
        GameObject& near = scene.Trigger("near", {0, 0, 5});
        GameObject& far = scene.Trigger("far", {0, 0, 10});
        // Trigger() builds boxes without a body; clearing the flag makes the near one solid, so
        // the rows cover both kinds.
        scene.ColliderOf(near).isTrigger = false;
        scene.Step();
        c.change(scene.world, near, far);
        RaycastHit hit;
        const bool found = scene.world.Physics().Raycast(c.ray, c.maxDistance, hit);
        ASSERT_EQ(found, !c.hit.empty()) << c.name;
        if (!found) {
            EXPECT_EQ(hit.collider, nullptr) << c.name;
            continue;
        }
        EXPECT_EQ(hit.collider->GetGameObject().name, c.hit) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
        // Reached only for hits, so the zero direction is never normalised here.
        const Vec3 expectedPoint = c.ray.origin + glm::normalize(c.ray.direction) * c.distance;
        EXPECT_TRUE(math::ApproxEqual(hit.point, expectedPoint)) << c.name;
    }
}

TEST_F(PhysicsFixture, RaycastTieGoesToTheEarlierCollider) {
    // Both boxes have the same place and size, so distance cannot separate them and only creation
    // order is left.
    Trigger("first", {0, 0, 5});
    Trigger("second", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(world.Physics().Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, 100, hit));
    EXPECT_EQ(hit.collider->GetGameObject().name, "first");
}

} // namespace
} // namespace platform::testing
