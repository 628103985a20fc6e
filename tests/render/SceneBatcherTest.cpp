/*
 * Checks how a SceneBatcher turns a world into a SceneFrame: instances grouped into batches by
 * mesh, the fog colour, ground shadows, animator motion and the view matrix. The fixture holds a
 * quiet world with a main camera; a test places objects with Add and gets a frame from Build. A
 * batch refers to its instances by a first index and a count into one shared array, and a piece is
 * recognised by its position, read from the fourth column of its model matrix. The phase test
 * needs several worlds, so a free function makes a new one for each call.
 */
#include "render/gl/SceneBatcher.h"

#include "platform/scene/Animator.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/World.h"
#include "render/model/MeshLibrary.h"
#include "render/model/MeshNames.h"
#include "render/model/MotionNames.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using platform::GameObject;
using platform::Material;
using platform::MeshRenderer;
using platform::Vec3;
using platform::Vec4;
namespace mesh = render::mesh;

// The three colour channels differ, so a colour passed on with two of them swapped would not
// compare equal.
const Vec4 DEFAULT_FOG{0.1f, 0.2f, 0.3f, 1.0f};

class SceneBatcherTest : public ::testing::Test {
protected:
    SceneBatcherTest() : world(platform::WorldServices::Quiet()), batcher(library) {
        GameObject& cameraObject = world.CreateObject("camera");
        // From z -10, a larger z in these tests means farther away: pieces at z 5 and z 30 are
        // about 15 and 40 from the camera.
        cameraObject.GetTransform().SetPosition({0.0f, 2.0f, -10.0f});
        camera = &cameraObject.AddComponent<platform::Camera>();
        world.AwakePending();
        camera->SetMain();
    }

    // `at` is a world position even below a parent: the animator test puts a cube at x 12 under a
    // gate at x 10 and expects it 2 away, not 12. Without a list the piece gets one red material;
    // an explicit empty list gives it none.
    MeshRenderer& Add(std::string_view meshName, Vec3 at, std::vector<Material> materials = {Red()},
                      GameObject* parent = nullptr) {
        GameObject& o = world.CreateObject("piece", parent != nullptr ? &parent->GetTransform() : nullptr);
        o.GetTransform().SetPosition(at);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.mesh = std::string(meshName);
        r.materials.assign(materials.begin(), materials.end());
        return r;
    }

    // Pending objects are awoken first, so pieces added just before the call are part of the
    // frame. The frame is new each time but the batcher is kept, so a second call also shows what
    // the batcher remembers from the first.
    render::SceneFrame Build() {
        world.AwakePending();
        render::SceneFrame frame;
        // 0.5625 is 540 / 960, the proportions of the screen that the view test below measures
        // against.
        batcher.Build(world, 0.5625f, DEFAULT_FOG, frame);
        return frame;
    }

    static Material Red() { return {"red", {1, 0, 0, 1}}; }
    static Material Blue() { return {"blue", {0, 0, 1, 1}}; }
    // Sets the flag along with the alpha, so the tests here do not settle whether a low alpha
    // alone would count as transparent.
    static Material Glass(float alpha) {
        Material m{"glass", {1, 1, 1, alpha}};
        m.transparent = true;
        return m;
    }

    platform::World world;
    render::MeshLibrary library;
    // Has to be declared after `library`: members are constructed in order of declaration, and the
    // batcher is constructed from the library.
    render::SceneBatcher batcher;
    platform::Camera* camera = nullptr;
};

TEST_F(SceneBatcherTest, OneBatchPerMeshWhateverTheMaterialsWithEachInstanceInCreationOrder) {
    for (int i = 0; i < 40; ++i)
        Add(mesh::CUBE, {static_cast<float>(i), 0, 0}, {i % 2 == 0 ? Red() : Blue()});
    for (int i = 0; i < 5; ++i)
        Add(mesh::SPHERE, {0, 0, static_cast<float>(i)});
    // Created after the spheres, yet it has to join the cube batch, as the 41st instance at
    // `cubes.first + 40`.
    Add(mesh::CUBE, {100, 0, 0}, {Blue()});
    const render::SceneFrame frame = Build();

    ASSERT_EQ(frame.batches.size(), 2u);
    const int cube = library.Find(mesh::CUBE);
    // The test does not fix which mesh comes first, so the cube batch is found by its mesh index.
    const render::MeshBatch& cubes = frame.batches[0].mesh == cube ? frame.batches[0] : frame.batches[1];
    EXPECT_EQ(cubes.count, 41u);
    EXPECT_EQ(frame.instances.size(), 46u);
    for (uint32_t i = 0; i < 40; ++i) {
        const render::MeshInstance& instance = frame.instances[cubes.first + i];
        EXPECT_FLOAT_EQ(instance.model[3].x, static_cast<float>(i));
        EXPECT_EQ(instance.colors[0], i % 2 == 0 ? Red().color : Blue().color);
    }
    EXPECT_FLOAT_EQ(frame.instances[cubes.first + 40].model[3].x, 100.0f);
}

// Each cube stands at its own x, so the single instance left over can be recognised as the first
// one by its x of 0.
TEST_F(SceneBatcherTest, OnlyEnabledRenderersOnActiveLiveObjectsAreDrawn) {
    Add(mesh::CUBE, {0, 0, 0});
    Add(mesh::CUBE, {1, 0, 0}).GetGameObject().SetActive(false);
    Add(mesh::CUBE, {2, 0, 0}).SetEnabled(false);
    GameObject& parent = world.CreateObject("hidden parent");
    parent.SetActive(false);
    // The child itself is not switched off; it has to disappear because its parent is inactive.
    Add(mesh::CUBE, {3, 0, 0}, {Red()}, &parent);
    MeshRenderer& doomed = Add(mesh::CUBE, {4, 0, 0});
    // No step runs between the destruction and the build, so the cube has to be left out from the
    // moment it is destroyed.
    world.Destroy(&doomed.GetGameObject());
    const render::SceneFrame frame = Build();
    ASSERT_EQ(frame.instances.size(), 1u);
    EXPECT_FLOAT_EQ(frame.instances[0].model[3].x, 0.0f);
}

TEST_F(SceneBatcherTest, TheFogMeshGivesTheFogColourAndIsNotDrawn) {
    // With no fog mesh in the world, the frame takes the colour handed to Build.
    EXPECT_EQ(Build().fogColor, DEFAULT_FOG);
    Add(mesh::FOG, {0, 0, 0}, {Material{"fog3", {0.9f, 0.5f, 0.7f, 1}}});
    Add(mesh::CUBE, {0, 0, 0});
    const render::SceneFrame frame = Build();
    EXPECT_TRUE(frame.fogFromScene);
    EXPECT_EQ(frame.fogColor, Vec4(0.9f, 0.5f, 0.7f, 1));
    // Two renderers but one instance: the fog mesh only lends its colour.
    EXPECT_EQ(frame.instances.size(), 1u);
}

TEST_F(SceneBatcherTest, AnUnknownMeshIsSkippedWithOneWarningNamingObjectAndMesh) {
    Add("teapot", {0, 0, 0}).GetGameObject().name = "Kettle";
    Add("teapot", {1, 0, 0});
    // Empties the log, so that the lines counted below come from the two builds alone.
    world.GetLog().TakeLines();
    EXPECT_TRUE(Build().instances.empty());
    // Two objects with the unknown mesh and two builds make four occasions to warn. One line is
    // expected, and it names the first object, so the warning is given once per mesh rather than
    // per object or per frame.
    Build();
    const std::vector<platform::LogLine> lines = world.GetLog().TakeLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, platform::LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("'Kettle'"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("'teapot'"), std::string::npos) << lines[0].text;
}

TEST_F(SceneBatcherTest, PartsWithoutTheirOwnMaterialTakeTheLastAndFlagsCarryOver) {
    Material glow{"glow", {0, 1, 0, 1}};
    glow.emissive = true;
    // Two materials for a mesh with at least three parts: part 0 is red, part 1 glows, and part 2
    // has to take over both the colour and the emissive flag of the last material.
    Add(mesh::KING_CAKE, {0, 0, 0}, {Red(), glow});
    Add(mesh::CHARACTER, {1, 0, 0}, {});
    const render::SceneFrame frame = Build();
    ASSERT_EQ(frame.instances.size(), 2u);
    // Each mesh has a single instance, so knowing which batch comes first also tells which
    // instance is the cake.
    const bool cakeFirst = frame.batches[0].mesh == library.Find(mesh::KING_CAKE);
    const render::MeshInstance& cake = frame.instances[cakeFirst ? 0 : 1];
    EXPECT_EQ(cake.colors[0], Red().color);
    EXPECT_EQ(cake.colors[1], glow.color);
    EXPECT_EQ(cake.colors[2], glow.color); // the crown
    EXPECT_EQ(cake.shading[0], static_cast<float>(render::Shading::Lit));
    EXPECT_EQ(cake.shading[2], static_cast<float>(render::Shading::Emissive));
    const render::MeshInstance& figure = frame.instances[cakeFirst ? 1 : 0];
    EXPECT_GT(figure.colors[0].a, 0.0f); // no materials at all: a visible default
}

TEST_F(SceneBatcherTest, TransparentInstancesComeAfterOpaqueOnesFarthestFirst) {
    // Created in the order z 5, 30, 10, so neither creation order nor its reverse would give the
    // expected result.
    Add(mesh::QUAD, {0, 0, 5}, {Glass(0.5f)});
    Add(mesh::QUAD, {0, 0, 30}, {Glass(0.5f)});
    Add(mesh::CUBE, {0, 0, 10}, {Glass(0.4f)});
    Add(mesh::QUAD, {0, 0, 20}, {Red()});
    const render::SceneFrame frame = Build();
    // One opaque batch and three transparent ones. Sorted by distance, the glass cube at z 10
    // falls between the quads at 30 and 5, so those two quads cannot share a batch although their
    // mesh is the same.
    ASSERT_EQ(frame.batches.size(), 4u);
    EXPECT_FALSE(frame.batches[0].transparent);
    std::vector<float> order;
    for (size_t i = 1; i < frame.batches.size(); ++i) {
        EXPECT_TRUE(frame.batches[i].transparent);
        for (uint32_t k = 0; k < frame.batches[i].count; ++k) {
            order.push_back(frame.instances[frame.batches[i].first + k].model[3].z);
        }
    }
    EXPECT_EQ(order, (std::vector<float>{30, 10, 5}));
}

TEST_F(SceneBatcherTest, ShadowsLieOnTheGroundUnderCastersAndFadeWithHeight) {
    Add(mesh::CUBE, {2, 0, 3}).castsShadow = true;
    Add(mesh::CUBE, {0, 1.5f, 0}).castsShadow = true;
    Add(mesh::CUBE, {0, 10, 0}).castsShadow = true; // too high to cast
    Add(mesh::CUBE, {0, -2, 0}).castsShadow = true; // fallen into a pit
    Add(mesh::CUBE, {5, 0, 0});                     // casts none
    const render::SceneFrame frame = Build();
    // Only the cubes at heights 0 and 1.5 cast, and their shadows come in the order the cubes were
    // created.
    ASSERT_EQ(frame.shadows.size(), 2u);
    const render::ShadowInstance& low = frame.shadows[0];
    EXPECT_FLOAT_EQ(low.centerAndRadiusX.x, 2.0f);
    EXPECT_FLOAT_EQ(low.centerAndRadiusX.z, 3.0f);
    // The small tolerance lets a shadow lie slightly off the ground plane.
    EXPECT_NEAR(low.centerAndRadiusX.y, 0.0f, 0.05f);
    EXPECT_GT(low.centerAndRadiusX.w, 0.5f); // at least the cube's half width
    EXPECT_GT(low.radiusZAndAlpha.y, frame.shadows[1].radiusZAndAlpha.y);
}

TEST_F(SceneBatcherTest, AnimatorMotionMovesItsSubtreeAboutItsOwnObjectWhileEnabled) {
    GameObject& gate = world.CreateObject("gate");
    gate.GetTransform().SetPosition({10, 0, 0});
    platform::Animator& animator = gate.AddComponent<platform::Animator>();
    animator.motion = std::string(render::motion::SPIN);
    Add(mesh::CUBE, {12, 0, 0}, {Red()}, &gate);
    const Vec3 before(Build().instances[0].model[3]);
    world.Step(0.25);
    world.Step(0.25); // speed 1: half a second is a quarter turn
    const Vec3 after(Build().instances[0].model[3]);
    EXPECT_NEAR(glm::distance(before, Vec3(10, 0, 0)), 2.0f, 1e-3f); // turning about the gate
    EXPECT_NEAR(glm::distance(after, Vec3(10, 0, 0)), 2.0f, 1e-3f);
    // A quarter turn on a circle of radius 2 moves the cube along a chord of 2 times the root of
    // 2, about 2.83.
    EXPECT_NEAR(glm::distance(before, after), 2.0f * std::sqrt(2.0f), 1e-2f);
    animator.SetEnabled(false);
    // Disabling the animator gives back the cube's placed x of 12 at once, with no step in
    // between.
    EXPECT_FLOAT_EQ(Build().instances[0].model[3].x, 12.0f);
}

// A motion's phase comes from where its object stands, not from how many objects the world made
// before it: a picture of the same scene does not change when an unrelated object is added.
std::vector<float> BobbingHeights(int unrelatedObjectsFirst, int steps) {
    platform::World world(platform::WorldServices::Quiet());
    for (int i = 0; i < unrelatedObjectsFirst; ++i)
        world.CreateObject("unrelated");
    GameObject& cameraObject = world.CreateObject("camera");
    cameraObject.GetTransform().SetPosition({0.0f, 2.0f, -10.0f});
    platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();
    world.AwakePending();
    camera.SetMain();
    // The two items differ only in z, so a difference between their heights has to come from where
    // they stand.
    for (const float z : {5.0f, 6.0f}) {
        GameObject& item = world.CreateObject("item");
        item.GetTransform().SetPosition({0, 0, z});
        platform::Animator& animator = item.AddComponent<platform::Animator>();
        animator.motion = std::string(render::motion::BOB);
        MeshRenderer& r = item.AddComponent<MeshRenderer>();
        r.mesh = std::string(mesh::CUBE);
        const std::vector<Material> red{{"red", {1, 0, 0, 1}}};
        r.materials.assign(red.begin(), red.end());
    }
    for (int i = 0; i < steps; ++i)
        world.Step(0.25);
    world.AwakePending();
    render::MeshLibrary library;
    render::SceneBatcher batcher(library);
    render::SceneFrame frame;
    batcher.Build(world, 0.5625f, DEFAULT_FOG, frame);
    // Both items use the cube mesh and so share a batch, which keeps creation order: the first
    // height belongs to z 5, the second to z 6.
    std::vector<float> y;
    for (const render::MeshInstance& i : frame.instances)
        y.push_back(i.model[3].y);
    return y;
}

TEST(SceneBatcherMotion, APhaseDependsOnTheObjectsPlaceAloneAndKeepsNeighboursOutOfStep) {
    for (const int steps : {0, 3}) { // before the animators start, and after
        const std::vector<float> alone = BobbingHeights(0, steps);
        ASSERT_EQ(alone.size(), 2u);
        EXPECT_NE(alone[0], alone[1]) << "like objects a metre apart bob in step";
        // The vectors are compared exactly, so seven earlier objects may not shift a height by
        // even a rounding error.
        EXPECT_EQ(BobbingHeights(7, steps), alone) << "the phase follows the objects made before it";
    }
}

// The picture must agree with the engine's own screen mapping, which the UI's hit tests use.
TEST_F(SceneBatcherTest, ViewMatchesTheCamerasScreenPoints) {
    // Pitched and turned, because a camera looking straight ahead could hide a wrong rotation
    // order or sign.
    camera->GetTransform().SetLocalEulerAngles({25.0f, 10.0f, 0.0f});
    const render::SceneFrame frame = Build();
    const platform::Vec2 screen(540, 960);
    for (const Vec3 p : {Vec3(3, 0, 5), Vec3(-2, 1, 12), Vec3(0.5f, -1, 30)}) {
        const Vec4 clip = frame.viewProjection * Vec4(p, 1.0f);
        // Dividing by w gives coordinates from -1 to 1 for points in view. Adding 1, halving and
        // scaling makes pixels: an x of 0.5 on a screen 540 wide becomes 405. Neither axis is
        // flipped, so y has to grow upwards on both sides of the comparison.
        const platform::Vec2 ndc = platform::Vec2(clip) / clip.w;
        const Vec3 expected = camera->WorldToScreenPoint(p, screen);
        EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * screen.x, expected.x, 0.05f);
        EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * screen.y, expected.y, 0.05f);
    }
}

TEST_F(SceneBatcherTest, WithoutAMainCameraNothingOfTheSceneIsPlaced) {
    world.Destroy(&camera->GetGameObject());
    world.Step(0.0);
    // Leaves the world with something to draw, so the missing camera is the reason the frame
    // reports none.
    Add(mesh::CUBE, {0, 0, 0});
    EXPECT_FALSE(Build().hasCamera);
}

} // namespace
