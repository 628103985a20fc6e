// The win screen: a glow turning behind the progress donut, the progress slider with its label,
// and the claim button that pays the level's money and goes on to the next level.
#include "content/Looks.h"
#include "content/MainScene.h"
#include "content/ScreenBuilder.h"
#include "game/finish/NextLevelButton.h"
#include "game/finish/PayoutLabel.h"
#include "game/finish/WinPanel.h"
#include "game/money/ShowValueScript.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "render/SpriteNames.h"

namespace content {

using platform::GameObject;
using platform::Vec2;
using platform::Vec4;
using platform::World;

namespace {

const Vec2 CENTRE{0.5f, 0.5f};
const Vec2 DONUT_CENTRE{0.0f, 230.0f};

// Rays around a soft disc; they show the glow's slow turn.
GameObject& Glow(World& w, GameObject& win) {
    GameObject& glow = UiRect(w, "Glow", win, CENTRE, DONUT_CENTRE, {960.0f, 960.0f});
    AddImage(glow, render::sprite::CIRCLE, {1.0f, 0.85f, 0.35f, 0.22f});
    for (int i = 0; i < 4; ++i) {
        GameObject& ray = UiRect(w, "Ray" + std::to_string(i), glow, CENTRE, Vec2(0.0f), {940.0f, 70.0f});
        ray.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 45.0f * static_cast<float>(i)});
        AddImage(ray, render::sprite::PILL, {1.0f, 0.93f, 0.6f, 0.28f});
    }
    return glow;
}

game::ShowValueScript& Progress(World& w, GameObject& win) {
    GameObject& progress = UiRect(w, "Progress", win, CENTRE, {0.0f, -40.0f}, {620.0f, 56.0f});
    AddImage(progress, render::sprite::PILL, colors::SHADE);
    platform::Slider& slider = progress.AddComponent<platform::Slider>();
    slider.SetRange(0.0f, 100.0f);
    GameObject& fill = w.CreateObject("ProgressFill", &progress.GetTransform());
    slider.fillRect = &Stretch(fill);
    AddImage(fill, render::sprite::PILL, colors::MONEY_GREEN);

    GameObject& ring = UiRect(w, "DonutBack", win, CENTRE, DONUT_CENTRE, {400.0f, 400.0f});
    AddImage(ring, render::sprite::RING, colors::SHADE);
    GameObject& donutObject = UiRect(w, "Donut", ring, CENTRE, Vec2(0.0f), {400.0f, 400.0f});
    platform::Image& donut = AddImage(donutObject, render::sprite::RING, colors::GOLD);
    donut.type = platform::ImageType::Filled;
    donut.fillMethod = platform::FillMethod::Radial360;
    donut.fillOrigin = platform::FillOrigin::Top;
    platform::Text& percent = AddLabel(w, ring, "Percentage", "0%", {300.0f, 140.0f}, 96.0f);

    game::ShowValueScript& script = progress.AddComponent<game::ShowValueScript>();
    script.mainSlider = &slider;
    script.donut = &donut;
    script.percentageText = &percent;
    return script;
}

} // namespace

void BuildWinScreen(SceneParts& parts) {
    World& w = parts.world;
    GameObject& win = *parts.winScreen;
    GameObject& backdrop = w.CreateObject("WinBackdrop", &win.GetTransform());
    Stretch(backdrop);
    AddImage(backdrop, render::sprite::SQUARE, {0.12f, 0.08f, 0.24f, 0.45f});
    GameObject& glow = Glow(w, win);
    GameObject& title = UiRect(w, "WinTitle", win, {0.5f, 1.0f}, {0.0f, -360.0f}, {1000.0f, 160.0f});
    platform::Text& text = title.AddComponent<platform::Text>();
    text.text = "LEVEL COMPLETE!";
    text.fontSize = 96.0f;
    text.color = colors::GOLD;
    Progress(w, win);

    // The sum this win pays, counted up as the coins land.
    GameObject& payout = UiRect(w, "Payout", win, CENTRE, {0.0f, -250.0f}, {800.0f, 180.0f});
    game::PayoutLabel& payoutLabel = payout.AddComponent<game::PayoutLabel>();
    payoutLabel.label = &AddLabel(w, payout, "PayoutFigure", "+0", {800.0f, 180.0f}, 130.0f, colors::GOLD);

    GameObject& claim = UiRect(w, controls::CLAIM, win, {0.5f, 0.0f}, {0.0f, 420.0f}, {560.0f, 170.0f});
    AddImage(claim, render::sprite::PILL, colors::MONEY_GREEN, true);
    claim.AddComponent<platform::Button>();
    AddLabel(w, claim, "ClaimLabel", "CLAIM", {560.0f, 170.0f}, 76.0f);
    claim.AddComponent<game::NextLevelButton>();
    claim.SetActive(false);
    parts.claimButton = &claim;

    game::WinPanel& panel = win.AddComponent<game::WinPanel>();
    panel.getButton = &claim;
    panel.ozarenieImage = &glow.GetTransform();
}

} // namespace content
