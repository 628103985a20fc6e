// Particles in pictures rendered without a display: where they show, what covers them, what they
// cost in draw calls.
#include "RenderFixture.h"
#include "content/LevelLoader.h"
#include "content/MainScene.h"
#include "platform/particles/ParticleRecipes.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "render/model/MeshNames.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::ParticleRecipe;
using platform::ParticleRecipes;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
using rendertest::RenderFixture;

// Used both for rendering and for projecting points in OnScreen, so that a projected point names
// the matching pixel.
constexpr int WIDTH = 360;
constexpr int HEIGHT = 640;

// Gives each test a fresh world with a main camera at z -7 and a fog object; a smaller z is
// therefore nearer the camera. Tests add objects, spawn particles, render, and compare pixels at
// projected positions. Rendering does not need a Step first, so a particle can be examined right
// where it was spawned.
class ParticleRender : public RenderFixture {
protected:
    ParticleRender() : world(platform::WorldServices::Quiet()) {
        GameObject& o = world.CreateObject("camera");
        o.GetTransform().SetPosition({0, 2, -7});
        o.GetTransform().SetLocalEulerAngles({10, 0, 0});
        camera = &o.AddComponent<platform::Camera>();
        world.AwakePending();
        camera->SetMain();
        GameObject& fog = world.CreateObject("Fog");
        platform::MeshRenderer& r = fog.AddComponent<platform::MeshRenderer>();
        r.mesh = render::mesh::FOG;
        r.materials = {platform::Material{"fog", {0.55f, 0.6f, 0.7f, 1}}};
    }

    // The cube mesh is one unit wide and stands on its origin, so the position is the centre of
    // its base: at y -0.5 with a height of 1 it reaches from -0.5 to 0.5.
    void AddCube(Vec3 at, Vec4 color, Vec3 scale = Vec3(1.0f)) {
        GameObject& o = world.CreateObject("cube");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalScale(scale);
        platform::MeshRenderer& r = o.AddComponent<platform::MeshRenderer>();
        r.mesh = render::mesh::CUBE;
        r.materials = {platform::Material{"cube", color}};
    }

    // One still particle, drawn the same all its life.
    static ParticleRecipe Dot(Vec4 color, float size, platform::ParticleShape shape,
                              platform::ParticleBlend blend = platform::ParticleBlend::Alpha) {
        // Equal minimum and maximum leave no spread in speed or lifetime, and equal start and end
        // keep size and colour constant. The lifetime of 10 seconds far outlasts the longest
        // stepping of a Dot here, 40 steps or about 0.67 seconds.
        ParticleRecipe r;
        r.count = 1;
        r.speedMin = r.speedMax = 0.0f;
        r.gravity = Vec3(0.0f);
        r.lifetimeMin = r.lifetimeMax = 10.0f;
        r.sizeStart = r.sizeEnd = size;
        r.colorStart = r.colorEnd = color;
        r.shape = shape;
        r.blend = blend;
        return r;
    }

    // Projects a world point to picture pixels and drops the depth, so the result does not tell
    // whether something covers the point.
    Vec2 OnScreen(Vec3 p) const {
        const Vec3 s = camera->WorldToScreenPoint(p, {WIDTH, HEIGHT});
        return {s.x, s.y};
    }

    // Fractions are cut off, not rounded: x 180.9 reads column 180.
    static Vec4 At(const render::PixelBuffer& p, Vec2 point) {
        return p.At(static_cast<int>(point.x), static_cast<int>(point.y));
    }

    // Writes the picture to the test's temporary folder and prints its path for viewing. A failed
    // write fails the test but lets it go on.
    static void Keep(const render::PixelBuffer& picture, const std::string& name) {
        const std::string path = ::testing::TempDir() + name;
        std::string error;
        EXPECT_TRUE(picture.WritePng(path, error)) << error;
        std::printf("picture: %s\n", path.c_str());
    }

    platform::World world;
    // Points at a component of an object in the world above, which it must not outlive.
    platform::Camera* camera = nullptr;
};

// The largest gap in any colour channel; alpha is ignored. (0.5, 0.5, 0.5) against (0.5, 0.7, 0.4)
// gives 0.2.
float Difference(Vec4 a, Vec4 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Several bursts in flight: the pixels change at the particles' centres and only near particles.
TEST_F(ParticleRender, BurstsChangeThePictureWhereTheirParticlesAre) {
    AddCube({0, -0.5f, 2}, {0.9f, 0.85f, 0.8f, 1}, {8, 1, 8});
    platform::ParticleSystem& particles = world.Particles();
    particles.Spawn(ParticleRecipes::Confetti(), {-1.5f, 0.2f, 1});
    particles.Spawn(ParticleRecipes::Coins(), {1.5f, 0.2f, 0});
    particles.Spawn(ParticleRecipes::Crumbs({0.6f, 0.35f, 0.2f, 1}), {0, 0.2f, -1});
    particles.Spawn(ParticleRecipes::Puff({0.95f, 0.95f, 1.0f, 0.8f}), {1.5f, 1.5f, 2});
    particles.Spawn(ParticleRecipes::Sparkle(), {-0.5f, 2.2f, 0});
    particles.Spawn(ParticleRecipes::Burst({1.0f, 0.4f, 0.7f, 1}), {0.8f, 2.6f, 1});
    // 14 steps are about 0.23 seconds, enough for the bursts to spread while many particles are
    // still alive.
    for (int i = 0; i < 14; ++i)
        world.Step(1.0 / 60.0);

    const render::PixelBuffer with = Render(world, WIDTH, HEIGHT);
    Keep(with, "bakeline_particle_bursts.png");
    // Six bursts from different recipes share a single draw call.
    EXPECT_EQ(Renderer().Stats().particleDrawCalls, 1);
    EXPECT_EQ(Renderer().Stats().particles, static_cast<int>(particles.LiveCount()));

    // The particles that cover their own centre well: big enough on screen and mostly opaque.
    std::vector<Vec2> centres, all;
    // The world must not be stepped between the render above and this sampling, or the positions
    // would no longer match the picture.
    for (uint32_t i = 0; i < particles.LiveCount(); ++i) {
        const platform::ParticleSample s = particles.Sample(i);
        const Vec2 c = OnScreen(s.position);
        // Small and faint particles are kept here too, because the check for untouched pixels has
        // to stay away from all of them.
        all.push_back(c);
        // Projects a point half a particle's size to the side, so this is a half width: 2 pixels
        // mean about 4 across.
        const float pixels = glm::length(OnScreen(s.position + Vec3(s.size * 0.5f, 0, 0)) - c);
        if (pixels >= 2.0f && s.color.a >= 0.6f && s.stretch > 0.5f) centres.push_back(c);
    }
    // Keeps the share tested below from resting on a handful of particles.
    ASSERT_GT(centres.size(), 40u);
    // Cleared without a step, so the second picture shows the same moment and differs only by the
    // particles.
    particles.Clear();
    const render::PixelBuffer without = Render(world, WIDTH, HEIGHT);
    EXPECT_EQ(Renderer().Stats().particleDrawCalls, 0);

    int changed = 0;
    for (Vec2 c : centres)
        if (Difference(At(with, c), At(without, c)) > 0.05f) ++changed;
    // A tenth may stay unchanged, since a centre can be hidden or match its background. The
    // division is in integers: for 45 centres the bound is 40, so at least 41 must change.
    EXPECT_GT(changed, static_cast<int>(centres.size() * 9 / 10)) << changed << " of " << centres.size();

    // Far from every particle nothing moved.
    int far = 0;
    // Every seventh pixel both ways gives 52 columns by 92 rows, 4784 samples.
    for (int y = 0; y < HEIGHT; y += 7) {
        for (int x = 0; x < WIDTH; x += 7) {
            bool near = false;
            for (Vec2 c : all)
                near = near || glm::length(c - Vec2(x, y)) < 40.0f;
            if (near) continue;
            ++far;
            // Colours come in steps of 1/255, so a rounding difference of one step passes and two
            // steps fail.
            EXPECT_LT(Difference(with.At(x, y), without.At(x, y)), 1.5f / 255.0f) << x << ", " << y;
        }
    }
    // Makes sure the loop really compared pixels and did not skip nearly all of them as near.
    EXPECT_GT(far, 500);
}

// Depth, colour and blending of single particles: alpha covers, additive brightens, a cube in
// front hides a particle.
TEST_F(ParticleRender, ParticlesAreCoveredByWhatStandsBeforeThemAndBlendByTheirMode) {
    // Spans y 0.5 to 1.7 and about 0.6 to each side of the origin in x and z.
    AddCube({0, 0.5f, 0}, {0.15f, 0.25f, 0.9f, 1}, Vec3(1.2f));
    platform::ParticleSystem& particles = world.Particles();
    const Vec3 before(-0.0f, 0.5f, -1.0f), behind(0.0f, 0.5f, 2.5f), aside(-2.0f, 0.5f, 0);
    // The reference without particles, for the hidden and the additive case.
    const render::PixelBuffer empty = Render(world, WIDTH, HEIGHT);

    particles.Spawn(Dot({1, 0.1f, 0.1f, 1}, 0.4f, platform::ParticleShape::Disc), before);
    render::PixelBuffer p = Render(world, WIDTH, HEIGHT);
    Vec4 c = At(p, OnScreen(before));
    // The cube behind is mostly blue, so high red with low blue means the disc has replaced its
    // colour.
    EXPECT_GT(c.r, 0.8f);
    EXPECT_LT(c.b, 0.25f);

    particles.Clear();
    // The line from the camera at (0, 2, -7) to this point meets the cube's front, z -0.6, at a
    // height of about 0.99, inside the cube's 0.5 to 1.7.
    particles.Spawn(Dot({1, 0.1f, 0.1f, 1}, 0.4f, platform::ParticleShape::Disc), behind);
    p = Render(world, WIDTH, HEIGHT);
    EXPECT_LT(Difference(At(p, OnScreen(behind)), At(empty, OnScreen(behind))), 1.5f / 255.0f);

    particles.Clear();
    particles.Spawn(
        Dot({0.0f, 0.5f, 0.0f, 1}, 0.6f, platform::ParticleShape::Disc, platform::ParticleBlend::Additive),
        aside);
    p = Render(world, WIDTH, HEIGHT);
    const Vec4 sky = At(empty, OnScreen(aside));
    c = At(p, OnScreen(aside));
    // The particle adds its green of 0.5 and the sum stops at 1: a background green of 0.3 would
    // give 0.8, one of 0.6 gives 1. Its red and blue are zero and so must leave those channels
    // alone.
    EXPECT_NEAR(c.g, std::min(1.0f, sky.g + 0.5f), 0.06f);
    EXPECT_NEAR(c.r, sky.r, 0.02f); // added to, not covered
    EXPECT_NEAR(c.b, sky.b, 0.02f);
}

// A label standing in the scene (a gate's or a board's text on its pill) with particles behind it
// and in front of it: the label stays readable over both, and a particle beside it still shows.
TEST_F(ParticleRender, LabelsInTheSceneStayOverTheParticlesAtTheirPlace) {
    const Vec4 pill{0.15f, 0.2f, 0.75f, 1};
    GameObject& board = world.CreateObject("Board");
    board.AddComponent<platform::RectTransform>().sizeDelta = {300, 100};
    board.GetTransform().SetPosition({0, 1.5f, 0});
    // Shrinks the 300 by 100 rectangle to 3 by 1 world units, wide enough to lie over the dots at
    // x -0.8 and 0.8.
    board.GetTransform().SetLocalScale(Vec3(0.01f));
    board.AddComponent<platform::Canvas>().space = platform::CanvasSpace::World;
    board.AddComponent<platform::Image>().color = pill;

    const Vec3 behind(-0.8f, 1.5f, 0.6f), before(0.8f, 1.5f, -0.6f), beside(0.0f, 0.5f, -0.6f);
    platform::ParticleSystem& particles = world.Particles();
    for (const Vec3 at : {behind, before, beside})
        particles.Spawn(Dot({1, 0.95f, 0.9f, 1}, 0.5f, platform::ParticleShape::Disc), at);
    world.Step(1.0 / 60.0);
    const render::PixelBuffer p = Render(world, WIDTH, HEIGHT);
    Keep(p, "bakeline_particle_label.png");
    EXPECT_LT(Difference(At(p, OnScreen(behind)), pill), 0.1f) << "a particle behind shows through";
    // This dot is nearer the camera than the board, so depth alone would put it on top; the label
    // must win all the same.
    EXPECT_LT(Difference(At(p, OnScreen(before)), pill), 0.1f) << "a particle covers the label";
    // Shows that dots are drawn at all; otherwise the two checks above would pass with no
    // particles in the picture.
    EXPECT_GT(At(p, OnScreen(beside)).r, 0.9f);
}

// Screen-space confetti over a screen canvas covering the window, with world bursts below it: one
// draw call per space.
TEST_F(ParticleRender, ScreenConfettiIsDrawnOverTheScreenUiInOneMoreDrawCall) {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<platform::RectTransform>();
    canvas.AddComponent<platform::Canvas>();
    GameObject& panel = world.CreateObject("panel", &canvas.GetTransform());
    platform::RectTransform& rect = panel.AddComponent<platform::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0.5f}; // the lower half
    rect.sizeDelta = Vec2(0.0f);
    rect.SetAnchoredPosition(Vec2(0.0f));
    panel.AddComponent<platform::Image>().color = {0.98f, 0.96f, 0.9f, 1};
    // Matches the picture's size, so that positions given in screen pixels fall on the same pixels
    // of the picture.
    world.Input().screenSize = {WIDTH, HEIGHT};

    platform::ParticleSystem& particles = world.Particles();
    particles.Spawn(Dot({0.2f, 0.8f, 0.3f, 1}, 0.5f, platform::ParticleShape::Disc), {0, 2, 0});
    // In screen space the size and position are in pixels, so this square is 60 wide around (180,
    // 160). It has no speed or gravity and still stands there when the pixel is read after the
    // steps.
    ParticleRecipe red = Dot({0.9f, 0.1f, 0.2f, 1}, 60.0f, platform::ParticleShape::Square);
    red.space = platform::ParticleSpace::Screen;
    particles.Spawn(red, {WIDTH / 2.0f, HEIGHT / 4.0f, 0});
    ParticleRecipe confetti = ParticleRecipes::ScreenConfetti();
    confetti.count = 120;
    particles.Spawn(confetti, {WIDTH * 0.5f, 0, 0});
    for (int i = 0; i < 40; ++i)
        world.Step(1.0 / 60.0);

    const render::PixelBuffer p = Render(world, WIDTH, HEIGHT);
    Keep(p, "bakeline_particle_screen.png");
    // One call for the world dot and one for the square and the confetti together.
    EXPECT_EQ(Renderer().Stats().particleDrawCalls, 2);
    const Vec4 c = p.At(WIDTH / 2, HEIGHT / 4);
    EXPECT_GT(c.r, 0.8f);
    EXPECT_LT(c.g, 0.25f);

    // Confetti of five colours shows over the panel and over the scene.
    int coloured = 0;
    // Counts strongly coloured samples by the spread between their channels. The panel's own
    // colour has a spread of 0.08 and the fog's 0.15, both far below 0.4.
    for (int y = 0; y < HEIGHT; y += 3)
        for (int x = 0; x < WIDTH; x += 3)
            if (const Vec4 px = p.At(x, y);
                std::max({px.r, px.g, px.b}) - std::min({px.r, px.g, px.b}) > 0.4f)
                ++coloured;
    EXPECT_GT(coloured, 200);
}

// The first level of the game with bursts around the runner: the picture a player would see.
TEST_F(ParticleRender, TheFirstLevelWithBurstsStaysWithinTwoMoreDrawCalls) {
    const content::LevelSetLoad levels = content::LoadLevelSet(content::ShippedLevelsFolder());
    ASSERT_TRUE(levels.errors.empty()) << levels.errors.front();
    // The game scene gets a world of its own, so the fixture's camera and fog play no part in this
    // picture.
    platform::World w(platform::WorldServices::Quiet());
    ASSERT_TRUE(content::BuildMainScene(w, levels.levels).empty());
    w.Input().screenSize = {540, 960};
    for (int i = 0; i < 10; ++i)
        w.Step(1.0 / 60.0);
    platform::Button* start = w.Find(content::controls::START)->GetComponent<platform::Button>();
    ASSERT_TRUE(w.Ui().Click(*start).Clicked());
    // 90 steps let the run go on for 1.5 seconds after the click.
    for (int i = 0; i < 90; ++i)
        w.Step(1.0 / 60.0);
    Render(w, 540, 960);
    // The baseline has to be read before the next Render, after which Stats describes the new
    // picture.
    const int plain = Renderer().Stats().drawCalls;

    platform::Transform& player = w.Find("Player")->GetTransform();
    // Taken once: the sparkles are attached to the runner, while the other world bursts stay
    // placed around this position as the runner moves on.
    const Vec3 at = player.Position();
    platform::ParticleSystem& particles = w.Particles();
    particles.SpawnAttached(ParticleRecipes::Sparkle(), player, {0, 1.5f, 0});
    particles.Spawn(ParticleRecipes::Coins(), at + Vec3(0.8f, 0.5f, 3));
    particles.Spawn(ParticleRecipes::Crumbs(), at + Vec3(-0.8f, 0.3f, 4));
    particles.Spawn(ParticleRecipes::Puff(), at + Vec3(0, 0.2f, 1));
    particles.Spawn(ParticleRecipes::Confetti(), at + Vec3(0, 0, 8));
    // Half of the 540 pixel width, at the top edge.
    particles.Spawn(ParticleRecipes::ScreenConfetti(), {270, 0, 0});
    for (int i = 0; i < 20; ++i)
        w.Step(1.0 / 60.0);
    const render::PixelBuffer p = Render(w, 540, 960);
    Keep(p, "bakeline_particle_demo.png");
    EXPECT_GT(Renderer().Stats().particles, 150);
    EXPECT_EQ(Renderer().Stats().particleDrawCalls, 2);
    // The two extra calls are those of the world and the screen particles. The scene has moved on
    // by 20 steps since the baseline, so this also needs its other draw calls not to have grown.
    EXPECT_LE(Renderer().Stats().drawCalls, plain + 2);
    std::printf("draw calls: %d without particles, %d with %d particles\n", plain,
                Renderer().Stats().drawCalls, Renderer().Stats().particles);
}

} // namespace
