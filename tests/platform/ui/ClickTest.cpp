/*
 * Builds small UI scenes, clicks their buttons from code and checks the result, the words in the
 * reason and how often the listener ran. The parameterised test puts a button inside a group on a
 * canvas, lets the case's setup hide, disable, move or cover it, and clicks once. A separate test
 * clicks a button on a plain scene object, whose place in front of or behind the camera matters.
 * The report and the listener count must agree, so a refused click must not reach the listener.
 */
#include "platform/scene/Camera.h"
#include "tests/platform/ui/UiFixture.h"

#include <functional>
#include <ostream>
#include <string>

using namespace uitest;

namespace {

struct ClickCase {
    const char* name;
    std::function<void(Button& target, GameObject& canvas, World& world)> setup;
    ClickResult expected;
    const char* reasonMentions;
    // GoogleTest finds this friend by argument-dependent lookup and prints the case's name instead
    // of the raw bytes of the struct.
    friend void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }
};

class ProgrammaticClick : public UiTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ProgrammaticClick, GoesThroughThePointerChecks) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& group = MakeRect(canvas, "Group", {0, 0}, {600, 600});
    int clicks = 0;
    Button& target = MakeButton(group, "Target", {100, 0}, {200, 100}, clicks);
    // The frame runs before setup, and no other frame follows before the click. Click must
    // therefore see what setup changed by itself, not from the last layout.
    world.Step(DT);
    GetParam().setup(target, canvas, world);

    const ClickReport report = world.Ui().Click(target);
    EXPECT_EQ(report.result, GetParam().expected) << report.reason;
    EXPECT_EQ(clicks, report.Clicked() ? 1 : 0);
    EXPECT_NE(report.reason.find(GetParam().reasonMentions), std::string::npos) << report.reason;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgrammaticClick,
    ::testing::Values(
        ClickCase{"Clickable", [](Button&, GameObject&, World&) {}, ClickResult::Clicked, ""},
        ClickCase{"ParentInactive", [](Button&, GameObject&, World& w) { w.Find("Group")->SetActive(false); },
                  ClickResult::Hidden, "Target"},
        ClickCase{"CanvasOff",
                  [](Button&, GameObject& c, World&) { c.GetComponent<Canvas>()->SetEnabled(false); },
                  ClickResult::Hidden, "canvas"},
        ClickCase{"ScaledToNothing",
                  [](Button& b, GameObject&, World&) { b.GetTransform().SetLocalScale(Vec3(0.0f)); },
                  ClickResult::Hidden, "no area"},
        ClickCase{"Disabled", [](Button& b, GameObject&, World&) { b.SetEnabled(false); },
                  ClickResult::Disabled, "disabled"},
        ClickCase{"NotInteractable", [](Button& b, GameObject&, World&) { b.interactable = false; },
                  ClickResult::NotInteractable, "Target"},
        ClickCase{"OffScreen",
                  [](Button& b, GameObject&, World&) {
                      // The button is 200 wide and its group is at the middle of the 1080-wide
                      // screen, so its left edge lands at 540 + 2000 - 100 = 2440, well past the
                      // right edge.
                      b.GetGameObject().GetComponent<RectTransform>()->SetAnchoredPosition({2000, 0});
                  },
                  ClickResult::OffScreen, "off the screen"},
        ClickCase{"CoveredByAPanel",
                  [](Button&, GameObject& c, World& w) {
                      // Made after Group under the same canvas, so it is a later sibling and lies
                      // over the button.
                      GameObject& panel = w.CreateObject("WinScreen", &c.GetTransform());
                      panel.AddComponent<RectTransform>().sizeDelta = {1080, 1920};
                      panel.AddComponent<Image>();
                      w.AwakePending();
                  },
                  ClickResult::Covered, "covered by 'WinScreen'"},
        ClickCase{"CoveredByAnUnclickableButtonIsNotCovered",
                  [](Button&, GameObject& c, World& w) {
                      GameObject& other = w.CreateObject("Greyed", &c.GetTransform());
                      other.AddComponent<RectTransform>().sizeDelta = {1080, 1920};
                      other.AddComponent<Image>();
                      // Same full-size image as the case above; the button that takes no clicks is
                      // what makes the pointer pass through it.
                      other.AddComponent<Button>().interactable = false;
                      w.AwakePending();
                  },
                  ClickResult::Clicked, ""}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

TEST_F(UiTest, ClickOnASceneButtonChecksItsPlaceOnScreen) {
    int clicks = 0;
    GameObject& zone = world.CreateObject("BuyZone2");
    zone.GetTransform().SetPosition({0, 0, 10});
    Button& button = zone.AddComponent<Button>();
    button.AddClickListener([&clicks] { ++clicks; });
    world.Step(DT);

    EXPECT_TRUE(world.Ui().Click(button).Clicked()) << "with no camera nothing can cover it";

    world.CreateObject("Camera").AddComponent<Camera>().SetMain();
    world.AwakePending();
    EXPECT_TRUE(world.Ui().Click(button).Clicked());

    // The camera was never moved from its default place, so the change of sign in z alone takes
    // the button out of view.
    zone.GetTransform().SetPosition({0, 0, -10});
    EXPECT_EQ(world.Ui().Click(button).result, ClickResult::OffScreen);

    // Back to the place that was clickable a moment ago, so that the panel is the one cause left
    // for a refusal.
    zone.GetTransform().SetPosition({0, 0, 10});
    GameObject& canvas = MakeCanvas("Canvas");
    MakePanel(canvas, "Shop", {0, 0}, {1080, 1920});
    world.AwakePending();
    const ClickReport covered = world.Ui().Click(button);
    EXPECT_EQ(covered.result, ClickResult::Covered);
    EXPECT_NE(covered.reason.find("Shop"), std::string::npos) << covered.reason;
    // The clicks without a camera and with one each count once; the off-screen and the covered
    // click add nothing.
    EXPECT_EQ(clicks, 2);
}

} // namespace
