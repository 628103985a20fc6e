/*
 * Checks a progress bar that gains ten points per win and keeps its progress in the store.
 * AddSlider wires ShowValueScript to a slider, a donut image and a label; AddValue raises a
 * target, stored at once under "SliderValue", and a 1.2 second tween carries the bar towards it
 * while the shown number goes to "Value". The tests step the scene by hand with fixed frame times,
 * and play a restart by copying the store into a second scene.
 */
#include "game/money/ShowValueScript.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "tests/game/support/GameFixture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace fixture;

namespace {

// Borrowed pointers into a scene's world, good only while the GameScene that the parts were added
// to is alive.
struct WinScreenSlider {
    ShowValueScript* script = nullptr;
    Slider* slider = nullptr;
    Image* donut = nullptr;
    Text* label = nullptr;
};

// The builder fills parts by reference while Instantiate runs, so the pointers are set by the time
// it returns. The script's references are assigned inside the builder too, which lets the bar take
// its stored value before the first frame, as the restart test expects.
WinScreenSlider AddSlider(GameScene& s, float maxValue = 100.0f) {
    WinScreenSlider parts;
    s.world.Instantiate(ObjectTemplate("Progress", [&](World& w) -> GameObject& {
        GameObject& root = w.CreateObject("Progress");
        root.AddComponent<RectTransform>();
        parts.slider = &root.AddComponent<Slider>();
        parts.slider->SetRange(0.0f, maxValue);
        GameObject& donut = w.CreateObject("Donut", &root.GetTransform());
        donut.AddComponent<RectTransform>();
        parts.donut = &donut.AddComponent<Image>();
        parts.donut->type = ImageType::Filled;
        parts.donut->fillMethod = FillMethod::Radial360;
        GameObject& label = w.CreateObject("Percentage", &root.GetTransform());
        label.AddComponent<RectTransform>();
        parts.label = &label.AddComponent<Text>();
        parts.script = &root.AddComponent<ShowValueScript>();
        parts.script->mainSlider = parts.slider;
        parts.script->donut = parts.donut;
        parts.script->percentageText = parts.label;
        return root;
    }));
    return parts;
}

// A restart: a new scene on a copy of what the store held.
std::unique_ptr<GameScene> Restart(GameScene& before) {
    // The store has to be filled before it moves into the new GameScene. Only int32_t entries are
    // carried over, which is enough for the two integer keys used here.
    WorldServices services = WorldServices::Quiet();
    services.store = std::make_unique<MemoryStore>();
    for (const auto& [key, value] : before.GetStore().Entries()) {
        if (const auto* i = std::get_if<int32_t>(&value)) services.store->SetInt(key, *i);
    }
    return std::make_unique<GameScene>(std::vector<ObjectTemplate>{LevelTemplate("L0", {})},
                                       std::move(services));
}

int Selections(GameScene& s) {
    return static_cast<int>(
        std::count_if(s.Haptics().entries.begin(), s.Haptics().entries.end(),
                      [](const auto& e) { return !e.isClip && e.preset == HapticPreset::Selection; }));
}

class ProgressSlider : public ::testing::Test {
protected:
    GameScene s{{LevelTemplate("L0", {})}};
};

TEST_F(ProgressSlider, AFreshInstallShowsZero) {
    WinScreenSlider p = AddSlider(s);
    s.Step();
    EXPECT_EQ(ShowValueScript::_instance(s.world), p.script);
    EXPECT_EQ(p.slider->Value(), 0.0f);
    EXPECT_EQ(p.label->text, "0%");
    EXPECT_EQ(p.donut->FillAmount(), 0.0f);
    // The fallback of -1 tells a stored 0 from a missing key, so this shows that "Value" is
    // written even with nothing gained.
    EXPECT_EQ(s.GetStore().GetInt("Value", -1), 0);
    EXPECT_EQ(p.script->sliderValue, 0);
}

TEST_F(ProgressSlider, EachWinPanelAddsTenEasedInOver1_2s) {
    WinScreenSlider p = AddSlider(s);
    s.Step();
    p.script->AddValue();
    EXPECT_EQ(s.GetStore().GetInt("SliderValue", -1), 10) << "the target is stored at once";
    s.StepSeconds(0.6, 0.05);
    // Half-way along an in-sine curve the bar has covered 1 - cos(pi/4) of the way: 2.9 of 10.
    EXPECT_EQ(p.label->text, "2%");
    s.StepSeconds(0.6, 0.05);
    s.Step(2, 0.05); // the label shows what the bar held at the end of the frame before
    EXPECT_EQ(p.label->text, "10%");
    EXPECT_NEAR(p.donut->FillAmount(), 0.1f, 1e-6f);
    p.script->AddValue();
    s.StepSeconds(1.5, 0.05);
    p.script->AddValue();
    // 1.1 s stops short of the 1.2 s tween; the 0.2 s after it goes past the end.
    s.StepSeconds(1.1, 0.05);
    EXPECT_NE(p.label->text, "30%") << "not before the tween ends";
    s.StepSeconds(0.2, 0.05);
    EXPECT_EQ(p.label->text, "30%");
    EXPECT_EQ(p.script->value, 30);
    EXPECT_EQ(p.script->sliderValue, 30);
    EXPECT_EQ(s.GetStore().GetInt("Value", -1), 30);
    EXPECT_EQ(Selections(s), 3);
}

TEST_F(ProgressSlider, ProgressSurvivesARestartAndGoesOnFromThere) {
    WinScreenSlider p = AddSlider(s);
    s.Step();
    for (int i = 0; i < 3; ++i) {
        p.script->AddValue();
        s.StepSeconds(1.5, 0.05);
    }
    // Quit half-way through the fourth fill: the bar shows what it had reached.
    p.script->AddValue();
    s.StepSeconds(0.6, 0.05);
    // About 32: the 30 reached before plus the 2.9 covered half-way, cut to a whole number.
    const int32_t shown = p.script->value;
    ASSERT_GT(shown, 30);
    ASSERT_LT(shown, 40);

    std::unique_ptr<GameScene> again = Restart(s);
    WinScreenSlider q = AddSlider(*again);
    EXPECT_EQ(q.slider->Value(), static_cast<float>(shown)) << "the shown value, before the first frame";
    EXPECT_EQ(q.script->sliderValue, 40);
    again->Step();
    EXPECT_EQ(q.label->text, std::to_string(shown) + "%");
    // The new fill adds to the stored target of 40, not to the shown number, so it ends at 50 and
    // the points cut off by the quit are not lost.
    q.script->AddValue();
    again->StepSeconds(1.5, 0.05);
    EXPECT_EQ(q.label->text, "50%");
    EXPECT_EQ(again->GetStore().GetInt("SliderValue", -1), 50);
}

TEST_F(ProgressSlider, TheSliderRangeCapsWhatIsShownNotTheTarget) {
    struct Case {
        float maxValue;
        int32_t shown;
    };
    // Twelve calls make a target of 120 in both cases. The bar stops at its range, and the donut
    // follows the shown number times 0.01: with a range of 50 it is half full while the slider's
    // own normalized value is 1.
    for (const Case c : {Case{100.0f, 100}, Case{50.0f, 50}}) {
        GameScene scene{{LevelTemplate("L0", {})}};
        WinScreenSlider p = AddSlider(scene, c.maxValue);
        scene.Step();
        for (int i = 0; i < 12; ++i) {
            p.script->AddValue();
            scene.StepSeconds(1.3, 0.05);
        }
        EXPECT_EQ(p.label->text, std::to_string(c.shown) + "%") << "range to " << c.maxValue;
        EXPECT_EQ(p.slider->NormalizedValue(), 1.0f);
        EXPECT_EQ(scene.GetStore().GetInt("SliderValue", -1), 120);
        EXPECT_EQ(scene.GetStore().GetInt("Value", -1), c.shown);
        EXPECT_NEAR(p.donut->FillAmount(), static_cast<float>(c.shown) * 0.01f, 1e-6f);
    }
}

TEST_F(ProgressSlider, AStoredValueBeyondTheRangeIsClampedAtTheStart) {
    // Both keys start at 150. The shown value is cut to 100 and written back, while the target
    // stays at 150.
    s.GetStore().SetInt("Value", 150);
    s.GetStore().SetInt("SliderValue", 150);
    WinScreenSlider p = AddSlider(s);
    s.Step();
    EXPECT_EQ(p.label->text, "100%");
    EXPECT_EQ(p.donut->FillAmount(), 1.0f);
    EXPECT_EQ(s.GetStore().GetInt("Value", -1), 100);
    EXPECT_EQ(p.script->sliderValue, 150);
}

} // namespace
