/*
 * Checks how canvases are scaled, placed, ordered and kept track of by the UI system. Tests set a
 * screen size or change the hierarchy, step the world so that layout runs, and then read
 * rectangles, positions or the list of visible elements. Screen canvases are fitted to the window
 * from a 1080 by 1920 reference area, while world canvases keep the transform they are given.
 * Further tests cover unusable screen sizes, hidden panels, canvases being destroyed, and the
 * fatal check for a canvas without a RectTransform.
 */
#include "platform/scene/Camera.h"
#include "tests/platform/ui/UiFixture.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using namespace uitest;

namespace {

// A window size with the results expected from it: scale is pixels per canvas unit, and
// canvasUnits is the window size divided by that scale.
struct ScreenCase {
    const char* name;
    Vec2 screen;
    float scale;
    Vec2 canvasUnits;
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class CanvasScaling : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

// The reference area always fits in the window; the spare length of the other side widens or heightens
// the canvas; an element keeps its place relative to the centre, scaled.
TEST_P(CanvasScaling, FitsTheReferenceAreaIntoTheScreen) {
    const ScreenCase& c = GetParam();
    world.Input().screenSize = c.screen;
    GameObject& canvasObject = MakeCanvas("Canvas");
    // Has exactly the reference size, so its screen rectangle shows directly whether the area fits
    // in the window.
    GameObject& reference = MakeRect(canvasObject, "ReferenceArea", {0, 0}, {1080, 1920});
    GameObject& dot = MakeRect(canvasObject, "Dot", {300, -600}, {10, 10});
    world.Step(DT);

    const Canvas& canvas = *canvasObject.GetComponent<Canvas>();
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(canvasObject.GetComponent<RectTransform>()->Size().x, c.canvasUnits.x, 1e-2f);
    EXPECT_NEAR(canvasObject.GetComponent<RectTransform>()->Size().y, c.canvasUnits.y, 1e-2f);

    const Rect area = reference.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(area.min.x, -1e-2f);
    EXPECT_GE(area.min.y, -1e-2f);
    EXPECT_LE(area.max.x, c.screen.x + 1e-2f);
    EXPECT_LE(area.max.y, c.screen.y + 1e-2f);
    // Fitting inside is not enough, as a scale that is too small would pass too; at least one
    // direction must be filled to the edge.
    const bool touchesSides = std::abs(area.Size().x - c.screen.x) < 1e-2f;
    const bool touchesTopAndBottom = std::abs(area.Size().y - c.screen.y) < 1e-2f;
    EXPECT_TRUE(touchesSides || touchesTopAndBottom) << "the reference area fills one direction";

    const Vec2 dotCentre = dot.GetComponent<RectTransform>()->ScreenRect().Center();
    // For the 540 by 960 window this is (270, 480) + (150, -300) = (420, 180).
    const Vec2 expected = c.screen * 0.5f + Vec2(300, -600) * c.scale;
    EXPECT_NEAR(dotCentre.x, expected.x, 1e-2f);
    EXPECT_NEAR(dotCentre.y, expected.y, 1e-2f);
}

// The scale is the smaller of width / 1080 and height / 1920. Landscape gives min(1.78, 0.5625) =
// 0.5625, so the canvas is 1920 / 0.5625 = 3413.333 units wide and 1080 / 0.5625 = 1920 high.
// NarrowWindow is limited by its width instead: 0.5, and 1920 / 0.5 = 3840 units high.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         ::testing::Values(ScreenCase{"Reference", {1080, 1920}, 1.0f, {1080, 1920}},
                                           ScreenCase{"DesktopWindow", {540, 960}, 0.5f, {1080, 1920}},
                                           ScreenCase{"TallPhone", {1080, 2400}, 1.0f, {1080, 2400}},
                                           ScreenCase{"NarrowWindow", {540, 1920}, 0.5f, {1080, 3840}},
                                           ScreenCase{"Landscape", {1920, 1080}, 0.5625f, {3413.333f, 1920}},
                                           ScreenCase{
                                               "Square", {1000, 1000}, 1000.0f / 1920.0f, {1920, 1920}}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

TEST_F(UiTest, UnusableScreenSizeKeepsTheLastLayout) {
    GameObject& canvasObject = MakeCanvas("Canvas");
    world.Input().screenSize = {540, 960};
    world.Step(DT);
    // Empties the log, so the checks below see only what the unusable sizes add.
    world.GetLog().TakeLines();

    world.Input().screenSize = {0, 0}; // minimised
    world.Step(DT);
    EXPECT_FLOAT_EQ(canvasObject.GetComponent<Canvas>()->ScaleFactor(), 0.5f);
    // A zero size is an ordinary state of a minimised window, so it is ignored without a warning,
    // unlike the NaN below.
    EXPECT_FALSE(world.GetLog().HasWarnings());

    world.Input().screenSize = {std::numeric_limits<float>::quiet_NaN(), 960};
    world.Step(DT);
    // A second frame with the same bad size, to show that the warning is not repeated.
    world.Step(DT);
    EXPECT_FLOAT_EQ(canvasObject.GetComponent<Canvas>()->ScaleFactor(), 0.5f);
    const auto lines = world.GetLog().TakeLines();
    ASSERT_EQ(lines.size(), 1u) << "one warning, not one per frame";
    EXPECT_NE(lines[0].text.find("screen size"), std::string::npos);
    // Still the centre of the last good window, 540 by 960, so no NaN reached the transform.
    EXPECT_EQ(canvasObject.GetTransform().Position(), Vec3(270, 480, 0));
}

// A hidden panel is not laid out every frame; it must still read right while hidden and stand in the
// right place on the first frame it is shown after the window changed.
TEST_F(UiTest, HiddenPanelFollowsAResizeWhenShownAgain) {
    world.Input().screenSize = {1080, 1920};
    GameObject& canvasObject = MakeCanvas("Canvas");
    GameObject& panel = MakeRect(canvasObject, "Panel", {0, 0}, {400, 400});
    GameObject& corner = MakeRect(panel, "Corner", {-20, -20}, {40, 40});
    RectTransform& cornerRect = *corner.GetComponent<RectTransform>();
    // Anchored and pivoted at the top-right corner, so its anchored position is the distance of
    // its own corner from the panel's.
    cornerRect.anchorMin = cornerRect.anchorMax = cornerRect.pivot = Vec2(1.0f);
    RectTransform& panelRect = *panel.GetComponent<RectTransform>();
    panelRect.anchorMin = Vec2(0.0f);
    panelRect.anchorMax = Vec2(1.0f);
    panelRect.sizeDelta = Vec2(0.0f); // the panel covers the canvas
    // Set again after the anchors and pivot changed, because the same offset now counts from
    // another point.
    cornerRect.SetAnchoredPosition({-20, -20});
    world.Step(DT);
    // 1080 - 20, at a scale of 1.
    EXPECT_NEAR(cornerRect.ScreenRect().max.x, 1060.0f, 1e-2f);

    panel.SetActive(false);
    // The width still limits the scale to 1, so only the canvas height changes, from 1920 to 2400.
    world.Input().screenSize = {1080, 2400}; // a taller window while the panel is away
    world.Step(DT);
    // Read while the panel is inactive: the hidden element must still report its own offset and
    // size.
    EXPECT_EQ(cornerRect.AnchoredPosition(), Vec2(-20, -20));
    EXPECT_NEAR(cornerRect.Size().x, 40.0f, 1e-4f);

    panel.SetActive(true);
    world.Step(DT);
    const Rect shown = cornerRect.ScreenRect();
    EXPECT_NEAR(shown.max.x, 1060.0f, 1e-2f);
    // 2400 - 20. A layout left over from before the resize would give 1900.
    EXPECT_NEAR(shown.max.y, 2380.0f, 1e-2f) << "the corner follows the new top edge";
    EXPECT_EQ(cornerRect.AnchoredPosition(), Vec2(-20, -20));
}

// Whether a canvas is a root is kept between frames; every change of the hierarchy must show at once.
TEST_F(UiTest, ACanvasIsARootUntilACanvasComesAboveIt) {
    GameObject& outer = MakeCanvas("Outer");
    GameObject& inner = MakeCanvas("Inner");
    GameObject& holder = world.CreateObject("Holder");
    const Canvas& innerCanvas = *inner.GetComponent<Canvas>();
    world.Step(DT);
    EXPECT_TRUE(innerCanvas.IsRoot());

    inner.GetTransform().SetParent(&outer.GetTransform());
    // No step lies between the change and the check, here or in the next two, so a kept answer
    // must be dropped as soon as the hierarchy or a parent's components change.
    EXPECT_FALSE(innerCanvas.IsRoot()) << "moved under a canvas";
    inner.GetTransform().SetParent(&holder.GetTransform());
    EXPECT_TRUE(innerCanvas.IsRoot()) << "under a plain object";
    // Added first, because a canvas needs a RectTransform on its object.
    holder.AddComponent<RectTransform>();
    holder.AddComponent<Canvas>();
    EXPECT_FALSE(innerCanvas.IsRoot()) << "its parent became a canvas";
    world.Destroy(&holder);
    // The destruction is checked after a step, and takes the inner canvas with its parent.
    world.Step(DT);
    EXPECT_EQ(world.Find("Inner"), nullptr) << "destroyed with its parent";
    EXPECT_TRUE(outer.GetComponent<Canvas>()->IsRoot());
}

TEST_F(UiTest, WorldCanvasIsPlacedByItsTransform) {
    world.CreateObject("Camera").AddComponent<Camera>().SetMain();
    GameObject& label = MakeCanvas("GateLabel", 0, CanvasSpace::World);
    label.GetTransform().SetPosition({0, 0, 10});
    // Brings the 200 by 100 units down to 2 by 1 in the world; Size below still reports canvas
    // units.
    label.GetTransform().SetLocalScale(Vec3(0.01f));
    RectTransform& rect = *label.GetComponent<RectTransform>();
    rect.sizeDelta = {200, 100};
    world.Step(DT);

    EXPECT_EQ(label.GetTransform().Position(), Vec3(0, 0, 10)) << "not driven to the screen";
    EXPECT_EQ(rect.Size(), Vec2(200, 100));
    const Rect onScreen = rect.ScreenRect();
    // Straight ahead of the camera, so it appears at the middle of the 1080 by 1920 screen.
    EXPECT_NEAR(onScreen.Center().x, 540, 1e-1f);
    EXPECT_NEAR(onScreen.Center().y, 960, 1e-1f);
    EXPECT_GT(onScreen.Size().x, onScreen.Size().y);
}

// The canvases are made out of order on purpose. The world canvas comes first despite its sort
// order of 9, then the screen canvases by sort order, each parent before its children; the
// inactive object is left out.
TEST_F(UiTest, VisibleElementsComeBottomFirst) {
    world.CreateObject("Camera").AddComponent<Camera>().SetMain();
    GameObject& top = MakeCanvas("Top", 3);
    GameObject& scene = MakeCanvas("SceneLabel", 9, CanvasSpace::World);
    GameObject& base = MakeCanvas("Base", 0);
    GameObject& screen = MakeRect(base, "Screen", {0, 0}, {10, 10});
    MakeRect(screen, "Title", {0, 0}, {10, 10});
    MakeRect(base, "Hidden", {0, 0}, {10, 10}).SetActive(false);
    MakeRect(top, "Toast", {0, 0}, {10, 10});
    MakeRect(scene, "Price", {0, 0}, {10, 10});
    world.Step(DT);

    std::vector<UiElement> elements;
    world.Ui().CollectVisible(elements);
    std::vector<std::string> names;
    for (const UiElement& e : elements)
        names.push_back(e.rect->GetGameObject().name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"SceneLabel", "Price", "Base", "Screen", "Title", "Top", "Toast"}));
}

// Canvases leave the UI system in any order, however many came before or after them: the others
// stay listed in their order of creation and laid out, and a canvas made later joins them last.
struct LeavingCase {
    const char* name;
    // Indices in order of creation, from 0 to 4.
    std::vector<size_t> gone; // of the five canvases made first
    friend void PrintTo(const LeavingCase& c, std::ostream* os) { *os << c.name; }
};

class CanvasesLeaving : public UiTest, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(CanvasesLeaving, TheOthersStayListedInOrderAndLaidOut) {
    std::vector<GameObject*> canvases;
    std::vector<GameObject*> labels;
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Sign" + std::to_string(i);
        // All share sort order 0, so only the order of creation can decide the order of the list.
        canvases.push_back(&MakeCanvas(name, 0, CanvasSpace::World));
        labels.push_back(&MakeRect(*canvases.back(), name + "Label", {0, 0}, {10, 10}));
    }
    world.Step(DT);
    std::vector<std::string> expected;
    std::vector<GameObject*> staying;
    for (size_t i = 0; i < canvases.size(); ++i) {
        const bool gone =
            std::find(GetParam().gone.begin(), GetParam().gone.end(), i) != GetParam().gone.end();
        if (gone) {
            world.Destroy(canvases[i]);
            continue;
        }
        // Kept in creation order, to be compared with the listing as it is, without sorting.
        expected.push_back(canvases[i]->name + "Label");
        staying.push_back(labels[i]);
    }
    world.Step(DT);
    GameObject& late = MakeCanvas("Late", 0, CanvasSpace::World);
    staying.push_back(&MakeRect(late, "LateLabel", {0, 0}, {10, 10}));
    expected.push_back("LateLabel");
    world.Step(DT);
    // The first survivor goes too once the late one is in: the lists are searched again.
    world.Destroy(&staying.front()->GetTransform().Parent()->GetGameObject());
    // Keeps both lists in line with the world. For EveryOther, Sign1 and Sign3 survive the first
    // round, and this leaves Sign3Label and LateLabel.
    staying.erase(staying.begin());
    expected.erase(expected.begin());
    world.Step(DT);

    std::vector<UiElement> elements;
    world.Ui().CollectVisible(elements);
    // Only elements with a parent are gathered below, which drops the root canvases and leaves one
    // label per canvas.
    std::vector<std::string> names;
    for (const UiElement& e : elements)
        if (e.rect->GetTransform().Parent() != nullptr) names.push_back(e.rect->GetGameObject().name);
    EXPECT_EQ(names, expected);
    // One label stands for each remaining canvas, so the counts must match; a destroyed canvas
    // still listed would make the first one larger.
    EXPECT_EQ(world.Ui().Canvases().size(), staying.size());
    // Anchored to their canvas's top-right corner, they move there only when their canvas is laid out.
    for (GameObject* label : staying) {
        RectTransform& rect = *label->GetComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = Vec2(1.0f);
    }
    world.Step(DT);
    for (GameObject* label : staying) {
        // The corner lies 50 units right of the canvas's origin and 50 above it. A canvas that
        // dropped out of layout would leave its label at 0.
        EXPECT_EQ(label->GetTransform().LocalPosition().x, 50.0f) << label->name;
        EXPECT_EQ(label->GetTransform().LocalPosition().y, 50.0f) << label->name;
    }
}

// The removals cover both ends, the middle, gaps between survivors and a single survivor. In
// AllButOne that survivor, Sign2, goes as well, so only the late canvas is left.
INSTANTIATE_TEST_SUITE_P(Orders, CanvasesLeaving,
                         ::testing::Values(LeavingCase{"Oldest", {0}}, LeavingCase{"Middle", {2}},
                                           LeavingCase{"Newest", {4}}, LeavingCase{"EveryOther", {0, 2, 4}},
                                           LeavingCase{"AllButOne", {0, 1, 3, 4}}),
                         [](const ::testing::TestParamInfo<LeavingCase>& info) { return info.param.name; });

// EXPECT_DEATH runs the block in a child process and matches the text against its error output.
// The fault shows when the pending objects awake, and the message must name the object so that the
// wiring can be found.
TEST(UiWiring, CanvasWithoutARectTransformFailsLoudly) {
    // The world lives inside the statement: its teardown would meet the same wiring fault.
    EXPECT_DEATH(
        {
            World world(QuietServices());
            world.CreateObject("HUD").AddComponent<Canvas>();
            world.AwakePending();
        },
        "Canvas on 'HUD' needs a RectTransform");
}

} // namespace
