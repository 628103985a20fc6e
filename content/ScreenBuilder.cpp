#include "content/ScreenBuilder.h"

#include "content/Looks.h"
#include "content/MainScene.h"
#include "content/PopUpBuilder.h"
#include "content/SoundSwitch.h"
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
#include "platform/ui/Text.h"
#include "render/SpriteNames.h"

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
    GameObject& wallet = UiRect(w, name, parent, CENTRE, {WALLET_X - 40.0f, WALLET_Y}, {250.0f, 92.0f});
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

void BuildPlayScreen(SceneParts& parts) {
    World& w = parts.world;
    GameObject& play = *parts.playScreen;

    GameObject& level = UiRect(w, "LevelNumber2", play, TOP, {0.0f, -110.0f}, {360.0f, 100.0f});
    AddImage(level, render::sprite::PILL, colors::SHADE);
    parts.levelLabel2 = &AddLabel(w, level, "LevelNumber2Text", "Lvl.1", {360.0f, 100.0f}, 60.0f);

    GameObject& money = UiRect(w, "MoneyOnLevel", play, {0.0f, 1.0f}, {170.0f, -110.0f}, {260.0f, 92.0f});
    AddImage(money, render::sprite::PILL, {0.98f, 0.55f, 0.3f, 0.9f});
    platform::Text& amount = AddLabel(w, money, "MoneyOnLevelText", "+0", {240.0f, 92.0f}, 56.0f);
    money.AddComponent<game::MoneyOnLevelView>().moneyOnLevel_text = &amount;

    GameObject& wallet = WalletCounter(w, "Wallet", play);
    platform::Canvas& above = wallet.AddComponent<platform::Canvas>();
    above.overrideSorting = true;
    above.sortOrder = WALLET_SORT_ORDER;
    // The coin of the wallet is where the payout's coins fly to.
    parts.walletCounter = wallet.Child(0);
}

void BuildStartScreen(SceneParts& parts) {
    World& w = parts.world;
    GameObject& start = *parts.startScreen;
    GameObject& title = UiRect(w, "Title", start, TOP, {0.0f, -340.0f}, {1000.0f, 220.0f});
    platform::Text& name = title.AddComponent<platform::Text>();
    name.text = "BAKELINE";
    name.fontSize = 150.0f;
    GameObject& subtitle = UiRect(w, "Subtitle", start, TOP, {0.0f, -470.0f}, {900.0f, 70.0f});
    platform::Text& line = subtitle.AddComponent<platform::Text>();
    line.text = "stack it, bake it, sell it";
    line.fontSize = 46.0f;
    line.color = {1.0f, 0.95f, 0.8f, 1.0f};

    GameObject& level = UiRect(w, "LevelNumber", start, TOP, {0.0f, -600.0f}, {520.0f, 110.0f});
    AddImage(level, render::sprite::PILL, colors::SHADE);
    parts.levelLabel = &AddLabel(w, level, "LevelNumberText", "LEVEL0", {520.0f, 110.0f}, 64.0f);

    WalletCounter(w, "StartWallet", start);
    BigButton(w, controls::START, start, BOTTOM, {0.0f, 440.0f}, {660.0f, 180.0f}, "TAP TO PLAY",
              colors::ACCENT);
    BigButton(w, controls::SHOP_OPEN, start, BOTTOM, {0.0f, 230.0f}, {380.0f, 120.0f}, "SKINS",
              colors::SKY_BLUE);
    // The player's two settings side by side under the buttons.
    GameObject& vibration = BigButton(w, controls::VIBRATION, start, BOTTOM, {-200.0f, 95.0f},
                                      {380.0f, 80.0f}, VibrationSwitch::ON_TEXT, colors::SHADE);
    vibration.AddComponent<VibrationSwitch>().label = vibration.Child(0)->GetComponent<platform::Text>();
    GameObject& sound = BigButton(w, controls::SOUND, start, BOTTOM, {200.0f, 95.0f}, {380.0f, 80.0f},
                                  SoundSwitch::ON_TEXT, colors::SHADE);
    sound.AddComponent<SoundSwitch>().label = sound.Child(0)->GetComponent<platform::Text>();
    GameObject& hint = UiRect(w, "SteerHint", start, BOTTOM, {0.0f, 620.0f}, {900.0f, 70.0f});
    platform::Text& steer = hint.AddComponent<platform::Text>();
    steer.text = "drag to steer";
    steer.fontSize = 44.0f;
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
    GameObject& popUps = UiRect(w, "PopUpPanel", panels, CENTRE, Vec2(0.0f),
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
