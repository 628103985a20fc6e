// The win screen, built around one figure: the sum this win pays, large in the middle with the glow
// turning behind it, counted up as the coins land; under it the ring and the bar of the levels'
// progress with their caption; the claim button that pays and goes on to the next level at the
// bottom; confetti when it opens. The backdrop is opaque: the scene behind (the bonus boards and
// their bright labels) would read through any dimming.
#include "content/LabelEcho.h"
#include "content/Looks.h"
#include "content/MainScene.h"
#include "content/ScreenBuilder.h"
#include "content/WinConfetti.h"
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
#include "render/model/SpriteNames.h"

namespace content {

using platform::GameObject;
using platform::Vec2;
using platform::Vec4;
using platform::World;

namespace {

const Vec2 CENTRE{0.5f, 0.5f};
const Vec2 FIGURE_CENTRE{0.0f, 300.0f};
const Vec2 DONUT_CENTRE{0.0f, -170.0f};
constexpr float DONUT_SIZE = 280.0f;

// Rays around a soft disc; they show the glow's slow turn.
GameObject& Glow(World& w, GameObject& win) {
    GameObject& glow = UiRect(w, "Glow", win, CENTRE, FIGURE_CENTRE, {760.0f, 760.0f});
    AddImage(glow, render::sprite::CIRCLE, {1.0f, 0.78f, 0.3f, 0.1f});
    for (int i = 0; i < 6; ++i) {
        GameObject& ray = UiRect(w, "Ray" + std::to_string(i), glow, CENTRE, Vec2(0.0f), {820.0f, 50.0f});
        ray.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 30.0f * static_cast<float>(i)});
        AddImage(ray, render::sprite::PILL, {1.0f, 0.86f, 0.4f, 0.16f});
    }
    return glow;
}

game::ShowValueScript& Progress(World& w, GameObject& win) {
    GameObject& progress =
        UiRect(w, "Progress", win, CENTRE, {0.0f, DONUT_CENTRE.y - 250.0f}, {520.0f, 36.0f});
    AddImage(progress, render::sprite::PILL, colors::SHADE);
    platform::Slider& slider = progress.AddComponent<platform::Slider>();
    slider.SetRange(0.0f, 100.0f);
    GameObject& fill = w.CreateObject("ProgressFill", &progress.GetTransform());
    slider.fillRect = &Stretch(fill);
    AddImage(fill, render::sprite::PILL, colors::MONEY_GREEN);

    GameObject& ring = UiRect(w, "DonutBack", win, CENTRE, DONUT_CENTRE, {DONUT_SIZE, DONUT_SIZE});
    AddImage(ring, render::sprite::RING, {1.0f, 1.0f, 1.0f, 0.18f});
    GameObject& donutObject = UiRect(w, "Donut", ring, CENTRE, Vec2(0.0f), {DONUT_SIZE, DONUT_SIZE});
    platform::Image& donut = AddImage(donutObject, render::sprite::RING, colors::GOLD);
    donut.type = platform::ImageType::Filled;
    donut.fillMethod = platform::FillMethod::Radial360;
    donut.fillOrigin = platform::FillOrigin::Top;
    platform::Text& percent = AddLabel(w, ring, "Percentage", "0%", {180.0f, 100.0f}, 64.0f);
    // What the ring counts: each level won brings the next reward nearer.
    AddLabel(w, win, "ProgressCaption", "LEVEL PROGRESS", {600.0f, 64.0f}, 44.0f, {1.0f, 0.95f, 0.8f, 1.0f})
        .GetGameObject()
        .GetComponent<platform::RectTransform>()
        ->SetAnchoredPosition({0.0f, DONUT_CENTRE.y - DONUT_SIZE * 0.5f - 50.0f});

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
    AddImage(backdrop, render::sprite::SQUARE, {0.1f, 0.06f, 0.2f, 1.0f});
    GameObject& glow = Glow(w, win);
    GameObject& title = UiRect(w, "WinTitle", win, {0.5f, 1.0f}, {0.0f, -300.0f}, {1000.0f, 150.0f});
    platform::Text& text = title.AddComponent<platform::Text>();
    text.text = "LEVEL COMPLETE!";
    text.fontSize = 96.0f;
    text.shrinkToFit = true;
    text.color = colors::GOLD;
    Progress(w, win);

    // The sum this win pays, counted up as the coins land.
    GameObject& payout = UiRect(w, "Payout", win, CENTRE, FIGURE_CENTRE, {900.0f, 240.0f});
    game::PayoutLabel& payoutLabel = payout.AddComponent<game::PayoutLabel>();
    GameObject& shadow = UiRect(w, "PayoutShadow", payout, CENTRE, {6.0f, -8.0f}, {900.0f, 240.0f});
    platform::Text& under = shadow.AddComponent<platform::Text>();
    under.fontSize = 210.0f;
    under.color = {0.25f, 0.12f, 0.05f, 0.8f};
    under.shrinkToFit = true;
    payoutLabel.label = &AddLabel(w, payout, "PayoutFigure", "+0", {900.0f, 240.0f}, 210.0f, colors::GOLD);
    payout.AddComponent<LabelEcho>().from = payoutLabel.label;
    payout.GetComponent<LabelEcho>()->to = &under;
    AddLabel(w, payout, "PayoutCaption", "EARNED", {600.0f, 64.0f}, 48.0f, {1.0f, 0.95f, 0.8f, 1.0f})
        .GetGameObject()
        .GetComponent<platform::RectTransform>()
        ->SetAnchoredPosition({0.0f, 160.0f});

    GameObject& claim = UiRect(w, controls::CLAIM, win, {0.5f, 0.0f}, {0.0f, 260.0f}, {560.0f, 170.0f});
    AddImage(claim, render::sprite::PILL, colors::MONEY_GREEN, true);
    claim.AddComponent<platform::Button>();
    AddLabel(w, claim, "ClaimLabel", "CLAIM", {560.0f, 170.0f}, 76.0f);
    claim.AddComponent<game::NextLevelButton>();
    claim.SetActive(false);
    parts.claimButton = &claim;

    win.AddComponent<WinConfetti>();
    game::WinPanel& panel = win.AddComponent<game::WinPanel>();
    panel.getButton = &claim;
    panel.ozarenieImage = &glow.GetTransform();
}

} // namespace content
