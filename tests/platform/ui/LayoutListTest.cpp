// The layout keeps each root canvas's walk between frames and makes it again only when its
// canvas's version moves: these cases pin down which changes move it, and that the layout is
// right after the ones that do.
#include "tests/platform/ui/UiFixture.h"

#include <functional>
#include <ostream>

using namespace uitest;

namespace {

// Two screen canvases and a plain scene object, each with something under it.
class LayoutLists : public UiTest {
public: // the cases below reach into it
    using UiTest::DT;
    GameObject& a = MakeCanvas("A");
    GameObject& panel = MakeRect(a, "Panel", {0, 0}, {400, 400});
    GameObject& element = MakeRect(panel, "Element", {10, 10}, {20, 20});
    GameObject& hidden = MakeRect(a, "Hidden", {0, 0}, {100, 100});
    GameObject& b = MakeCanvas("B", 1);
    GameObject& other = MakeRect(b, "Other", {0, 0}, {50, 50});
    GameObject& scene = world.CreateObject("Scene");
    GameObject& prop = world.CreateObject("Prop", &scene.GetTransform());

    void SetUp() override {
        hidden.SetActive(false);
        world.Step(DT);
    }

    static uint64_t VersionOf(const GameObject& canvas) { return canvas.GetComponent<Canvas>()->Version(); }
};

struct ChangeCase {
    const char* name;
    std::function<void(LayoutLists&, World&)> change;
    bool movesA;
    bool movesB;
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class VersionTest : public LayoutLists, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(VersionTest, MovesOnlyForChangesItsWalkReaches) {
    const ChangeCase& c = GetParam();
    const uint64_t beforeA = VersionOf(a);
    const uint64_t beforeB = VersionOf(b);
    c.change(*this, world);
    world.Step(DT);
    EXPECT_EQ(VersionOf(a) != beforeA, c.movesA);
    EXPECT_EQ(VersionOf(b) != beforeB, c.movesB);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, VersionTest,
    ::testing::Values(
        ChangeCase{"SceneObjectMade", [](LayoutLists&, World& w) { w.CreateObject("New"); }, false, false},
        ChangeCase{"SceneChildMadeSwitchedAndMoved",
                   [](LayoutLists& t, World& w) {
                       GameObject& o = w.CreateObject("New", &t.scene.GetTransform());
                       o.SetActive(false);
                       t.prop.GetTransform().SetParent(nullptr);
                       t.scene.SetActive(false);
                   },
                   false, false},
        ChangeCase{"SceneObjectDestroyed", [](LayoutLists& t, World& w) { w.Destroy(&t.prop); }, false,
                   false},
        ChangeCase{"WorldCanvasPopUpComesAndGoes",
                   [](LayoutLists& t, World& w) {
                       GameObject& popUp = w.CreateObject("PopUp", &t.scene.GetTransform());
                       GameObject& label = w.CreateObject("Label", &popUp.GetTransform());
                       label.AddComponent<RectTransform>().sizeDelta = {180, 90};
                       label.AddComponent<Canvas>().space = CanvasSpace::World;
                       w.Step(LayoutLists::DT);
                       w.Destroy(&popUp);
                   },
                   false, false},
        ChangeCase{"ChildMadeUnderAnInactiveElement",
                   [](LayoutLists& t, World& w) { w.CreateObject("New", &t.hidden.GetTransform()); }, false,
                   false},
        ChangeCase{"ElementMade",
                   [](LayoutLists& t, World& w) { w.CreateObject("New", &t.panel.GetTransform()); }, true,
                   false},
        ChangeCase{"ElementSwitchedOff", [](LayoutLists& t, World&) { t.element.SetActive(false); }, true,
                   false},
        ChangeCase{"InactiveElementShown", [](LayoutLists& t, World&) { t.hidden.SetActive(true); }, true,
                   false},
        ChangeCase{"ElementGivenAComponent", [](LayoutLists& t, World&) { t.element.AddComponent<Image>(); },
                   true, false},
        ChangeCase{"ElementMovedToTheOtherCanvas",
                   [](LayoutLists& t, World&) { t.element.GetTransform().SetParent(&t.b.GetTransform()); },
                   true, true},
        ChangeCase{"ElementDestroyed", [](LayoutLists& t, World& w) { w.Destroy(&t.other); }, false, true}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

Vec2 ScreenCentreOf(const GameObject& object) {
    return object.GetComponent<RectTransform>()->ScreenRect().Center();
}

// An element anchored to its parent's top-right corner, 20 units in from it.
void AnchorToTopRight(GameObject& object) {
    RectTransform& rect = *object.GetComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = Vec2(1.0f);
    rect.SetAnchoredPosition({-20, -20});
}

TEST_F(LayoutLists, AnElementMovedToAnotherCanvasIsPlacedInItsRectangle) {
    RectTransform& otherRect = *other.GetComponent<RectTransform>();
    AnchorToTopRight(element);
    element.GetTransform().SetParent(&other.GetTransform(), false);
    world.Step(DT);
    // Other is 50 x 50 at the screen centre: its top-right corner is at (565, 985).
    EXPECT_NEAR(ScreenCentreOf(element).x, 545.0f, 1e-3f);
    EXPECT_NEAR(ScreenCentreOf(element).y, 965.0f, 1e-3f);

    otherRect.sizeDelta = {250, 250}; // the new parent grows: the element follows its corner
    world.Step(DT);
    EXPECT_NEAR(ScreenCentreOf(element).x, 645.0f, 1e-3f);
    EXPECT_NEAR(ScreenCentreOf(element).y, 1065.0f, 1e-3f);
}

TEST_F(LayoutLists, ACanvasTakenOutOfAnotherIsFittedAndLaidOutAgain) {
    GameObject& inner = MakeCanvas("Inner");
    GameObject& badge = MakeRect(inner, "Badge", {0, 0}, {10, 10});
    AnchorToTopRight(badge);
    inner.GetTransform().SetParent(&panel.GetTransform(), false);
    world.Step(DT);
    EXPECT_FALSE(inner.GetComponent<Canvas>()->IsRoot());

    world.Input().screenSize = {540, 960}; // half the size while it is nested
    world.Step(DT);
    inner.GetTransform().SetParent(nullptr, false);
    world.Step(DT);
    EXPECT_EQ(inner.GetTransform().Position(), Vec3(270, 480, 0));
    EXPECT_NEAR(ScreenCentreOf(badge).x, 530.0f, 1e-3f) << "20 canvas units in from the right edge";
    EXPECT_NEAR(ScreenCentreOf(badge).y, 950.0f, 1e-3f);
}

TEST_F(LayoutLists, ACanvasTurnedToScreenSpaceIsFitted) {
    GameObject& sign = MakeCanvas("Sign", 0, CanvasSpace::World);
    sign.GetTransform().SetLocalPosition({5, 5, 5});
    world.Step(DT);
    EXPECT_EQ(sign.GetTransform().Position(), Vec3(5, 5, 5)) << "placed by its transform";

    sign.GetComponent<Canvas>()->space = CanvasSpace::Screen;
    world.Step(DT);
    EXPECT_EQ(sign.GetTransform().Position(), Vec3(540, 960, 0));
}

TEST_F(LayoutLists, AnElementMovedWhileItsCanvasIsAwayIsPlacedWhenItComesBack) {
    AnchorToTopRight(element);
    world.Step(DT);
    a.SetActive(false);
    element.GetComponent<RectTransform>()->SetAnchoredPosition({-50, -50});
    panel.GetComponent<RectTransform>()->sizeDelta = {600, 600};
    world.Step(DT);
    a.SetActive(true);
    world.Step(DT);
    EXPECT_NEAR(ScreenCentreOf(element).x, 790.0f, 1e-3f);
    EXPECT_NEAR(ScreenCentreOf(element).y, 1210.0f, 1e-3f);
}

} // namespace
