// The layout keeps each root canvas's walk between frames and makes it again only when its
// canvas's version moves: these cases pin down which changes move it, and that the layout is
// right after the ones that do.
#include "tests/platform/ui/UiFixture.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using namespace uitest;

namespace {

// Two screen canvases and a plain scene object, each with something under it.
class LayoutLists : public UiTest {
public: // the cases below reach into it
    using UiTest::DT;
    // These members are built in the order they are declared, after the base class with its world.
    // A parent must stay above its children here, or a child would be made under a reference that
    // is not yet bound.
    GameObject& a = MakeCanvas("A");
    GameObject& panel = MakeRect(a, "Panel", {0, 0}, {400, 400});
    GameObject& element = MakeRect(panel, "Element", {10, 10}, {20, 20});
    GameObject& hidden = MakeRect(a, "Hidden", {0, 0}, {100, 100});
    GameObject& b = MakeCanvas("B", 1);
    GameObject& other = MakeRect(b, "Other", {0, 0}, {50, 50});
    GameObject& scene = world.CreateObject("Scene");
    GameObject& prop = world.CreateObject("Prop", &scene.GetTransform());

    // Hidden is switched off before the first frame, so A's first walk does not include it. The
    // step settles both canvases, so that the versions a test reads next are not still moving from
    // the set-up.
    void SetUp() override {
        hidden.SetActive(false);
        world.Step(DT);
    }

    // Expects an object that has a Canvas; the pointer is used without a check.
    static uint64_t VersionOf(const GameObject& canvas) { return canvas.GetComponent<Canvas>()->Version(); }
};

struct ChangeCase {
    const char* name;
    std::function<void(LayoutLists&, World&)> change;
    // Whether the canvas's version must differ after the change. False is as strict as true: a
    // version that moves without need fails the case, since it would cost a new walk.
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
    // Versions are compared after a frame, so a move counts whether the change itself or the
    // frame's work caused it. The size of the move does not matter.
    world.Step(DT);
    EXPECT_EQ(VersionOf(a) != beforeA, c.movesA);
    EXPECT_EQ(VersionOf(b) != beforeB, c.movesB);
}

// The rows follow where the change happens. Below Scene, or below the inactive Hidden, no canvas
// walk passes, so neither version moves. Below an active element its own canvas moves and the
// other stays. Moving an element between canvases must move both, because one loses an entry and
// the other gains it.
INSTANTIATE_TEST_SUITE_P(
    Changes, VersionTest,
    ::testing::Values(
        ChangeCase{"SceneObjectMade", [](LayoutLists&, World& w) { w.CreateObject("New"); }, false, false},
        ChangeCase{"SceneChildMadeSwitchedAndMoved",
                   [](LayoutLists& t, World& w) {
                       // Four changes in one frame, all outside the two screen canvases: making,
                       // switching off, detaching from the parent and switching off the parent
                       // itself.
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
                       // The frame between making and destroying lets the layout meet the world
                       // canvas first, so both its coming and its going are tested against A and
                       // B.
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

// Centre of the object's rectangle in screen units, with the origin at the bottom left. The object
// must have a RectTransform.
Vec2 ScreenCentreOf(const GameObject& object) {
    return object.GetComponent<RectTransform>()->ScreenRect().Center();
}

// An element anchored to its parent's top-right corner, 20 units in from it.
void AnchorToTopRight(GameObject& object) {
    RectTransform& rect = *object.GetComponent<RectTransform>();
    // With both anchors on one point the parent's size moves the element but does not stretch it,
    // so its position alone shows whether the parent's rectangle was read afresh.
    rect.anchorMin = rect.anchorMax = Vec2(1.0f);
    rect.SetAnchoredPosition({-20, -20});
}

TEST_F(LayoutLists, AnElementMovedToAnotherCanvasIsPlacedInItsRectangle) {
    RectTransform& otherRect = *other.GetComponent<RectTransform>();
    // Anchored while still under Panel, so the frame after the move has to measure from Other's
    // corner and not from the corner of the old parent.
    AnchorToTopRight(element);
    element.GetTransform().SetParent(&other.GetTransform(), false);
    world.Step(DT);
    // Other is 50 x 50 at the screen centre: its top-right corner is at (565, 985).
    EXPECT_NEAR(ScreenCentreOf(element).x, 545.0f, 1e-3f);
    EXPECT_NEAR(ScreenCentreOf(element).y, 965.0f, 1e-3f);

    otherRect.sizeDelta = {250, 250}; // the new parent grows: the element follows its corner
    world.Step(DT);
    // Half of 250 is 125, so the corner is at (665, 1085) and the element 20 in from it on both
    // axes.
    EXPECT_NEAR(ScreenCentreOf(element).x, 645.0f, 1e-3f);
    EXPECT_NEAR(ScreenCentreOf(element).y, 1065.0f, 1e-3f);
}

TEST_F(LayoutLists, ACanvasTakenOutOfAnotherIsFittedAndLaidOutAgain) {
    GameObject& inner = MakeCanvas("Inner");
    GameObject& badge = MakeRect(inner, "Badge", {0, 0}, {10, 10});
    AnchorToTopRight(badge);
    // False keeps the local values instead of the place in the world, here and when it is taken
    // out again.
    inner.GetTransform().SetParent(&panel.GetTransform(), false);
    world.Step(DT);
    EXPECT_FALSE(inner.GetComponent<Canvas>()->IsRoot());

    world.Input().screenSize = {540, 960}; // half the size while it is nested
    world.Step(DT);
    // The screen changed while Inner was not a root, so a size remembered from its earlier time as
    // one would be out of date. Becoming a root again must fit it to the present screen.
    inner.GetTransform().SetParent(nullptr, false);
    world.Step(DT);
    // The middle of the 540 x 960 screen. The canvas is now drawn at half scale, so Badge's 20
    // units are 10 pixels: 540 - 10 = 530 and 960 - 10 = 950.
    EXPECT_EQ(inner.GetTransform().Position(), Vec3(270, 480, 0));
    EXPECT_NEAR(ScreenCentreOf(badge).x, 530.0f, 1e-3f) << "20 canvas units in from the right edge";
    EXPECT_NEAR(ScreenCentreOf(badge).y, 950.0f, 1e-3f);
}

TEST_F(LayoutLists, ACanvasTurnedToScreenSpaceIsFitted) {
    GameObject& sign = MakeCanvas("Sign", 0, CanvasSpace::World);
    sign.GetTransform().SetLocalPosition({5, 5, 5});
    world.Step(DT);
    EXPECT_EQ(sign.GetTransform().Position(), Vec3(5, 5, 5)) << "placed by its transform";

    // Nothing else is touched, so the next frame has to notice the new space from this assignment
    // and replace the position (5, 5, 5) with the middle of the 1080 x 1920 screen.
    sign.GetComponent<Canvas>()->space = CanvasSpace::Screen;
    world.Step(DT);
    EXPECT_EQ(sign.GetTransform().Position(), Vec3(540, 960, 0));
}

TEST_F(LayoutLists, AnElementMovedWhileItsCanvasIsAwayIsPlacedWhenItComesBack) {
    AnchorToTopRight(element);
    world.Step(DT);
    // Both the element and its parent change while A is inactive, and a whole frame passes before
    // A returns. That frame must not use up the changes without placing anything.
    a.SetActive(false);
    element.GetComponent<RectTransform>()->SetAnchoredPosition({-50, -50});
    panel.GetComponent<RectTransform>()->sizeDelta = {600, 600};
    world.Step(DT);
    a.SetActive(true);
    world.Step(DT);
    // Panel's corner is now 300 from the centre, at (840, 1260); 50 less on each axis gives (790,
    // 1210).
    EXPECT_NEAR(ScreenCentreOf(element).x, 790.0f, 1e-3f);
    EXPECT_NEAR(ScreenCentreOf(element).y, 1210.0f, 1e-3f);
}

} // namespace

namespace {

// A screen with two canvases, a nested canvas sorting its own subtree, elements anchored to corners
// (so that each follows its parent's size) and panels that stop the pointer. After each change of
// the table the layout's kept walks and its skips must give what a layout of everything from
// scratch gives, and the pointer what a plain sort of the shown elements gives.
class KeptLayout : public UiTest {
public: // the cases below reach into it
    using UiTest::DT;
    // As in the fixture above, parents must be declared before their children. The order also sets
    // the order of siblings, which decides what lies on top and which entries come later in a
    // walk.
    GameObject& a = MakeCanvas("A");
    GameObject& panel = MakeCornered(a, "Panel", Vec2(0.5f), {0, 0}, {600, 600});
    GameObject& corner = MakeCornered(panel, "Corner", Vec2(1.0f), {-60, -60}, {100, 100});
    GameObject& dot = MakeCornered(corner, "Dot", Vec2(0.0f), {20, 20}, {30, 30});
    GameObject& row = world.CreateObject("Row", &panel.GetTransform()); // no rectangle of its own
    // Its parent has no RectTransform, so Badge covers an element below a plain object; one case
    // later gives Row a rectangle and so changes what Badge is anchored to.
    GameObject& badge = MakeCornered(row, "Badge", Vec2(0.0f), {0, 0}, {40, 40});
    GameObject& side = MakeCornered(panel, "Side", Vec2(0.0f), {80, 80}, {120, 120});
    GameObject& nested = MakeCornered(side, "Nested", Vec2(0.5f), {0, 0}, {60, 60});
    GameObject& pop = MakeCornered(nested, "Pop", Vec2(1.0f), {-10, -10}, {50, 50});
    GameObject& hidden = MakeCornered(panel, "Hidden", Vec2(0.0f), {250, 40}, {70, 70});
    GameObject& footer = MakeCornered(a, "Footer", Vec2(0.5f, 0.0f), {0, 150}, {500, 200});
    GameObject& tab = MakeCornered(footer, "Tab", Vec2(1.0f), {-30, -30}, {40, 40});
    GameObject& b = MakeCanvas("B", 1);
    GameObject& other = MakeCornered(b, "Other", Vec2(0.0f), {300, 300}, {200, 200});

    void SetUp() override {
        // Nested is already a rectangle with an image. The Canvas makes it and Pop sort by their
        // own order 5 instead of by their place in A.
        Canvas& inner = nested.AddComponent<Canvas>();
        inner.overrideSorting = true;
        inner.sortOrder = 5;
        hidden.SetActive(false);
        // The walks must exist before a case changes anything; otherwise the layout would start
        // from nothing and the kept entries would go untested.
        world.Step(DT);
    }

    // Runs from the member initialisers while the fixture is still being built, so it may use just
    // its arguments and the world from the base class, not the other members. Every object it
    // makes has an Image and no Button, so an enabled image is what stops the pointer in these
    // scenes.
    GameObject& MakeCornered(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                             Vec2 size) {
        GameObject& object = world.CreateObject(name, &parent.GetTransform());
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.sizeDelta = size;
        rect.SetAnchoredPosition(position);
        object.AddComponent<Image>();
        return object;
    }
    // Static so that the table's captureless lambdas can call it by class name. The object must
    // have a RectTransform.
    static RectTransform& Rect(GameObject& object) { return *object.GetComponent<RectTransform>(); }
};

// Holds no expected values: the test works them out from the world after the change, so a new case
// needs just a name and a change.
struct KeptCase {
    const char* name;
    std::function<void(KeptLayout&, World&)> change;
    friend void PrintTo(const KeptCase& c, std::ostream* os) { *os << c.name; }
};

class KeptLayoutTest : public KeptLayout, public ::testing::WithParamInterface<KeptCase> {};

// Every shown element sits where its anchored position puts it in its parent's rectangle now.
void ExpectPlacedFromScratch(World& world) {
    for (const auto& object : world.Objects()) {
        // Objects without a rectangle and inactive ones have no place to check. Anything with a
        // Canvas is left out too, including Nested, though its child Pop is still checked.
        if (object->GetComponent<RectTransform>() == nullptr || !object->ActiveInHierarchy() ||
            object->GetComponent<Canvas>() != nullptr)
            continue;
        const RectTransform& rect = *object->GetComponent<RectTransform>();
        const Vec3 local = object->GetTransform().LocalPosition();
        // For example, Corner hangs 60 in from the top right of the 600 x 600 Panel: 300 - 60 =
        // 240 on both axes, measured from Panel's centre. A local position written by hand must be
        // replaced by this as well.
        const Vec2 expected = rect.AnchorReference() + rect.AnchoredPosition();
        EXPECT_NEAR(local.x, expected.x, 1e-3f) << object->name;
        EXPECT_NEAR(local.y, expected.y, 1e-3f) << object->name;
    }
}

// The topmost shown panel under a point, by a plain sort of the shown elements.
GameObject* TopPanelBySort(World& world, Vec2 point) {
    std::vector<UiElement> elements;
    world.Ui().CollectVisible(elements);
    std::sort(elements.begin(), elements.end(),
              [](const UiElement& x, const UiElement& y) { return x.order < y.order; });
    // Sorted from lowest to highest order, so going backwards meets the topmost element first and
    // the first hit is the answer.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        GameObject& object = it->rect->GetGameObject();
        const Image* image = object.GetComponent<Image>();
        // An element without an image, or with a disabled one, lets the point through to what lies
        // below.
        if (image != nullptr && image->IsEnabled() && it->rect->ContainsScreenPoint(point)) return &object;
    }
    // Null means that no panel is there, and the layout's own answer must then be null too.
    return nullptr;
}

// Runs the change and one frame, then a resize and a frame, then a turned screen and a frame,
// checking all places after each. An entry lost or linked to the wrong parent by the change may
// look right at first and goes wrong once that parent changes size. The order of drawing and the
// pointer are checked last, on the final state.
TEST_P(KeptLayoutTest, GivesWhatALayoutAndASortFromScratchGive) {
    GetParam().change(*this, world);
    world.Step(DT);
    ExpectPlacedFromScratch(world);
    // Every kept entry must still follow its parent: the parents change size (a pass of the
    // entries under them only), then the screen turns (a pass of every entry).
    Rect(panel).sizeDelta = {700, 500};
    // Looked up by name because a case may have destroyed Corner, Side or Pop, and the fixture's
    // references to them could then not be used. Panel is resized through its reference above, so
    // no case may destroy it.
    for (const char* inner : {"Corner", "Side", "Pop", "Footer", "Other"}) {
        if (GameObject* object = world.Find(inner)) Rect(*object).sizeDelta = {140, 90};
    }
    world.Step(DT);
    ExpectPlacedFromScratch(world);
    world.Input().screenSize = {1920, 1080};
    world.Step(DT);
    ExpectPlacedFromScratch(world);

    std::vector<UiElement> shown;
    world.Ui().CollectVisible(shown);
    std::vector<UiElement> sorted = shown;
    // The collected list must already be in drawing order, so sorting a copy may change nothing.
    // std::sort does not keep equal elements in place, so this also relies on each shown element
    // having an order of its own.
    std::sort(sorted.begin(), sorted.end(),
              [](const UiElement& x, const UiElement& y) { return x.order < y.order; });
    ASSERT_EQ(shown.size(), sorted.size());
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].rect, sorted[i].rect) << "at " << i << ": " << shown[i].rect->GetGameObject().name;
    // The bounds match the 1920 x 1080 screen set above. The grid has 37 columns, x from 100 to
    // 1900, and 21 rows, y from 60 to 1060, which makes 777 points.
    for (float x = 100.0f; x < 1920.0f; x += 50.0f) {
        for (float y = 60.0f; y < 1080.0f; y += 50.0f) {
            const Vec2 point(x, y);
            // Compares the objects themselves, not names, so the kept order has to give the very
            // panel that the plain search finds, or null like it.
            EXPECT_EQ(world.Ui().TargetAt(point).blocker, TopPanelBySort(world, point))
                << "at " << x << ", " << y;
        }
    }
}

// Spreads new elements in turn over parents at different depths. A count of 3 reaches Panel,
// Corner and Dot; 7 gives one to each parent but Other, so B gains nothing; 40 gives five to each
// of the eight. The parents must still exist when it is called.
void MakeChildren(KeptLayout& t, World& w, int count) {
    GameObject* parents[] = {&t.panel, &t.corner, &t.dot, &t.side, &t.pop, &t.badge, &t.tab, &t.other};
    for (int i = 0; i < count; ++i) {
        GameObject& parent = *parents[static_cast<size_t>(i) % std::size(parents)];
        // Anchored to the parent's top-right corner, so a new entry that misses its parent's later
        // resize ends up in the wrong place. The number in the name keeps the names distinct
        // within one call.
        t.MakeCornered(parent, "New" + std::to_string(i), Vec2(1.0f), {-5, -5}, {8, 8});
    }
    (void)w;
}

// Each change meets a settled scene and is followed by a frame. The first case changes nothing and
// shows that the scene itself passes, so a failure elsewhere points at the change.
INSTANTIATE_TEST_SUITE_P(
    Changes, KeptLayoutTest,
    ::testing::Values(
        KeptCase{"Nothing", [](KeptLayout&, World&) {}},
        KeptCase{"ElementMovedToTheOtherCanvas",
                 [](KeptLayout& t, World&) { t.corner.GetTransform().SetParent(&t.other.GetTransform(), false); }},
        KeptCase{"ElementMovedWithinItsCanvas",
                 [](KeptLayout& t, World&) { t.dot.GetTransform().SetParent(&t.side.GetTransform(), false); }},
        KeptCase{"SiblingsReordered",
                 [](KeptLayout& t, World&) {
                     // Out and back: it comes last among its siblings, over them.
                     t.corner.GetTransform().SetParent(&t.other.GetTransform(), false);
                     t.corner.GetTransform().SetParent(&t.panel.GetTransform(), false);
                 }},
        KeptCase{"SubtreeSwitchedOff", [](KeptLayout& t, World&) { t.corner.SetActive(false); }},
        KeptCase{"HiddenElementShown", [](KeptLayout& t, World&) { t.hidden.SetActive(true); }},
        KeptCase{"SwitchedOffAndOnInOneFrame",
                 [](KeptLayout& t, World&) {
                     // The same elements are shown before and after, with no frame in between, so
                     // Side's subtree must neither drop out nor appear twice.
                     t.side.SetActive(false);
                     t.side.SetActive(true);
                 }},
        KeptCase{"CanvasSortOrderChanged",
                 [](KeptLayout& t, World&) { t.b.GetComponent<Canvas>()->sortOrder = -1; }},
        KeptCase{"NestedCanvasStopsSortingItsOwn",
                 [](KeptLayout& t, World&) { t.nested.GetComponent<Canvas>()->overrideSorting = false; }},
        KeptCase{"NestedCanvasSwitchedOff",
                 [](KeptLayout& t, World&) { t.nested.GetComponent<Canvas>()->SetEnabled(false); }},
        KeptCase{"ElementDestroyed", [](KeptLayout& t, World& w) { w.Destroy(&t.corner); }},
        KeptCase{"ElementAndItsParentDestroyed",
                 [](KeptLayout& t, World& w) {
                     // The child goes first and then its parent, both before the next frame, so
                     // the layout has to cope with a removed subtree that already contained a
                     // removed element.
                     w.Destroy(&t.pop);
                     w.Destroy(&t.side);
                 }},
        KeptCase{"ElementMadeDeep",
                 [](KeptLayout& t, World&) { t.MakeCornered(t.dot, "Deep", Vec2(1.0f), {-2, -2}, {4, 4}); }},
        KeptCase{"ElementDestroyedDeep", [](KeptLayout& t, World& w) { w.Destroy(&t.dot); }},
        KeptCase{"ElementSwitchedOffDeep", [](KeptLayout& t, World&) { t.dot.SetActive(false); }},
        KeptCase{"ElementMadeDeepWhileALaterOneResized",
                 [](KeptLayout& t, World&) {
                     // Side and Footer come after Dot in the walk. The new entry goes in ahead of
                     // them in the same frame in which they change size, so their own children
                     // must still be placed by the new sizes.
                     t.MakeCornered(t.dot, "Deep", Vec2(1.0f), {-2, -2}, {4, 4});
                     KeptLayout::Rect(t.side).sizeDelta = {150, 110};
                     KeptLayout::Rect(t.footer).sizeDelta = {450, 180};
                 }},
        KeptCase{"ElementsMadeUnderSeveral", [](KeptLayout& t, World& w) { MakeChildren(t, w, 7); }},
        KeptCase{"MoreElementsMadeThanAreWalkedOneByOne",
                 [](KeptLayout& t, World& w) { MakeChildren(t, w, 40); }},
        KeptCase{"ElementMadeThenDestroyedInOneFrame",
                 [](KeptLayout& t, World& w) {
                     // No frame runs between making and destroying, so the layout is told of an
                     // element that it never placed, and that element's parent goes in the same
                     // frame.
                     GameObject& made = t.MakeCornered(t.dot, "Brief", Vec2(0.0f), {1, 1}, {5, 5});
                     w.Destroy(&made);
                     w.Destroy(&t.dot);
                 }},
        KeptCase{"PlainObjectGivenARectangle",
                 [](KeptLayout& t, World&) { t.row.AddComponent<RectTransform>().sizeDelta = {90, 90}; }},
        KeptCase{"ChangedWhileItsCanvasIsAway",
                 [](KeptLayout& t, World& w) {
                     // The first frame lets the layout see A as gone. Three elements are then made
                     // under Panel, Corner and Dot, and Corner is switched off, so of the three
                     // just the one under Panel may show when A returns.
                     t.a.SetActive(false);
                     w.Step(KeptLayout::DT);
                     MakeChildren(t, w, 3);
                     t.corner.SetActive(false);
                     w.Step(KeptLayout::DT);
                     t.a.SetActive(true);
                 }},
        KeptCase{"LocalPositionWrittenFromOutside",
                 [](KeptLayout& t, World&) { t.corner.GetTransform().SetLocalPosition({10, 20, 0}); }},
        KeptCase{"AnchoredPositionSetWhereItIs",
                 [](KeptLayout& t, World&) {
                     RectTransform& rect = KeptLayout::Rect(t.dot);
                     // Writes back the value just read. Whether or not the layout treats that as a
                     // change, Dot must stay where it was and go on following Corner.
                     rect.SetAnchoredPosition(rect.AnchoredPosition());
                 }},
        KeptCase{"ScreenResized", [](KeptLayout&, World& w) { w.Input().screenSize = {700, 1300}; }}),
    [](const ::testing::TestParamInfo<KeptCase>& info) { return info.param.name; });

} // namespace
