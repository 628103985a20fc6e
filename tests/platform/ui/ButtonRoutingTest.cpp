/*
 * Checks which button a pointer press reaches and when that becomes a click. Tests build canvases
 * and buttons through the fixture, send presses and releases that are handled as the world steps,
 * then read click counters and the UI system's state. A press captures the topmost clickable
 * button, and a click needs the release on that same button. Two parameterised suites cover the
 * ways a button drops out of play and the rules for which overlapping element is in front; later
 * tests change listeners during a click.
 */
#include "tests/platform/ui/UiFixture.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace uitest;

namespace {

class Routing : public UiTest {};

TEST_F(Routing, PressAndReleaseOnTheSameButtonClicksOnce) {
    GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton(canvas, "Play", {0, 0}, {200, 100}, clicks);
    Press(At(90, 40));
    EXPECT_EQ(clicks, 0) << "a press alone is no click";
    // Both points lie inside the 200 by 100 button, whose edges are 100 and 50 units from its
    // centre. The release is at the opposite corner, so moving within the button does not cancel
    // the click.
    Release(At(-90, -40));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, ReleaseAwayFromThePressedButtonClicksNothing) {
    GameObject& canvas = MakeCanvas("Canvas");
    int a = 0;
    int b = 0;
    MakeButton(canvas, "A", {-300, 0}, {200, 100}, a);
    MakeButton(canvas, "B", {300, 0}, {200, 100}, b);

    // Three pairs that must not click: press A and release on B, press A and release on nothing,
    // press nothing and release on B.
    Press(At(-300, 0));
    Release(At(300, 0));
    Press(At(-300, 0));
    Release(At(0, 0)); // on nothing
    Press(At(0, 0));   // on nothing
    Release(At(300, 0));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);

    Tap(At(300, 0)); // no capture is left over from the presses above
    EXPECT_EQ(b, 1);
}

TEST_F(Routing, TapWithinOneFrameClicks) {
    GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton(canvas, "Play", {0, 0}, {200, 100}, clicks);
    // Both events arrive before a single step, so the press and the release must be handled in one
    // frame, press first.
    world.Input().Down(At(0, 0));
    world.Input().Up(At(0, 0));
    world.Step(DT);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Routing, ReleaseOfAnEarlierPressComesBeforeANewPressInTheSameFrame) {
    GameObject& canvas = MakeCanvas("Canvas");
    int a = 0;
    int b = 0;
    MakeButton(canvas, "A", {-300, 0}, {200, 100}, a);
    MakeButton(canvas, "B", {300, 0}, {200, 100}, b);
    Press(At(-300, 0));
    // Up and down again within one frame, both seen at the frame's last position (on B).
    world.Input().Up(At(300, 0));
    // The button held since the last frame gets its release first; handling the new press first
    // would lose track of A. B then holds the capture until its own release clicks it.
    world.Input().Down(At(300, 0));
    world.Step(DT);
    EXPECT_EQ(a, 0) << "A was released over B";
    EXPECT_EQ(world.Ui().PressedButton(), world.Find("B")->GetComponent<Button>());
    Release(At(300, 0));
    EXPECT_EQ(b, 1);
}

TEST_F(Routing, ButtonThatStopsBeingClickableWhileHeldGetsNoClick) {
    GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton(canvas, "Sell", {0, 0}, {200, 100}, clicks);
    Press(At(0, 0));
    // Clickability is checked again at the release, not just when the press captured the button.
    button.interactable = false;
    Release(At(0, 0));
    EXPECT_EQ(clicks, 0);
}

// Each way a button can be out of play: it takes no click, and it does not stop the press from
// reaching the button behind it.
struct Unclickable {
    const char* name;
    // Puts one button out of play. It receives the button, its parent object and its canvas, so a
    // case can act at whichever level it needs.
    std::function<void(Button& front, GameObject& group, Canvas& frontCanvas)> apply;
    // GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes
    // of the parameter.
    friend void PrintTo(const Unclickable& c, std::ostream* os) { *os << c.name; }
};

class UnclickableFront : public UiTest, public ::testing::WithParamInterface<Unclickable> {};

// Both buttons are 400 by 400 at the centre, and sort order 1 puts the front canvas above. If the
// disabled state were noticed only after picking the front button, the one behind would miss its
// click.
TEST_P(UnclickableFront, GetsNoClickAndLetsThePressThrough) {
    GameObject& back = MakeCanvas("Back", 0);
    GameObject& front = MakeCanvas("Front", 1);
    int behind = 0;
    int inFront = 0;
    MakeButton(back, "Behind", {0, 0}, {400, 400}, behind);
    GameObject& group = MakeRect(front, "Group", {0, 0}, {400, 400});
    Button& button = MakeButton(group, "InFront", {0, 0}, {400, 400}, inFront);
    GetParam().apply(button, group, *front.GetComponent<Canvas>());
    Tap(At(0, 0));
    EXPECT_EQ(inFront, 0);
    EXPECT_EQ(behind, 1);
}

// The five states act at different levels: the component, its flag, its object, the parent object
// and the canvas. The last argument makes the case name the suffix of the test name, so it may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    States, UnclickableFront,
    ::testing::Values(
        Unclickable{"ComponentDisabled", [](Button& b, GameObject&, Canvas&) { b.SetEnabled(false); }},
        Unclickable{"NotInteractable", [](Button& b, GameObject&, Canvas&) { b.interactable = false; }},
        Unclickable{"ObjectInactive",
                    [](Button& b, GameObject&, Canvas&) { b.GetGameObject().SetActive(false); }},
        Unclickable{"ParentInactive", [](Button&, GameObject& g, Canvas&) { g.SetActive(false); }},
        Unclickable{"CanvasOff", [](Button&, GameObject&, Canvas& c) { c.SetEnabled(false); }}),
    [](const ::testing::TestParamInfo<Unclickable>& info) { return info.param.name; });

// Two overlapping buttons; the one drawn in front takes the press.
class Topmost;
// One arrangement of two overlapping buttons. The build function is a plain function pointer, so
// its lambdas cannot capture: the fixture and both counters come in as arguments. It must wire the
// covered button to below and the front one to above.
struct Layout {
    const char* name;
    void (*build)(Topmost& t, int& below, int& above);
    friend void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }
};

// Makes the fixture's building helpers public, because the layout lambdas are not members of the
// class and could not call protected ones.
class Topmost : public UiTest, public ::testing::WithParamInterface<Layout> {
public:
    using UiTest::MakeButton;
    using UiTest::MakeCanvas;
    using UiTest::MakeRect;
};

TEST_P(Topmost, FrontButtonTakesThePress) {
    int below = 0;
    int above = 0;
    GetParam().build(*this, below, above);
    // A point inside both buttons in each layout, even the smallest, a 100 by 100 child reaching
    // 50 units from the centre.
    Tap(At(10, 10));
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, Topmost,
    ::testing::Values(Layout{"LaterSibling",
                             [](Topmost& t, int& below, int& above) {
                                 GameObject& canvas = t.MakeCanvas("Canvas");
                                 t.MakeButton(canvas, "Earlier", {0, 0}, {300, 300}, below);
                                 // Shifted by 50, it spans x from -100 to 200, so the tap at 10
                                 // still falls in the overlap.
                                 t.MakeButton(canvas, "Later", {50, 0}, {300, 300}, above);
                             }},
                      Layout{"ChildOverParent",
                             [](Topmost& t, int& below, int& above) {
                                 GameObject& canvas = t.MakeCanvas("Canvas");
                                 Button& parent = t.MakeButton(canvas, "Parent", {0, 0}, {300, 300}, below);
                                 // A child is drawn after its parent, so it wins where the two
                                 // overlap.
                                 t.MakeButton(parent.GetGameObject(), "Child", {0, 0}, {100, 100}, above);
                             }},
                      Layout{"LaterSiblingSubtreeOverDeepEarlierOne",
                             [](Topmost& t, int& below, int& above) {
                                 GameObject& canvas = t.MakeCanvas("Canvas");
                                 GameObject& screenA = t.MakeRect(canvas, "ScreenA", {0, 0}, {600, 600});
                                 GameObject& screenB = t.MakeRect(canvas, "ScreenB", {0, 0}, {600, 600});
                                 // Made before the covered button on purpose: neither creation
                                 // order nor depth may decide, only the order of the two screens
                                 // under the canvas.
                                 t.MakeButton(screenB, "OnB", {0, 0}, {300, 300}, above);
                                 // Deep in the earlier sibling and created last, yet drawn before ScreenB.
                                 GameObject& deep = t.MakeRect(screenA, "Deep", {0, 0}, {600, 600});
                                 t.MakeButton(deep, "Deepest", {0, 0}, {300, 300}, below);
                             }},
                      Layout{"HigherSortOrderCreatedFirst",
                             [](Topmost& t, int& below, int& above) {
                                 // The higher canvas is made first, so a rule based on creation
                                 // order alone would pick the wrong button.
                                 GameObject& high = t.MakeCanvas("High", 5);
                                 GameObject& low = t.MakeCanvas("Low", 0);
                                 t.MakeButton(low, "OnLow", {0, 0}, {300, 300}, below);
                                 t.MakeButton(high, "OnHigh", {0, 0}, {300, 300}, above);
                             }},
                      Layout{"EqualSortOrderLaterCanvas",
                             [](Topmost& t, int& below, int& above) {
                                 GameObject& a = t.MakeCanvas("A", 2);
                                 GameObject& b = t.MakeCanvas("B", 2);
                                 // With equal sort orders the later canvas, B, is in front. Its
                                 // button is made first, to show that the age of the canvas counts
                                 // and not that of the button.
                                 t.MakeButton(b, "OnB", {0, 0}, {300, 300}, above);
                                 t.MakeButton(a, "OnA", {0, 0}, {300, 300}, below);
                             }},
                      Layout{"NestedCanvasWithItsOwnSortOrder",
                             [](Topmost& t, int& below, int& above) {
                                 GameObject& a = t.MakeCanvas("A", 0);
                                 GameObject& b = t.MakeCanvas("B", 1);
                                 GameObject& popup = t.MakeRect(a, "Popup", {0, 0}, {600, 600});
                                 // Without the override the popup would sort with its parent
                                 // canvas at 0, under B at 1. With it, its own order of 2 puts it
                                 // above B.
                                 popup.AddComponent<Canvas>().overrideSorting = true;
                                 popup.GetComponent<Canvas>()->sortOrder = 2;
                                 t.MakeButton(popup, "OnPopup", {0, 0}, {300, 300}, above);
                                 t.MakeButton(b, "OnB", {0, 0}, {300, 300}, below);
                             }}),
    [](const ::testing::TestParamInfo<Layout>& info) { return info.param.name; });

TEST_F(Routing, PanelsInFrontBlockAndLabelsLetThrough) {
    GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton(canvas, "Claim", {0, 0}, {300, 300}, clicks);
    Text& label = MakeRect(canvas, "Label", {0, 0}, {300, 300}).AddComponent<Text>();
    // Made last under the same canvas, so it is in front of both the button and the label, and it
    // covers the whole reference area.
    Image& panel = MakePanel(canvas, "Panel", {0, 0}, {1080, 1920});

    Press(At(0, 0));
    EXPECT_TRUE(world.Ui().PressOverUi());
    // Over the UI but not taken: the panel stopped the press, yet no button captured it.
    EXPECT_FALSE(world.Ui().PressTaken());
    Release(At(0, 0));
    EXPECT_EQ(clicks, 0) << "a raycast-target image in front stops the press";
    EXPECT_EQ(world.Ui().TargetAt(At(0, 0)).blocker, &panel.GetGameObject());

    panel.raycastTarget = false;
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1) << "an image that is no raycast target, and a plain label, let the press through";

    // The label is a later sibling of the button and the same size, so once it is a target it
    // covers the button completely.
    label.raycastTarget = true;
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1) << "a label that is a raycast target blocks like a panel";

    // A label inside the button passes its hit on to the button.
    label.GetTransform().SetParent(&button.GetTransform(), false);
    // As a child the label is still hit first, but the search goes up its parents and finds the
    // button, so the count rises to 2.
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 2);
}

TEST_F(Routing, RoutingLeavesThePointerStateAlone) {
    GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton(canvas, "Play", {0, 0}, {200, 100}, clicks);

    Press(At(0, 0));
    // A reference to the live state. The UI must not use up the press: game code reading the
    // pointer still sees it, and asks PressTaken whether a button got it.
    const PointerState& state = world.Input().State();
    EXPECT_TRUE(state.wentDown);
    EXPECT_TRUE(state.held);
    EXPECT_EQ(state.position, At(0, 0));
    EXPECT_TRUE(world.Ui().PressTaken());
    EXPECT_EQ(world.Ui().PressedButton(), &button);

    world.Step(DT);
    EXPECT_FALSE(world.Ui().PressTaken()) << "the flag belongs to the frame of the press";
    // Unlike the flag, the capture lasts over frames until the release.
    EXPECT_EQ(world.Ui().PressedButton(), &button);

    Release(At(0, 0));
    EXPECT_TRUE(world.Input().State().wentUp);
    EXPECT_EQ(world.Ui().PressedButton(), nullptr);

    Press(At(400, 700)); // on nothing
    EXPECT_FALSE(world.Ui().PressTaken());
    // Both flags are false on empty screen, which tells this case from a press stopped by a panel,
    // where PressOverUi is true.
    EXPECT_FALSE(world.Ui().PressOverUi());
    EXPECT_TRUE(world.Input().State().wentDown);
}

TEST_F(Routing, ButtonThatDisablesItselfOnClickCannotBeTappedTwice) {
    GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& sell = MakeButton(canvas, "Sell", {0, 0}, {200, 100}, clicks);
    // Runs within the first click, so the second tap finds the button disabled. Enabling it again
    // allows one more click, which disables it once more.
    sell.AddClickListener([&sell] { sell.SetEnabled(false); });
    Tap(At(0, 0));
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
    sell.SetEnabled(true);
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 2);
}

TEST_F(Routing, ListenersChangedDuringAClickTakeEffectFromTheNextClick) {
    GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton(canvas, "Play", {0, 0}, {200, 100}, clicks);
    int late = 0;
    // Declared before the listener is added, since the lambda refers to it and the id is known
    // only once AddClickListener returns.
    Button::ListenerId self = 0;
    self = button.AddClickListener([&] {
        button.RemoveClickListener(self);
        button.AddClickListener([&late] { ++late; });
    });
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 1);
    // The listener added during the click must wait for the next one; running it at once would
    // give 1 here.
    EXPECT_EQ(late, 0);
    Tap(At(0, 0));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(late, 1);
    // The counting listener and the late one remain; the listener that removed itself is gone.
    EXPECT_EQ(button.ClickListenerCount(), 2u);
}

// A listener that clicks its own button again: the inner click runs what was listed when it began
// (not what the outer click removed before it), the outer one still runs all it began with, and the
// removed listeners are gone once both are over.
TEST_F(Routing, AClickInsideAClickRunsWhatWasListedWhenItBegan) {
    GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    Button& button = MakeButton(canvas, "Again", {0, 0}, {200, 100}, clicks);
    // Click is called directly below, with no press to step the world first, so the new button
    // gets its step here.
    world.Step(DT);
    std::string order;
    Button::ListenerId second = 0;
    Button::ListenerId third = 0;
    int depth = 0;
    button.AddClickListener([&] {
        order += depth == 0 ? "A" : "a";
        // Ends the inner click's run of this listener; without it each click would start another
        // without end.
        if (depth > 0) return;
        button.RemoveClickListener(second);
        ++depth;
        world.Ui().Click(button);
        --depth;
        button.RemoveClickListener(third);
    });
    second = button.AddClickListener([&] { order += depth == 0 ? "B" : "b"; });
    third = button.AddClickListener([&] { order += depth == 0 ? "C" : "c"; });

    world.Ui().Click(button);
    // The outer click adds A and removes the second listener, the inner one runs a and c, and then
    // the outer one goes on with B and C from the list it began with, though both are removed by
    // now.
    EXPECT_EQ(order, "AacBC");
    EXPECT_EQ(clicks, 2);
    // The counter and the first listener are left, so the next click gives only A and its inner a,
    // and the counter rises by two to 4.
    EXPECT_EQ(button.ClickListenerCount(), 2u);
    order.clear();
    world.Ui().Click(button);
    EXPECT_EQ(order, "Aa");
    EXPECT_EQ(clicks, 4);
}

TEST_F(Routing, ScaledScreenHitsTheScaledButton) {
    world.Input().screenSize = {540.0f, 960.0f}; // half the reference: 0.5 pixels per unit
    GameObject& canvas = MakeCanvas("Canvas");
    int clicks = 0;
    MakeButton(canvas, "Corner", {400, 800}, {100, 100}, clicks);
    // The screen centre plus the scaled offset is (470, 880). The tap at (490, 860) is 20 pixels
    // off on each axis, within the scaled button's half size of 25.
    Tap(Vec2(270, 480) + Vec2(400, 800) * 0.5f + Vec2(20, -20));
    EXPECT_EQ(clicks, 1);
    Tap(Vec2(270, 480) + Vec2(400, 800)); // where it would be without the scale
    EXPECT_EQ(clicks, 1);
}

} // namespace
