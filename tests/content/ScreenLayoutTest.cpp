// The screens of the main scene laid out on the phones and tablets the game is played on: on every
// screen of a run (start, shop, the run's HUD, the pause overlay, the finish's sell button, the win
// screen) no two labels or buttons that can be seen overlap, except a label on its own button or
// pill, and every one lies inside the screen. And the pause button of the HUD stops the run, which
// goes on from where it stood.
#include "content/MainScene.h"
#include "content/PauseSwitch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/content/MainSceneFixture.h"

#include <fmt/format.h>

using namespace mainscene;

namespace {

struct Screen {
    const char* name;
    Vec2 pixels;
};

// 9:16, 19.5:9, 20:9, 3:4 and a small 9:16.
constexpr Screen SCREENS[] = {
    {"1080x1920", {1080.0f, 1920.0f}}, {"1170x2532", {1170.0f, 2532.0f}}, {"1080x2400", {1080.0f, 2400.0f}},
    {"1536x2048", {1536.0f, 2048.0f}}, {"720x1280", {720.0f, 1280.0f}},
};

// A label or a button that a player can see.
struct Shown {
    GameObject* object;
    Rect rect;
};

bool IsAncestor(const GameObject& above, const GameObject& below) {
    for (const Transform* t = below.GetTransform().Parent(); t != nullptr; t = t->Parent())
        if (&t->GetGameObject() == &above) return true;
    return false;
}

// A shadow drawn under a label belongs to it: it is not a label of its own.
bool IsShadow(const GameObject& object) {
    return object.name.size() > 6 && object.name.ends_with("Shadow");
}

// A nearly opaque image over the whole screen: what is drawn before it cannot be seen.
bool CoversScreen(const UiElement& e, Vec2 screen) {
    const Image* image = e.rect->GetComponent<Image>();
    if (image == nullptr || !image->IsEnabled() || image->color.w < 0.8f) return false;
    const Rect r = e.rect->ScreenRect();
    return r.min.x <= 1.0f && r.min.y <= 1.0f && r.max.x >= screen.x - 1.0f && r.max.y >= screen.y - 1.0f;
}

std::vector<Shown> ShownControls(World& world, Vec2 screen) {
    std::vector<UiElement> elements;
    world.Ui().CollectVisible(elements); // bottom first
    size_t firstSeen = 0;
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].rootCanvas->space == CanvasSpace::Screen && CoversScreen(elements[i], screen))
            firstSeen = i;
    std::vector<Shown> shown;
    for (size_t i = firstSeen; i < elements.size(); ++i) {
        const UiElement& e = elements[i];
        if (e.rootCanvas->space != CanvasSpace::Screen) continue;
        GameObject& object = e.rect->GetGameObject();
        const Text* text = object.GetComponent<Text>();
        const bool label =
            text != nullptr && !text->text.empty() && text->color.w > 0.05f && !IsShadow(object);
        if (label || object.GetComponent<Button>() != nullptr)
            shown.push_back({&object, e.rect->ScreenRect()});
    }
    return shown;
}

std::string Describe(const Shown& s) {
    return fmt::format("{} [{:.0f},{:.0f} - {:.0f},{:.0f}]", s.object->name, s.rect.min.x, s.rect.min.y,
                       s.rect.max.x, s.rect.max.y);
}

// Lays the world's screens out at every size and lists what meets or leaves the screen.
std::vector<std::string> LayoutFaults(World& world, const std::string& what) {
    std::vector<std::string> faults;
    const Vec2 before = world.Input().screenSize;
    for (const Screen& screen : SCREENS) {
        world.Input().screenSize = screen.pixels;
        world.Ui().LayOut();
        const std::vector<Shown> shown = ShownControls(world, screen.pixels);
        if (shown.empty()) faults.push_back(fmt::format("{} at {}: nothing shown", what, screen.name));
        for (size_t i = 0; i < shown.size(); ++i) {
            const Rect& r = shown[i].rect;
            if (r.min.x < -1.0f || r.min.y < -1.0f || r.max.x > screen.pixels.x + 1.0f ||
                r.max.y > screen.pixels.y + 1.0f)
                faults.push_back(
                    fmt::format("{} at {}: {} leaves the screen", what, screen.name, Describe(shown[i])));
            for (size_t j = i + 1; j < shown.size(); ++j) {
                const Rect& q = shown[j].rect;
                const float across = std::min(r.max.x, q.max.x) - std::max(r.min.x, q.min.x);
                const float up = std::min(r.max.y, q.max.y) - std::max(r.min.y, q.min.y);
                if (across <= 1.0f || up <= 1.0f) continue;
                if (IsAncestor(*shown[i].object, *shown[j].object) ||
                    IsAncestor(*shown[j].object, *shown[i].object))
                    continue;
                faults.push_back(fmt::format("{} at {}: {} meets {}", what, screen.name, Describe(shown[i]),
                                             Describe(shown[j])));
            }
        }
    }
    world.Input().screenSize = before;
    world.Ui().LayOut();
    return faults;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

class ScreenLayout : public ::testing::Test {
protected:
    ScreenLayout() : levels(ShippedLevels()), s(levels, Services()) {}

    static WorldServices Services() {
        WorldServices services = WorldServices::Quiet();
        services.store = std::make_unique<MemoryStore>();
        // Enough for a skin, so the shop shows bought, selected and covered tiles alike.
        services.store->SetInt(ShopManager::MoneyKey, 300);
        return services;
    }

    void ExpectLaidOut(const std::string& what) {
        const std::vector<std::string> faults = LayoutFaults(s.world, what);
        EXPECT_TRUE(faults.empty()) << Joined(faults);
    }

    std::vector<content::LevelFile> levels;
    MainSceneRun s;
};

TEST_F(ScreenLayout, EveryScreenOfARunKeepsItsLabelsAndButtonsApartAndOnTheScreen) {
    ASSERT_TRUE(s.problems.empty()) << s.problems.front();
    s.Step();
    EXPECT_TRUE(s.Shown("TutorialFinger")) << "the first level's start screen shows the drag";
    ExpectLaidOut("start screen");

    ASSERT_TRUE(s.Press(content::controls::SHOP_OPEN).Clicked());
    s.Step();
    ASSERT_TRUE(s.Press(std::string(content::controls::PRODUCT_PREFIX) + "Mint").Clicked());
    s.Step();
    ExpectLaidOut("shop");
    ASSERT_TRUE(s.Press(content::controls::SHOP_CLOSE).Clicked());
    s.Step();

    ASSERT_TRUE(s.Press(content::controls::START).Clicked());
    s.SteerBy(CarefulLane(levels.front()));
    s.Step(30);
    ASSERT_TRUE(s.Shown(content::controls::PAUSE));
    ExpectLaidOut("run");
    const Slider& progress = *s.Named("RunProgress").GetComponent<Slider>();
    EXPECT_GT(progress.Value(), 0.0f);
    EXPECT_LT(progress.Value(), 0.2f) << "half a second into the run";
    ASSERT_TRUE(s.Press(content::controls::PAUSE).Clicked());
    s.Step();
    ExpectLaidOut("pause overlay");
    ASSERT_TRUE(s.Press(content::controls::RESUME).Clicked());

    ASSERT_TRUE(s.StepUntil([&] { return s.Game().State == GameStatus::finish; }, 90.0));
    s.LetGo();
    ASSERT_TRUE(s.StepUntil([&] { return s.Shown(content::controls::SELL); }, 5.0));
    EXPECT_FALSE(s.Shown(content::controls::PAUSE)) << "no pause once the run is over";
    EXPECT_GT(progress.Value(), 0.95f) << "the bar is full at the end line";
    ExpectLaidOut("finish");

    ASSERT_TRUE(s.Press(content::controls::SELL).Clicked());
    ASSERT_TRUE(s.StepUntil([&] { return s.Shown(content::controls::CLAIM); }, 20.0));
    ExpectLaidOut("win screen");

    ASSERT_TRUE(s.Press(content::controls::CLAIM).Clicked());
    ASSERT_TRUE(s.StepUntil([&] { return s.Game().State == GameStatus::start; }, 10.0));
    s.Step();
    EXPECT_FALSE(s.Shown("TutorialFinger")) << "the drag is shown until the first run only";
}

TEST_F(ScreenLayout, ThePauseButtonStopsTheRunAndResumeGoesOnWithoutAJump) {
    ASSERT_TRUE(s.problems.empty()) << s.problems.front();
    s.Step();
    EXPECT_FALSE(s.Press(content::controls::PAUSE).Clicked()) << "no pause on the start screen";
    ASSERT_TRUE(s.Press(content::controls::START).Clicked());
    s.SteerTo(0.0f);
    s.Step(40);
    const float before = s.PlayerAt().z;
    s.Step();
    const float stride = s.PlayerAt().z - before;
    ASSERT_GT(stride, 0.0f) << "the runner runs";

    ASSERT_TRUE(s.Press(content::controls::PAUSE).Clicked());
    EXPECT_TRUE(s.Shown("PauseOverlay"));
    const Vec3 stopped = s.PlayerAt();
    const double clock = s.world.GetTime().time;
    s.Step(120);
    EXPECT_EQ(s.PlayerAt().z, stopped.z) << "the runner stands while paused, finger held or not";
    EXPECT_EQ(s.PlayerAt().x, stopped.x);
    EXPECT_EQ(s.world.GetTime().time, clock) << "the game's clock stands";

    ASSERT_TRUE(s.Press(content::controls::RESUME).Clicked());
    EXPECT_FALSE(s.Shown("PauseOverlay"));
    s.Step();
    EXPECT_NEAR(s.PlayerAt().z - stopped.z, stride, 1e-3f) << "one frame's stride, not the time away";
    EXPECT_EQ(s.world.GetTime().timeScale, 1.0f);
    EXPECT_TRUE(s.Shown(content::controls::PAUSE));

    // A window that holds the frame still shows the overlay as its sign, and takes it away again.
    content::PauseSwitch& sign = *content::PauseSwitch::Instance(s.world);
    sign.ShowHeld(true);
    EXPECT_TRUE(s.Shown("PauseOverlay"));
    EXPECT_FALSE(sign.Paused()) << "the window's hold is not the game's pause";
    sign.ShowHeld(false);
    EXPECT_FALSE(s.Shown("PauseOverlay"));
    EXPECT_EQ(s.world.GetTime().timeScale, 1.0f);
}

} // namespace
