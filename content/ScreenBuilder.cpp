#include "content/ScreenBuilder.h"

#include "content/Looks.h"
#include "content/MainScene.h"
#include "content/PauseSwitch.h"
#include "content/PopUpBuilder.h"
#include "content/PulseScale.h"
#include "content/RunProgressBar.h"
#include "content/SoundSwitch.h"
#include "content/TutorialHand.h"
#include "content/VibrationSwitch.h"
#include "game/cafe/IdleArcadeManager.h"
#include "game/finish/NextLevelButton.h"
#include "game/finish/SellButton.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UiManager.h"
#include "game/money/CoinsManager.h"
#include "game/money/MoneyOnLevelView.h"
#include "game/shop/MoneyView.h"
#include "game/stack/Stacker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "render/model/SpriteNames.h"

namespace content {

using platform::GameObject;
using platform::Ref;
using platform::Vec2;
using platform::Vec4;
using platform::World;

namespace {

const Vec2 TOP{0.5f, 1.0f};
const Vec2 BOTTOM{0.5f, 0.0f};
const Vec2 CENTRE{0.5f, 0.5f};
// Above every screen: the wallet and the coins that fly into it stay in sight on the win screen.
constexpr int WALLET_SORT_ORDER = 10;
// The second row of the HUD: the pause button and the run's progress bar.
constexpr float PROGRESS_Y = HUD_ROW_Y - 130.0f;
// Behind a hint written in white: dark enough for more than 4.5:1 whatever the scene shows.
const Vec4 HINT_PILL{0.12f, 0.08f, 0.22f, 0.78f};

GameObject& Screen(World& w, const std::string& name, GameObject& panels, bool shown) {
    GameObject& screen = w.CreateObject(name, &panels.GetTransform());
    Stretch(screen);
    screen.SetActive(shown);
    return screen;
}

// A pill-shaped control with its label.
GameObject& BigButton(World& w, const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position,
                      Vec2 size, const std::string& text, Vec4 color) {
    GameObject& button = UiRect(w, name, parent, anchor, position, size);
    AddImage(button, render::sprite::PILL, color, true);
    button.AddComponent<platform::Button>();
    AddLabel(w, button, name + "Label", text, size, size.y * 0.42f);
    return button;
}

} // namespace

GameObject& WalletCounter(World& w, const std::string& name, GameObject& parent) {
    GameObject& wallet = UiRect(w, name, parent, TOP, {WALLET_X - 40.0f, HUD_ROW_Y}, {250.0f, 92.0f});
    AddImage(wallet, render::sprite::PILL, colors::SHADE);
    GameObject& coin = UiRect(w, name + "Coin", wallet, CENTRE, {-85.0f, 0.0f}, {64.0f, 64.0f});
    AddImage(coin, render::sprite::CIRCLE, colors::GOLD);
    AddLabel(w, coin, name + "Dollar", "$", {64.0f, 64.0f}, 42.0f, colors::INK);
    platform::Text& amount = AddLabel(w, wallet, name + "Text", "0", {160.0f, 92.0f}, 54.0f);
    amount.GetGameObject().GetComponent<platform::RectTransform>()->SetAnchoredPosition({35.0f, 0.0f});
    wallet.AddComponent<game::MoneyView>().text_UI = &amount;
    return wallet;
}

namespace {

// A label without a pill, drawn over a shadow of itself (dark under light letters) so that it reads
// on the pale sky and the pale track alike. The shadow is the parent: a parent is drawn under its
// children.
platform::Text& ShadowedLabel(World& w, const std::string& name, GameObject& parent, Vec2 anchor,
                              Vec2 position, Vec2 size, const std::string& text, float fontSize, Vec4 color,
                              Vec4 shadowColor = colors::INK) {
    const Vec2 drop{4.0f, -5.0f};
    GameObject& shadow = UiRect(w, name + "Shadow", parent, anchor, position + drop, size);
    platform::Text& under = shadow.AddComponent<platform::Text>();
    under.text = text;
    under.fontSize = fontSize;
    under.color = shadowColor;
    GameObject& holder = UiRect(w, name, shadow, CENTRE, -drop, size);
    platform::Text& label = holder.AddComponent<platform::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

void BuildProgressBar(World& w, GameObject& play) {
    GameObject& track = UiRect(w, "RunProgress", play, TOP, {0.0f, PROGRESS_Y}, {560.0f, 34.0f});
    AddImage(track, render::sprite::PILL, colors::SHADE);
    platform::Slider& slider = track.AddComponent<platform::Slider>();
    slider.SetRange(0.0f, 1.0f);
    GameObject& fill = w.CreateObject("RunProgressFill", &track.GetTransform());
    slider.fillRect = &Stretch(fill);
    platform::Image& filled = AddImage(fill, render::sprite::PILL, colors::GOLD);
    // The flag at the end: the end line the bar runs to.
    GameObject& flag = UiRect(w, "RunProgressEnd", track, {1.0f, 0.5f}, {10.0f, 0.0f}, {56.0f, 56.0f});
    AddImage(flag, render::sprite::CIRCLE, colors::WHITE);
    RunProgressBar& progress = track.AddComponent<RunProgressBar>();
    progress.bar = &slider;
    progress.fill = &filled;
}

// The pause button of the HUD and the overlay it opens; the overlay catches every press, so the
// only way on is its resume button.
void BuildPause(World& w, GameObject& play) {
    GameObject& pause = UiRect(w, controls::PAUSE, play, TOP, {-440.0f, PROGRESS_Y}, {120.0f, 120.0f});
    AddImage(pause, render::sprite::CIRCLE, colors::SHADE, true);
    pause.AddComponent<platform::Button>();
    for (float x : {-16.0f, 16.0f}) {
        GameObject& bar = UiRect(w, "PauseBar", pause, CENTRE, {x, 0.0f}, {20.0f, 56.0f});
        AddImage(bar, render::sprite::ROUNDED, colors::WHITE);
    }

    GameObject& overlay = w.CreateObject("PauseOverlay", &play.GetTransform());
    Stretch(overlay);
    AddImage(overlay, render::sprite::SQUARE, {0.08f, 0.05f, 0.16f, 0.82f}, true);
    platform::Canvas& above = overlay.AddComponent<platform::Canvas>();
    above.overrideSorting = true;
    above.sortOrder = WALLET_SORT_ORDER + 1;
    AddLabel(w, overlay, "PausedTitle", "PAUSED", {900.0f, 200.0f}, 140.0f, colors::WHITE)
        .GetGameObject()
        .GetComponent<platform::RectTransform>()
        ->SetAnchoredPosition({0.0f, 200.0f});
    GameObject& resume = BigButton(w, controls::RESUME, overlay, CENTRE, {0.0f, -120.0f}, {560.0f, 170.0f},
                                   "RESUME", colors::MONEY_GREEN);
    overlay.SetActive(false);

    PauseSwitch& pauseSwitch = play.AddComponent<PauseSwitch>();
    pauseSwitch.pauseButton = &pause;
    pauseSwitch.overlay = &overlay;
    const Ref<PauseSwitch> on(&pauseSwitch);
    pause.GetComponent<platform::Button>()->AddClickListener([on] {
        if (PauseSwitch* p = on.Get()) p->Pause();
    });
    resume.GetComponent<platform::Button>()->AddClickListener([on] {
        if (PauseSwitch* p = on.Get()) p->Resume();
    });
}

void BuildPlayScreen(SceneParts& parts) {
    World& w = parts.world;
    GameObject& play = *parts.playScreen;

    GameObject& level = UiRect(w, "LevelNumber2", play, TOP, {0.0f, HUD_ROW_Y}, {340.0f, 100.0f});
    AddImage(level, render::sprite::PILL, colors::SHADE);
    parts.levelLabel2 = &AddLabel(w, level, "LevelNumber2Text", "Lvl.1", {340.0f, 100.0f}, 60.0f);

    GameObject& money = UiRect(w, "MoneyOnLevel", play, TOP, {-375.0f, HUD_ROW_Y}, {250.0f, 92.0f});
    AddImage(money, render::sprite::PILL, {0.98f, 0.55f, 0.3f, 0.9f});
    platform::Text& amount = AddLabel(w, money, "MoneyOnLevelText", "+0", {230.0f, 92.0f}, 56.0f);
    money.AddComponent<game::MoneyOnLevelView>().moneyOnLevel_text = &amount;

    BuildProgressBar(w, play);
    BuildPause(w, play);

    GameObject& wallet = WalletCounter(w, "Wallet", play);
    platform::Canvas& above = wallet.AddComponent<platform::Canvas>();
    above.overrideSorting = true;
    above.sortOrder = WALLET_SORT_ORDER;
    // The coin of the wallet is where the payout's coins fly to.
    parts.walletCounter = wallet.Child(0);
}

// The start screen leaves the middle of the screen to the runner: the title and the level at the
// top under the HUD row, the controls along the bottom edge.
void BuildStartScreen(SceneParts& parts) {
    World& w = parts.world;
    GameObject& start = *parts.startScreen;
    ShadowedLabel(w, "Title", start, TOP, {0.0f, -320.0f}, {1000.0f, 200.0f}, "BAKELINE", 150.0f,
                  colors::WHITE);
    // Dark on a light glow: the sky and the far track behind it are pale.
    ShadowedLabel(w, "Subtitle", start, TOP, {0.0f, -455.0f}, {900.0f, 70.0f}, "stack it, bake it, sell it",
                  46.0f, colors::INK, {1.0f, 0.97f, 0.9f, 0.9f});

    GameObject& level = UiRect(w, "LevelNumber", start, TOP, {0.0f, -575.0f}, {480.0f, 104.0f});
    AddImage(level, render::sprite::PILL, colors::SHADE);
    parts.levelLabel = &AddLabel(w, level, "LevelNumberText", "LEVEL0", {480.0f, 104.0f}, 62.0f);

    WalletCounter(w, "StartWallet", start);
    // The controls under the runner's feet.
    GameObject& play = BigButton(w, controls::START, start, BOTTOM, {0.0f, 245.0f}, {600.0f, 140.0f},
                                 "TAP TO PLAY", colors::ACCENT);
    play.AddComponent<PulseScale>();
    BigButton(w, controls::SHOP_OPEN, start, BOTTOM, {-355.0f, 90.0f}, {330.0f, 100.0f}, "SKINS",
              colors::SKY_BLUE);
    // The player's two settings beside the shop, on one row.
    GameObject& vibration = BigButton(w, controls::VIBRATION, start, BOTTOM, {0.0f, 90.0f}, {330.0f, 100.0f},
                                      VibrationSwitch::ON_TEXT, colors::SHADE);
    platform::Text& setting = *vibration.Child(0)->GetComponent<platform::Text>();
    setting.fontSize = 32.0f;
    vibration.AddComponent<VibrationSwitch>().label = &setting;
    GameObject& sound = BigButton(w, controls::SOUND, start, BOTTOM, {355.0f, 90.0f}, {330.0f, 100.0f},
                                  SoundSwitch::ON_TEXT, colors::SHADE);
    platform::Text& soundSetting = *sound.Child(0)->GetComponent<platform::Text>();
    soundSetting.fontSize = 32.0f;
    sound.AddComponent<SoundSwitch>().label = &soundSetting;

    // Over the track just above the runner (whose head stands at about a third of the screen's
    // height on every aspect): the finger that shows the drag, on the first level only, and the hint
    // on a dark pill, since white on the pale track and sky would not read.
    GameObject& hand = UiRect(w, "TutorialHand", start, {0.5f, 0.41f}, Vec2(0.0f),
                              {2.0f * TutorialHand::SWING + 110.0f, 110.0f});
    TutorialHand& tutorial = hand.AddComponent<TutorialHand>();
    tutorial.levels = parts.levels;
    GameObject& trail =
        UiRect(w, "TutorialTrail", hand, CENTRE, Vec2(0.0f), {2.0f * TutorialHand::SWING, 18.0f});
    AddImage(trail, render::sprite::PILL, {1.0f, 1.0f, 1.0f, 0.45f});
    GameObject& finger = UiRect(w, "TutorialFinger", hand, CENTRE, Vec2(0.0f), {124.0f, 124.0f});
    AddImage(finger, render::sprite::CIRCLE, HINT_PILL);
    GameObject& ring = UiRect(w, "TutorialFingerRing", finger, CENTRE, Vec2(0.0f), {110.0f, 110.0f});
    AddImage(ring, render::sprite::RING, colors::WHITE);
    GameObject& tip = UiRect(w, "TutorialFingerTip", finger, CENTRE, Vec2(0.0f), {64.0f, 64.0f});
    AddImage(tip, render::sprite::CIRCLE, {1.0f, 1.0f, 1.0f, 0.9f});
    tutorial.finger = finger.GetComponent<platform::RectTransform>();

    GameObject& hint = UiRect(w, "SteerHint", start, {0.5f, 0.47f}, Vec2(0.0f), {440.0f, 80.0f});
    AddImage(hint, render::sprite::PILL, HINT_PILL);
    AddLabel(w, hint, "SteerHintText", "drag to steer", {420.0f, 80.0f}, 44.0f);
}

void BuildLoseScreen(SceneParts& parts) {
    World& w = parts.world;
    GameObject& lose = *parts.loseScreen;
    GameObject& backdrop = w.CreateObject("LoseBackdrop", &lose.GetTransform());
    Stretch(backdrop);
    AddImage(backdrop, render::sprite::SQUARE, {0.12f, 0.05f, 0.12f, 0.6f}, true);
    AddLabel(w, lose, "LoseTitle", "TRY AGAIN", {900.0f, 200.0f}, 120.0f, colors::DANGER);
}

} // namespace

void BuildScreens(SceneParts& parts) {
    World& w = parts.world;
    GameObject& panels = w.CreateObject("UI");
    panels.AddComponent<platform::RectTransform>();
    panels.AddComponent<platform::Canvas>();
    parts.panels = &panels;
    parts.playScreen = &Screen(w, "PlayScreen", panels, false);
    parts.startScreen = &Screen(w, "StartScreen", panels, true);
    parts.winScreen = &Screen(w, "WinScreen", panels, false);
    parts.loseScreen = &Screen(w, "LoseScreen", panels, false);
    BuildPlayScreen(parts);
    BuildStartScreen(parts);
    BuildWinScreen(parts);
    BuildLoseScreen(parts);

    GameObject& sell = BigButton(w, controls::SELL, panels, BOTTOM, {0.0f, 300.0f}, {540.0f, 170.0f}, "SELL",
                                 colors::MONEY_GREEN);
    sell.AddComponent<game::SellButton>();
    sell.SetActive(false);
    parts.sellButton = &sell;

    // Measured from its centre, as the flights of the money icons and café prices are.
    // Hung from the top edge, so that the flights' end (the wallet) is the HUD row's place on every
    // aspect of the screen.
    GameObject& popUps =
        UiRect(w, "PopUpPanel", panels, TOP, {0.0f, -0.5f * platform::Canvas::REFERENCE_HEIGHT},
               {platform::Canvas::REFERENCE_WIDTH, platform::Canvas::REFERENCE_HEIGHT});
    parts.popUpPanel = &popUps;

    game::UiManager& ui = *parts.ui;
    ui.panels = &panels;
    ui.startScreen = parts.startScreen;
    ui.playScreen = parts.playScreen;
    ui.winScreen = parts.winScreen;
    ui.loseScreen = parts.loseScreen;
    parts.levels->levelNumber = parts.levelLabel;
    parts.levels->levelNumber2 = parts.levelLabel2;
    parts.gameManager->levelNumber2 =
        &parts.levelLabel2->GetGameObject().GetTransform().Parent()->GetGameObject();
    parts.gameManager->parentPanels = &popUps.GetTransform();
}

void BuildCoins(SceneParts& parts) {
    GameObject& holder = parts.world.CreateObject("Coins", &parts.managers->GetTransform());
    game::CoinsManager& coins = holder.AddComponent<game::CoinsManager>();
    coins.animatedCoinPrefab = CoinTemplate();
    coins.target = &parts.walletCounter->GetTransform();
    coins.maxCoins = 40;
    coins.minAnimDuration = 0.6f;
    coins.maxAnimDuration = 1.1f;
    coins.easeType = platform::Ease::InOutCubic;
    coins.lenght = 60.0f;
    coins.hight = 45.0f;
    parts.coins = &coins;
}

void WireControls(SceneParts& parts) {
    auto buttonOf = [](GameObject& object) -> platform::Button& {
        return *object.GetComponent<platform::Button>();
    };

    const Ref<game::GameManager> gm(parts.gameManager);
    buttonOf(*parts.world.Find(controls::START)).AddClickListener([gm] {
        if (game::GameManager* m = gm.Get()) m->Playing();
    });

    const Ref<GameObject> shop(parts.shopScreen);
    buttonOf(*parts.world.Find(controls::SHOP_OPEN)).AddClickListener([shop] {
        if (GameObject* s = shop.Get()) s->SetActive(true);
    });
    buttonOf(*parts.world.Find(controls::SHOP_CLOSE)).AddClickListener([shop] {
        if (GameObject* s = shop.Get()) s->SetActive(false);
    });

    // The sell button hides itself on the press, so a second tap cannot start the sale twice; the
    // finish line shows it again on the next run.
    const Ref<GameObject> sell(parts.sellButton);
    const Ref<game::Stacker> stacker(parts.stacker);
    const Ref<game::SellButton> cafesOnSell(parts.sellButton->GetComponent<game::SellButton>());
    buttonOf(*parts.sellButton).AddClickListener([sell, stacker, cafesOnSell] {
        if (GameObject* s = sell.Get()) s->SetActive(false);
        if (game::Stacker* owner = stacker.Get()) owner->BeforePushSellButton();
        if (game::SellButton* onButton = cafesOnSell.Get()) onButton->CheckPushOnSellButton();
    });

    // The claim button turns itself off on the press; the next-level sequence turns it on again.
    const Ref<platform::Button> claim(&buttonOf(*parts.claimButton));
    const Ref<game::NextLevelButton> next(parts.claimButton->GetComponent<game::NextLevelButton>());
    buttonOf(*parts.claimButton).AddClickListener([claim, stacker, next] {
        if (platform::Button* b = claim.Get()) b->SetEnabled(false);
        if (game::Stacker* owner = stacker.Get()) owner->AccrualMoney();
        if (game::NextLevelButton* n = next.Get()) n->NextLvl();
    });

    const Ref<game::IdleArcadeManager> cafes(parts.cafes);
    buttonOf(*parts.world.Find(controls::ZONE1)).AddClickListener([cafes] {
        if (game::IdleArcadeManager* m = cafes.Get()) m->PurchasedZone1();
    });
    buttonOf(*parts.world.Find(controls::ZONE2)).AddClickListener([cafes] {
        if (game::IdleArcadeManager* m = cafes.Get()) m->PurchasedZone2();
    });
}

} // namespace content
