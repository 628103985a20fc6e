#include "tests/platform/ui/UiFixture.h"

#include <functional>
#include <ostream>
#include <string>

using namespace uitest;

namespace {

// A parent of 1000 x 500 units and one child; the anchored position (10, 20) must put the child's
// pivot at `local` in the parent's space, and that local position must read back as (10, 20).
struct AnchorCase {
    const char* name;
    Vec2 parentPivot;
    Vec2 anchorMin;
    Vec2 anchorMax;
    Vec2 pivot;
    Vec2 local;
    friend void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.name; }
};

class AnchoredPosition : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchoredPosition, MapsToTheLocalPositionAndBack) {
    const AnchorCase& c = GetParam();
    GameObject& parent = world.CreateObject("Parent");
    RectTransform& parentRect = parent.AddComponent<RectTransform>();
    parentRect.sizeDelta = {1000, 500};
    parentRect.pivot = c.parentPivot;
    GameObject& child = world.CreateObject("Child", &parent.GetTransform());
    RectTransform& rect = child.AddComponent<RectTransform>();
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    child.GetTransform().SetLocalPosition({0, 0, 7});

    rect.SetAnchoredPosition({10, 20});
    EXPECT_EQ(child.GetTransform().LocalPosition(), Vec3(c.local, 7)) << "z is left alone";

    child.GetTransform().SetLocalPosition({c.local.x + 5, c.local.y - 5, 0});
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(15, 15));
}

INSTANTIATE_TEST_SUITE_P(
    Setups, AnchoredPosition,
    ::testing::Values(
        AnchorCase{"Centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}},
        AnchorCase{"TopRightCorner", {0.5f, 0.5f}, {1, 1}, {1, 1}, {1, 1}, {510, 270}},
        AnchorCase{"BottomLeftCorner", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {-490, -230}},
        AnchorCase{"ParentPivotBottomLeft", {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {510, 270}},
        AnchorCase{"StretchedFullyPivotCentred", {0.5f, 0.5f}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 20}},
        // A bar across the top: the reference slides along the anchors by the pivot.
        AnchorCase{"TopBarPivotTop", {0.5f, 0.5f}, {0, 1}, {1, 1}, {0.5f, 1}, {10, 270}},
        AnchorCase{"TopBarPivotTopLeft", {0.5f, 0.5f}, {0, 1}, {1, 1}, {0, 1}, {-490, 270}}),
    [](const ::testing::TestParamInfo<AnchorCase>& info) { return info.param.name; });

TEST_F(UiTest, WithoutAParentRectTheAnchoredPositionIsTheLocalPosition) {
    GameObject& group = world.CreateObject("Group");
    GameObject& child = world.CreateObject("Child", &group.GetTransform());
    RectTransform& rect = child.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {1, 1};
    rect.SetAnchoredPosition({3, 4});
    EXPECT_EQ(child.GetTransform().LocalPosition(), Vec3(3, 4, 0));
}

TEST_F(UiTest, StretchedSizeFollowsTheParent) {
    GameObject& parent = world.CreateObject("Parent");
    parent.AddComponent<RectTransform>().sizeDelta = {1000, 500};
    GameObject& child = world.CreateObject("Child", &parent.GetTransform());
    RectTransform& rect = child.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0.5f};
    rect.anchorMax = {1, 0.5f};
    rect.sizeDelta = {-40, 60};
    EXPECT_EQ(rect.Size(), Vec2(960, 60));
    EXPECT_EQ(rect.LocalRect().min, Vec2(-480, -30));
}

// The coin icon of a sale: placed under a panel by local position, then moved by its anchored y
// alone; the x it was given stays.
TEST_F(UiTest, IconPlacedByLocalPositionThenMovedByOneAnchoredAxis) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = MakeRect(canvas, "Panels", {0, 0}, {1080, 1920});
    RectTransform& panelRect = *panel.GetComponent<RectTransform>();
    panelRect.anchorMin = {0, 0};
    panelRect.anchorMax = {1, 1};
    panelRect.sizeDelta = {0, 0};
    GameObject& icon = world.CreateObject("Coin");
    RectTransform& rect = icon.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {1, 0}; // bottom-right of the panel: reference (540, -960)
    world.Step(DT);

    icon.GetTransform().SetParent(&panel.GetTransform(), true);
    icon.GetTransform().SetLocalPosition({-35, 210, 0});
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(-575, 1170));
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, 830});
    EXPECT_EQ(icon.GetTransform().LocalPosition(), Vec3(-35, -130, 0));
    world.Step(DT);
    EXPECT_EQ(icon.GetTransform().LocalPosition(), Vec3(-35, -130, 0)) << "the layout pass keeps it";
}

// An element pinned 50 units from the top-right corner stays pinned there when the window changes
// shape: the anchored position is what the layout keeps.
TEST_F(UiTest, CornerAnchoredElementFollowsItsCornerOnResize) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& wallet = world.CreateObject("Wallet", &canvas.GetTransform());
    RectTransform& rect = wallet.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {1, 1};
    rect.sizeDelta = {200, 100};
    rect.SetAnchoredPosition({-50, -50});
    world.Step(DT);
    EXPECT_EQ(rect.ScreenRect().max, Vec2(1030, 1870));

    world.Input().screenSize = {1920, 1080};
    world.Step(DT);
    const float s = 1080.0f / 1920.0f;
    EXPECT_NEAR(rect.ScreenRect().max.x, 1920 - 50 * s, 1e-2f);
    EXPECT_NEAR(rect.ScreenRect().max.y, 1080 - 50 * s, 1e-2f);
    EXPECT_NEAR(rect.ScreenRect().Size().x, 200 * s, 1e-2f);
    EXPECT_EQ(rect.AnchoredPosition(), Vec2(-50, -50));
}

TEST_F(UiTest, RotatedElementIsHitInsideItsOwnRectangle) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& bar = MakeRect(canvas, "Bar", {0, 0}, {400, 20});
    bar.GetTransform().SetLocalEulerAngles({0, 0, 90}); // now tall and thin
    world.Step(DT);
    const RectTransform& rect = *bar.GetComponent<RectTransform>();
    EXPECT_TRUE(rect.ContainsScreenPoint(At(0, 150)));
    EXPECT_FALSE(rect.ContainsScreenPoint(At(150, 0)));
    EXPECT_NEAR(rect.ScreenRect().Size().y, 400, 1e-2f);
}

} // namespace

// The layout pass leaves alone what is as it was at its last layout; every change between frames
// that is not a change of the hierarchy (a field written, a position moved from outside and then the
// parent resized) must still reach the elements on the next frame.
namespace {

struct BetweenFrames {
    const char* name;
    std::function<void(RectTransform& panel, RectTransform& corner)> change;
    Vec2 cornerLocal; // the corner's local position after the next frame
    friend void PrintTo(const BetweenFrames& c, std::ostream* os) { *os << c.name; }
};

class LaidOutNextFrame : public UiTest, public ::testing::WithParamInterface<BetweenFrames> {};

TEST_P(LaidOutNextFrame, WhatChangedIsPlacedAgain) {
    GameObject& canvas = MakeCanvas("Canvas");
    GameObject& panel = MakeRect(canvas, "Panel", {0, 0}, {400, 200});
    GameObject& corner = MakeRect(panel, "Corner", {-10, -10}, {20, 20});
    RectTransform& cornerRect = *corner.GetComponent<RectTransform>();
    cornerRect.anchorMin = cornerRect.anchorMax = Vec2(1.0f); // the panel's top-right corner
    cornerRect.SetAnchoredPosition({-10, -10});
    world.Step(DT);
    world.Step(DT);
    ASSERT_EQ(Vec2(corner.GetTransform().LocalPosition()), Vec2(190, 90));

    GetParam().change(*panel.GetComponent<RectTransform>(), cornerRect);
    world.Step(DT);
    EXPECT_EQ(Vec2(corner.GetTransform().LocalPosition()), GetParam().cornerLocal);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, LaidOutNextFrame,
    ::testing::Values(
        BetweenFrames{"ParentSize",
                      [](RectTransform& p, RectTransform&) {
                          p.sizeDelta = {600, 400};
                      },
                      {290, 190}},
        BetweenFrames{"ParentPivot",
                      [](RectTransform& p, RectTransform&) {
                          p.pivot = {0, 0};
                      },
                      {390, 190}},
        BetweenFrames{"OwnAnchors",
                      [](RectTransform&, RectTransform& c) { c.anchorMin = c.anchorMax = Vec2(0.0f); },
                      {-210, -110}},
        BetweenFrames{
            "MovedThenParentResized",
            [](RectTransform& p, RectTransform& c) {
                c.GetTransform().SetLocalPosition({0, 0, 0}); // adopted: (-200, -100) from the corner
                p.GetWorld().Step(1.0 / 60.0);
                p.sizeDelta = {600, 400};
            },
            {100, 100}},
        // The child changed before its parent in the same frame: the parent is placed first.
        BetweenFrames{"OwnAnchorsThenParentSize",
                      [](RectTransform& p, RectTransform& c) {
                          c.anchorMin = c.anchorMax = Vec2(0.0f);
                          p.sizeDelta = {600, 400};
                      },
                      {-310, -210}}),
    [](const ::testing::TestParamInfo<BetweenFrames>& info) { return std::string(info.param.name); });

} // namespace
