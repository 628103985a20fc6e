// The driver's list of pressable buttons tells the truth: every button it lists at a moment is one
// a click takes at that moment. Each is clicked in a world of its own, played to the same frame.
#include "app/headless/bot/Autoplay.h"
#include "app/session/SceneQuery.h"
#include "game/flow/GameManager.h"
#include "game/shop/ShopManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "tests/app/HeadlessFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using game::GameStatus;

// A session with money for both cafés, played by the bot until the moment holds (plus a few frames,
// so the screens have settled).
std::unique_ptr<app::GameSession> PlayedTo(const std::function<bool(platform::World&)>& moment) {
    app::scene::Levels levels = app::scene::LoadLevels(app::scene::LevelsFolder());
    app::SessionSetup setup;
    setup.recordHaptics = true;
    setup.store = std::make_unique<platform::MemoryStore>();
    setup.store->SetInt(game::ShopManager::MoneyKey, 2500);
    setup.store->Flush();
    auto session = std::make_unique<app::GameSession>(std::move(setup));
    EXPECT_TRUE(session->Build(app::scene::MainScene(std::move(levels.files))).empty());
    app::Autoplay autoplay(*session, 1);
    int after = -1;
    for (int frame = 0; frame < 300 * 60 && after != 0; ++frame) {
        if (after < 0 && moment(session->GetWorld())) after = 10;
        if (after > 0) {
            --after;
            session->Step(1.0 / 60.0);
        } else {
            autoplay.Frame(1.0 / 60.0);
        }
    }
    return session;
}

bool Shown(platform::World& world, const char* name) {
    const platform::GameObject* object = world.Find(name);
    return object != nullptr && object->ActiveInHierarchy();
}

TEST(PressableButtons, EveryListedButtonTakesAClick) {
    const std::pair<const char*, std::function<bool(platform::World&)>> moments[] = {
        {"the start screen", [](platform::World& w) { return w.GetTime().frameCount > 5; }},
        {"the finish with the sell button", [](platform::World& w) { return Shown(w, "SellButton"); }},
        {"the win screen with the claim button", [](platform::World& w) { return Shown(w, "GetButton"); }},
    };
    for (const auto& [name, moment] : moments) {
        SCOPED_TRACE(name);
        const std::vector<std::string> listed = app::query::PressableButtons(PlayedTo(moment)->GetWorld());
        EXPECT_FALSE(listed.empty());
        for (const std::string& button : listed) {
            std::unique_ptr<app::GameSession> world = PlayedTo(moment);
            platform::Button* found = app::query::FindButton(world->GetWorld(), button);
            ASSERT_NE(found, nullptr) << button;
            const platform::ClickReport report = world->GetWorld().Ui().Click(*found);
            EXPECT_TRUE(report.Clicked()) << button << " is listed but " << report.reason;
        }
    }
}

} // namespace
