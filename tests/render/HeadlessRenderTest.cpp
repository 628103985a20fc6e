// Pictures rendered without a display, checked for what a player would see.
#include "PngFile.h"
#include "RenderFixture.h"
#include "content/LevelLoader.h"
#include "content/MainScene.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "render/gl/OffscreenTarget.h"
#include "render/model/MeshNames.h"
#include "render/model/SpriteNames.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

using platform::GameObject;
using platform::Material;
using platform::MeshRenderer;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;
using rendertest::Luminance;
using rendertest::RenderFixture;
namespace mesh = render::mesh;

// Builds small scenes in one world for the renderer of the base fixture. The test framework makes
// a new fixture object for each test, so no object or fog colour carries over from one test to the
// next.
class HeadlessRender : public RenderFixture {
protected:
    HeadlessRender() : world(platform::WorldServices::Quiet()) {}

    platform::Camera& AddCamera(Vec3 at, Vec3 euler = Vec3(0.0f)) {
        GameObject& o = world.CreateObject("camera");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalEulerAngles(euler);
        platform::Camera& camera = o.AddComponent<platform::Camera>();
        // The tests never step this world themselves, so the new component is awakened here,
        // before it becomes the main camera.
        world.AwakePending();
        camera.SetMain();
        return camera;
    }

    // The one name serves as object name, mesh and material name. Two calls with the same mesh
    // therefore differ in their materials by colour alone.
    MeshRenderer& AddMesh(std::string_view name, Vec3 at, Vec4 color, Vec3 scale = Vec3(1.0f)) {
        GameObject& o = world.CreateObject(std::string(name));
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalScale(scale);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.mesh = std::string(name);
        r.materials = {Material{std::string(name), color}};
        return r;
    }

    // The fog is a mesh renderer whose material carries the colour. The first call creates it and
    // later calls only replace the material, so a test can change the colour between two renders
    // without ending up with two fog objects.
    void SetFog(Vec4 color) {
        if (_fog == nullptr) {
            _fog = &world.CreateObject("Fog").AddComponent<MeshRenderer>();
            _fog->mesh = mesh::FOG;
        }
        _fog->SetMaterial(Material{"fog", color});
    }

    GameObject& ScreenCanvas() {
        GameObject& root = world.CreateObject("Canvas");
        root.AddComponent<platform::RectTransform>();
        root.AddComponent<platform::Canvas>();
        return root;
    }

    // Both anchors are the same point, so the size delta is the element's full size. The anchors
    // have to be set before the anchored position, which is turned into a local position relative
    // to them.
    GameObject& Element(GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
        GameObject& o = world.CreateObject("element", &parent.GetTransform());
        platform::RectTransform& rect = o.AddComponent<platform::RectTransform>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.sizeDelta = size;
        rect.SetAnchoredPosition(position);
        return o;
    }

    platform::Text& AddText(GameObject& o, const char* text, float size, Vec4 color) {
        platform::Text& t = o.AddComponent<platform::Text>();
        t.text = text;
        t.fontSize = size;
        t.color = color;
        return t;
    }

    // The result is in pixels counted from the bottom-left corner, the same way PixelBuffer::At
    // counts, so it can be used to look up the pixel. The size must be that of the rendered
    // picture.
    platform::Vec2 ScreenPoint(const platform::Camera& camera, Vec3 p, Vec2 size) {
        const Vec3 s = camera.WorldToScreenPoint(p, size);
        return {s.x, s.y};
    }

    platform::World world;

private:
    // Null until the first SetFog. The world owns the component; this pointer is only for reaching
    // it again.
    MeshRenderer* _fog = nullptr;
};

struct Spread {
    // The two start the wrong way round so that the first pixel sets both. A rectangle without
    // pixels leaves max - min at -1, which would pass a check for a flat area.
    float min = 1.0f, max = 0.0f;
    float darkShare = 0.0f; // pixels well below the brightest
};

Spread LuminanceIn(const render::PixelBuffer& p, platform::Rect r) {
    Spread s;
    int dark = 0, count = 0;
    // The edges are cut down to whole pixels and the upper ones are left out: 10.7 to 20.2 covers
    // 10 to 19. Nothing is clamped here, so the rectangle has to lie within the picture.
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y) {
        for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
            const float l = Luminance(p.At(x, y));
            s.min = std::min(s.min, l);
            s.max = std::max(s.max, l);
            ++count;
            // Dark means a luminance under the fixed value 0.5, whatever the brightest pixel is.
            if (l < 0.5f) ++dark;
        }
    }
    s.darkShare = count > 0 ? static_cast<float>(dark) / static_cast<float>(count) : 0.0f;
    return s;
}

// Compares channel by channel and leaves alpha out. A tolerance of 2/255 allows two steps of an
// 8-bit channel.
bool Near(Vec4 a, Vec4 b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Text on a screen canvas and on a world-space canvas standing in the scene: dark glyphs on a
// light backdrop show as strong contrast in the label's rectangle, and only there.
TEST_F(HeadlessRender, LabelsShowTheirTextOnScreenAndInTheWorld) {
    AddCamera({0, 1, -6});
    SetFog({0.95f, 0.95f, 0.95f, 1});
    GameObject& screen = ScreenCanvas();
    // At 540 x 960 a canvas unit is half a pixel, so this label is 350 x 100 pixels around the
    // height 720. That keeps it well above the bottom 300 rows, which are checked to be empty.
    GameObject& label = Element(screen, {0.5f, 0.75f}, Vec2(0.0f), {700, 200});
    platform::Text& screenText = AddText(label, "BAKELINE", 120.0f, {0.1f, 0.1f, 0.15f, 1});

    GameObject& board = world.CreateObject("Board");
    board.AddComponent<platform::RectTransform>().sizeDelta = {300, 100};
    board.GetTransform().SetPosition({0, 0, 0});
    // Brings the 300 x 100 units of the board down to 3 x 1 units of the scene, and the font size
    // of 80 to 0.8.
    board.GetTransform().SetLocalScale(Vec3(0.01f));
    board.AddComponent<platform::Canvas>().space = platform::CanvasSpace::World;
    platform::Text& worldText = AddText(board, "x5", 80.0f, {0.1f, 0.1f, 0.15f, 1});

    render::PixelBuffer picture = Render(world, 540, 960);
    for (platform::RectTransform* rect :
         {label.GetComponent<platform::RectTransform>(), board.GetComponent<platform::RectTransform>()}) {
        const platform::Rect region = rect->ScreenRect();
        ASSERT_FALSE(region.IsEmpty());
        const Spread s = LuminanceIn(picture, region);
        EXPECT_GT(s.max - s.min, 0.6f) << rect->GetGameObject().name;
        // The lower bound proves that glyphs were drawn. The upper one rules out a solid dark
        // block, which would give the same contrast without being text.
        EXPECT_GT(s.darkShare, 0.03f) << rect->GetGameObject().name;
        EXPECT_LT(s.darkShare, 0.7f) << rect->GetGameObject().name;
    }
    // Nothing dark outside the labels.
    EXPECT_LT(LuminanceIn(picture, {{0, 0}, {540, 300}}).max - LuminanceIn(picture, {{0, 0}, {540, 300}}).min,
              0.05f);

    // With the text gone the same area must be flat, which shows that the contrast measured before
    // came from the glyphs and not from the backdrop.
    screenText.text.clear();
    worldText.text.clear();
    picture = Render(world, 540, 960);
    const Spread blank = LuminanceIn(picture, label.GetComponent<platform::RectTransform>()->ScreenRect());
    EXPECT_LT(blank.max - blank.min, 0.05f);
}

TEST_F(HeadlessRender, ObjectsOfDifferentMaterialsShowTheirColoursWhereTheCameraPutsThem) {
    const platform::Camera& camera = AddCamera({0, 1.5f, -5}, {10, 0, 0});
    AddMesh(mesh::CUBE, {-1.2f, 0, 0}, {0.9f, 0.15f, 0.15f, 1});
    AddMesh(mesh::CUBE, {1.2f, 0, 0}, {0.15f, 0.2f, 0.9f, 1});
    const Vec2 size(400, 300);
    const render::PixelBuffer picture = Render(world, 400, 300);
    // The sampled points lie on the side of the cubes towards the camera, half a unit up and half
    // a unit nearer than the positions given to AddMesh.
    const Vec2 left = ScreenPoint(camera, {-1.2f, 0.5f, -0.5f}, size);
    const Vec2 right = ScreenPoint(camera, {1.2f, 0.5f, -0.5f}, size);
    EXPECT_LT(left.x, right.x); // +x is right on screen
    const Vec4 red = picture.At(static_cast<int>(left.x), static_cast<int>(left.y));
    const Vec4 blue = picture.At(static_cast<int>(right.x), static_cast<int>(right.y));
    // Only the gap between two channels is tested, because shading may change the brightness. The
    // material's own gap is 0.9 - 0.15 = 0.75, of which 0.3 has to remain.
    EXPECT_GT(red.r, red.b + 0.3f) << red.r << " " << red.g << " " << red.b;
    EXPECT_GT(blue.b, blue.r + 0.3f) << blue.r << " " << blue.g << " " << blue.b;
}

TEST_F(HeadlessRender, TheFogColourFillsTheSkyAndTintsFarObjectsOnly) {
    const platform::Camera& camera = AddCamera({0, 1, -6});
    AddMesh(mesh::CUBE, {-1, 0, 0}, {0.2f, 0.6f, 0.3f, 1});          // near
    AddMesh(mesh::CUBE, {6, 0, 80}, {0.2f, 0.6f, 0.3f, 1}, Vec3(6)); // far, in the fog
    const Vec2 size(320, 240);
    const Vec2 nearPoint = ScreenPoint(camera, {-1, 0.5f, -0.5f}, size);
    // This is the near cube's sample point scaled by 6: 0.5 * 6 = 3 up, and 80 - 0.5 * 6 = 77 in
    // depth.
    const Vec2 farPoint = ScreenPoint(camera, {6, 3, 77}, size);

    const Vec4 pink(1.0f, 0.7f, 0.8f, 1), blue(0.5f, 0.7f, 1.0f, 1);
    SetFog(pink);
    const render::PixelBuffer a = Render(world, 320, 240);
    SetFog(blue);
    const render::PixelBuffer b = Render(world, 320, 240);

    // Row 237 of 240 is close to the top, since rows count upwards, and at the left edge no cube
    // covers the sky.
    EXPECT_TRUE(Near(a.At(2, 237), pink, 2.0f / 255.0f));
    EXPECT_TRUE(Near(b.At(2, 237), blue, 2.0f / 255.0f));
    // The near cube must look the same under both fogs; a difference would mean that the fog
    // already reaches it.
    const Vec4 nearA = a.At(static_cast<int>(nearPoint.x), static_cast<int>(nearPoint.y));
    const Vec4 nearB = b.At(static_cast<int>(nearPoint.x), static_cast<int>(nearPoint.y));
    EXPECT_TRUE(Near(nearA, nearB, 2.0f / 255.0f));
    const Vec4 farA = a.At(static_cast<int>(farPoint.x), static_cast<int>(farPoint.y));
    const Vec4 farB = b.At(static_cast<int>(farPoint.x), static_cast<int>(farPoint.y));
    // The two fogs differ by 0.5 in red. With a linear mix, a difference over 0.1 means that the
    // fog makes up more than a fifth of the far cube's colour.
    EXPECT_GT(farA.r - farB.r, 0.1f);      // pink fog reddens it, blue fog does not
    EXPECT_FALSE(Near(farA, pink, 0.02f)); // but it is still there
}

// A panel of half the reference size covers half the shorter fitting side at any window size.
TEST_F(HeadlessRender, TheScreenCanvasScalesWithTheWindow) {
    // There is no camera in this test: the white fog colour is the backdrop against which the dark
    // panel is measured.
    SetFog({1, 1, 1, 1});
    GameObject& canvas = ScreenCanvas();
    GameObject& panel = Element(canvas, Vec2(0.5f), Vec2(0.0f), {540, 960});
    panel.AddComponent<platform::Image>().color = {0.1f, 0.1f, 0.1f, 1};
    struct Case {
        int width, height;
    } cases[] = {{270, 480}, {540, 960}, {720, 960}, {960, 540}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const render::PixelBuffer p = Render(world, c.width, c.height);
        // The bounds start inverted. If no dark pixel is found, the width comes out as the
        // negative picture width, -270 for the first case, and the check fails.
        int minX = c.width, maxX = -1, minY = c.height, maxY = -1;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if (Luminance(p.At(x, y)) > 0.5f) continue;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        // At 270 x 480 the factor is 0.25 and the panel measures 135 x 240 pixels. At 960 x 540 it
        // is 540 / 1920 = 0.28125, giving a width of about 151.9, so the tolerance has to allow
        // for partly covered edge pixels.
        const float scale = platform::Canvas::ScaleFactorFor(Vec2(c.width, c.height), {1080, 1920});
        EXPECT_NEAR(static_cast<float>(maxX - minX + 1), 540.0f * scale, 1.5f);
        EXPECT_NEAR(static_cast<float>(maxY - minY + 1), 960.0f * scale, 1.5f);
        // The last dark pixel is included in the range, hence the + 1: pixels 2 to 5 cover the
        // span from 2 to 6, whose middle is 4.
        EXPECT_NEAR((minX + maxX + 1) * 0.5f, c.width * 0.5f, 1.0f); // centred
        EXPECT_NEAR((minY + maxY + 1) * 0.5f, c.height * 0.5f, 1.0f);
    }
}

TEST_F(HeadlessRender, ARadialFillShowsTheSweepTheImageReports) {
    SetFog({1, 1, 1, 1});
    GameObject& canvas = ScreenCanvas();
    GameObject& donut = Element(canvas, Vec2(0.5f), Vec2(0.0f), {800, 800});
    platform::Image& image = donut.AddComponent<platform::Image>();
    image.color = {0.9f, 0.2f, 0.4f, 1};
    image.type = platform::ImageType::Filled;
    image.fillMethod = platform::FillMethod::Radial360;
    struct Case {
        float amount;
        platform::FillOrigin origin;
        bool clockwise;
    } cases[] = {{0.3f, platform::FillOrigin::Top, true},
                 {0.62f, platform::FillOrigin::Left, false},
                 {0.9f, platform::FillOrigin::Bottom, true}};
    // The image's own IsFilledAt is the reference here, so the test holds the drawing to the
    // answer the UI code gives for the same point.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        image.SetFillAmount(c.amount);
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        const render::PixelBuffer p = Render(world, 540, 960);
        const platform::Rect r = donut.GetComponent<platform::RectTransform>()->ScreenRect();
        int checked = 0;
        for (int i = 1; i < 24; ++i) {
            for (int j = 1; j < 24; ++j) {
                const Vec2 uv(i / 24.0f, j / 24.0f);
                // Points on the sweep's edges are left out: antialiasing may go either way there.
                Vec2 probe = uv;
                bool onEdge = false;
                for (const Vec2 d : {Vec2(0.02f, 0), Vec2(-0.02f, 0), Vec2(0, 0.02f), Vec2(0, -0.02f)}) {
                    // A step of 0.02 in any of the four directions that changes the answer marks
                    // the point as lying on an edge.
                    if (image.IsFilledAt(uv + d) != image.IsFilledAt(uv)) onEdge = true;
                }
                // Close to the centre the edges of the sweep meet, so points within 0.05 of it are
                // skipped even if their neighbours agree.
                if (onEdge || glm::length(uv - Vec2(0.5f)) < 0.05f) continue;
                // The rectangle is 400 pixels wide and starts at (70, 280), so uv (0.5, 0.25) is
                // looked up at pixel (270, 380).
                probe = r.min + uv * r.Size();
                // Green separates the two cases best: 0.2 in the image against 1.0 in the
                // backdrop, with 0.6 halfway between.
                const bool drawn = p.At(static_cast<int>(probe.x), static_cast<int>(probe.y)).g < 0.6f;
                EXPECT_EQ(drawn, image.IsFilledAt(uv)) << "at uv " << uv.x << ", " << uv.y;
                ++checked;
            }
        }
        // The grid has 23 x 23 = 529 points. Without this check, skipping too many of them could
        // let the test pass while comparing hardly anything.
        EXPECT_GT(checked, 400);
    }
}

TEST_F(HeadlessRender, ADenseSceneTakesOneDrawPerMeshAndOneForAllShadows) {
    AddCamera({0, 8, -10}, {35, 0, 0});
    const std::string_view meshes[] = {mesh::CUBE, mesh::ITEM_DOUGH, mesh::CAKE_ROUND};
    for (int i = 0; i < 600; ++i) {
        // Red runs from 0.3 to 0.899 in steps of 0.001, so no two objects share a colour and a
        // renderer that splits its draws by material would need hundreds of them.
        const Vec4 color(0.3f + 0.001f * static_cast<float>(i), 0.5f, 0.7f, 1.0f); // all different materials
        MeshRenderer& r =
            AddMesh(meshes[i % 3], {static_cast<float>(i % 6) - 3.0f, 0, static_cast<float>(i / 6)}, color);
        r.castsShadow = i % 2 == 0;
    }
    Render(world, 270, 480);
    EXPECT_EQ(Renderer().Stats().instances, 600);
    // Three meshes with 200 objects each take three draws, and the shadows of the 300
    // even-numbered objects share one more.
    EXPECT_EQ(Renderer().Stats().drawCalls, 3 + 1);
    EXPECT_EQ(Renderer().Stats().shadows, 300);
}

// The game's own scene, a second into a run of the first level: the whole scene drawn within the
// draw call budget, with the runner in the lower middle of the picture.
TEST_F(HeadlessRender, TheMainSceneRendersWellUnderTheDrawCallBudget) {
    const content::LevelSetLoad levels = content::LoadLevelSet(content::ShippedLevelsFolder());
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty list.
    ASSERT_TRUE(levels.errors.empty()) << levels.errors.front();
    // Hides the fixture's world of the same name: the game scene is built, stepped and rendered
    // apart from the helpers above.
    platform::World world(platform::WorldServices::Quiet());
    ASSERT_TRUE(content::BuildMainScene(world, levels.levels).empty());
    // Matches the size of the picture rendered below, so the steps lay the UI out for the same
    // screen.
    world.Input().screenSize = {270, 480};
    for (int i = 0; i < 10; ++i)
        world.Step(1.0 / 60.0);
    platform::Button* start = world.Find(content::controls::START)->GetComponent<platform::Button>();
    // Clicks the button directly, without a pointer position, and requires that the click was
    // accepted. Otherwise the next 60 steps would not be a second of the run.
    ASSERT_TRUE(world.Ui().Click(*start).Clicked());
    for (int i = 0; i < 60; ++i)
        world.Step(1.0 / 60.0);
    const render::PixelBuffer p = Render(world, 270, 480);
    EXPECT_LT(Renderer().Stats().drawCalls, 60);
    EXPECT_GT(Renderer().Stats().instances, 30);
    EXPECT_GT(Renderer().Stats().uiQuads, 3);
    // The player's blue body stands in the lower middle of the picture.
    int blue = 0;
    // Rows 0 to 239 are the lower half of the picture and columns 90 to 179 its middle third. A
    // pixel counts as blue only if that channel leads both others by a margin, which leaves out
    // grey and white.
    for (int y = 0; y < 240; ++y) {
        for (int x = 90; x < 180; ++x) {
            const Vec4 c = p.At(x, y);
            if (c.b > c.r + 0.25f && c.b > c.g + 0.1f) ++blue;
        }
    }
    EXPECT_GT(blue, 100);
}

TEST_F(HeadlessRender, PicturesAreWrittenTopRowFirstAndBadPathsAreReported) {
    render::PixelBuffer picture(4, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 4; ++x) {
            // The first 4 is the width and the second the bytes per pixel: x = 3 in row 5 starts
            // at byte (5 * 4 + 3) * 4 = 92. Green is not written, and the comparison below relies
            // on it being 0.
            uint8_t* px = &picture.Bytes()[static_cast<size_t>(y * 4 + x) * 4];
            px[0] = y < 3 ? 255 : 0; // bottom half red
            px[2] = y < 3 ? 0 : 255; // top half blue
            px[3] = 255;
        }
    }
    const std::string path =
        ::testing::TempDir() + "bakeline_orientation_" + std::to_string(::getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(picture.WritePng(path, error)) << error;
    const render::PixelBuffer back = rendertest::LoadPng(path);
    std::remove(path.c_str());
    ASSERT_EQ(back.Width(), 4);
    ASSERT_EQ(back.Height(), 6);
    // Row 0 is the bottom row after loading as well, so red has to come back there and blue in row
    // 5. A picture flipped on one of the two ways would swap them.
    EXPECT_EQ(back.At(0, 0), Vec4(1, 0, 0, 1));
    EXPECT_EQ(back.At(0, 5), Vec4(0, 0, 1, 1));

    EXPECT_FALSE(picture.WritePng("/no/such/folder/shot.png", error));
    EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos) << error;
    render::OffscreenTarget target;
    // A width of zero has to be refused, with the requested size in the message.
    EXPECT_FALSE(target.Create(0, 100, 4, error));
    EXPECT_NE(error.find("0 x 100"), std::string::npos) << error;
}

} // namespace
