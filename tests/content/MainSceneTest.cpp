// The main scene as it is built: a sound scene passes its wiring check, and a reference taken away
// is named by the check; the controls, the layout and the camera serve the game as it expects.
#include "content/FinishBuilder.h"
#include "content/PlayerBuilder.h"
#include "content/SceneCheck.h"
#include "content/VibrationSwitch.h"
#include "game/Places.h"
#include "game/cafe/IdleArcadeManager.h"
#include "game/finish/NextLevelButton.h"
#include "game/flow/UiManager.h"
#include "game/money/CoinsManager.h"
#include "game/stack/StackableCube.h"
#include "game/track/HandFree.h"
#include "platform/feedback/HapticsFacility.h"
#include "platform/feedback/RecordingHaptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/content/MainSceneFixture.h"

#include <functional>

using namespace mainscene;

namespace {

TEST(MainScene, TheShippedSceneIsSound) {
    MainSceneRun s(ShippedLevels());
    EXPECT_TRUE(s.problems.empty()) << s.problems.front();
    s.Step();
    EXPECT_EQ(s.Levels().levels.size(), 10u);
    EXPECT_EQ(s.Game().State, GameStatus::start);
    EXPECT_NEAR(s.PlayerAt().z, content::StartZOfLevel(0), 1e-4f);
    EXPECT_TRUE(content::CheckSceneWiring(s.world).empty()) << "still sound once awake";
}

TEST(MainScene, ALevelSetItCannotPlayIsRefused) {
    World world(WorldServices::Quiet());
    std::vector<std::string> none = content::BuildMainScene(world, {});
    ASSERT_EQ(none.size(), 1u);
    EXPECT_NE(none[0].find("levels: expected 1 to 10 levels, got 0"), std::string::npos) << none[0];
    EXPECT_TRUE(world.Objects().empty());
    std::vector<content::LevelFile> eleven(11, LevelFromText(R"({"endLine": 120, "pieces": []})"));
    EXPECT_FALSE(content::BuildMainScene(world, eleven).empty());
}

struct Removal {
    const char* name;
    std::function<void(World&)> remove;
    const char* named; // the check's line names this
};

class TakenAway : public ::testing::TestWithParam<Removal> {};

TEST_P(TakenAway, TheCheckNamesWhatIsMissing) {
    const Removal& r = GetParam();
    MainSceneRun s({LevelFromText(R"({"endLine": 120, "pieces": [{"type": "item", "y": 0, "z": 100}]})")});
    ASSERT_TRUE(s.problems.empty()) << s.problems.front();
    r.remove(s.world);
    const std::vector<std::string> problems = content::CheckSceneWiring(s.world);
    ASSERT_FALSE(problems.empty());
    bool found = false;
    for (const std::string& p : problems)
        found |= p.find(r.named) != std::string::npos;
    EXPECT_TRUE(found) << "first line: " << problems.front();
}

GameManager& Gm(World& w) {
    return *GameManager::Instance(w);
}

INSTANTIATE_TEST_SUITE_P(
    References, TakenAway,
    ::testing::Values(
        Removal{"SellButton", [](World& w) { Stacker::instance(w)->sellButton.Reset(); },
                "Player: Stacker.sellButton is not set"},
        Removal{"Cafe", [](World& w) { Gm(w).cafe1.Reset(); }, "Managers: GameManager.cafe1 is not set"},
        Removal{"PopUpTemplate", [](World& w) { Gm(w).moneyOnFinish2Cafe80 = {}; },
                "GameManager.moneyOnFinish2Cafe80 is not set"},
        Removal{"FogMaterials", [](World& w) { Gm(w).fogMaterial.resize(3); },
                "GameManager.fogMaterial holds 3"},
        Removal{"WinScreen", [](World& w) { UiManager::Instance(w)->winScreen.Reset(); },
                "UiManager.winScreen is not set"},
        Removal{"DestroyedTarget",
                [](World& w) {
                    // A reference to an object that is gone reads as destroyed, not as never set.
                    w.Destroy(&CoinsManager::instance(w)->target->GetGameObject());
                    w.Step(0.0);
                },
                "CoinsManager.target refers to a destroyed object"},
        Removal{"NextLevelCollider",
                [](World& w) { w.Find("GetButton")->GetComponent<NextLevelButton>()->finishBoxCol.Reset(); },
                "UI/WinScreen/GetButton: NextLevelButton.finishBoxCol is not set"},
        Removal{"ZoneChild",
                [](World& w) {
                    w.Destroy(IdleArcadeManager::instance(w)->zone2->Child(8));
                    w.Step(0.0);
                },
                "IdleArcadeManager.zone2 ('Zone2') has no child 8"},
        Removal{"ClaimBinding",
                [](World& w) { w.Find("GetButton")->GetComponent<Button>()->RemoveAllClickListeners(); },
                "GetButton: the control's Button calls nothing"},
        Removal{"LevelItem",
                [](World& w) {
                    // A level whose item template lost a spawn template: found in the level template.
                    LevelManager& levels = *Stacker::instance(w)->levelManager;
                    const ObjectTemplate broken("Broken", [](World& scratch) -> GameObject& {
                        GameObject& root = scratch.CreateObject("Broken");
                        GameObject& item = scratch.CreateObject("Item", &root.GetTransform());
                        item.AddComponent<BoxCollider>();
                        item.AddComponent<StackableCube>();
                        return root;
                    });
                    levels.levels[0] = broken;
                },
                "LevelManager.levels[0]: Broken/Item: StackableCube.zerna is not set"},
        Removal{"BodyChild",
                [](World& w) {
                    w.Destroy(w.Find("HiddenAtTheFinish"));
                    w.Destroy(w.Find("ChefHat"));
                    w.Step(0.0);
                },
                "GameManager.graphics ('Body') has no child 1"}),
    [](const ::testing::TestParamInfo<Removal>& info) { return std::string(info.param.name); });

// The controls the driver and the bot press are where their names say: on the start screen only
// its own can be pressed; the sell and claim buttons wait for the finish, the zones for an offer.
TEST(MainScene, TheControlsCarryTheirNames) {
    MainSceneRun s({LevelFromText(R"({"endLine": 120, "pieces": []})")});
    ASSERT_TRUE(s.problems.empty()) << s.problems.front();
    s.Step();
    for (const char* name : {content::controls::SHOP_OPEN, content::controls::SHOP_CLOSE}) {
        ClickReport report = s.Press(name);
        EXPECT_TRUE(report.Clicked()) << name << ": " << report.reason;
        s.Step();
    }
    const std::pair<const char*, ClickResult> waiting[] = {{content::controls::SELL, ClickResult::Hidden},
                                                           {content::controls::CLAIM, ClickResult::Hidden},
                                                           {content::controls::ZONE1, ClickResult::Disabled},
                                                           {content::controls::ZONE2, ClickResult::Disabled}};
    for (const auto& [name, why] : waiting)
        EXPECT_EQ(s.Press(name).result, why) << name << ": " << s.Press(name).reason;
    ASSERT_TRUE(s.Press(content::controls::START).Clicked());
    s.Step();
    EXPECT_EQ(s.Game().State, GameStatus::playing);
    EXPECT_FALSE(s.Shown(content::controls::SHOP_OPEN)) << "the start screen closed with the run";
}

// The start screen's vibration switch turns the haptics off and on again, says which on its label,
// and the setting is kept in the save (a second start reads it back).
TEST(MainScene, TheVibrationSwitchTurnsTheHapticsOffAndOn) {
    auto store = std::make_shared<MemoryStore>();
    platform::RecordingHaptics* played = nullptr;
    auto run = [&](const char* label) {
        WorldServices services = WorldServices::Quiet();
        services.store = std::make_unique<MemoryStore>();
        for (const auto& [key, value] : store->Entries())
            std::holds_alternative<int32_t>(value)
                ? services.store->SetInt(key, std::get<int32_t>(value))
                : services.store->SetString(key, std::get<std::string>(value));
        auto recording = std::make_unique<platform::RecordingHaptics>();
        played = recording.get();
        services.haptics = std::make_unique<platform::HapticsFacility>(std::move(recording), *services.store);
        auto s = std::make_unique<MainSceneRun>(
            std::vector{LevelFromText(R"({"endLine": 120, "pieces": []})")}, std::move(services));
        EXPECT_TRUE(s->problems.empty());
        s->Step();
        EXPECT_EQ(s->Named("VibrationButtonLabel").GetComponent<Text>()->text, label);
        return s;
    };

    std::unique_ptr<MainSceneRun> first = run(content::VibrationSwitch::ON_TEXT);
    ASSERT_TRUE(first->Press(content::controls::VIBRATION).Clicked());
    EXPECT_EQ(first->Named("VibrationButtonLabel").GetComponent<Text>()->text,
              content::VibrationSwitch::OFF_TEXT);
    played->entries.clear();
    first->world.GetHaptics().Play(platform::HapticPreset::MediumImpact);
    EXPECT_TRUE(played->entries.empty()) << "off: nothing reaches the device";
    first->Step();
    for (const auto& [key, value] : first->world.GetStore().Entries())
        std::holds_alternative<int32_t>(value) ? store->SetInt(key, std::get<int32_t>(value))
                                               : store->SetString(key, std::get<std::string>(value));
    EXPECT_EQ(store->GetInt(platform::HapticsFacility::VIBRATION_KEY, 1), 0);

    std::unique_ptr<MainSceneRun> second = run(content::VibrationSwitch::OFF_TEXT);
    ASSERT_TRUE(second->Press(content::controls::VIBRATION).Clicked());
    EXPECT_EQ(second->Named("VibrationButtonLabel").GetComponent<Text>()->text,
              content::VibrationSwitch::ON_TEXT);
    second->world.GetHaptics().Play(platform::HapticPreset::MediumImpact);
    EXPECT_EQ(played->entries.size(), 1u) << "on again";
}

TEST(MainScene, TheShopSellsSkinsAndDressesTheRunner) {
    WorldServices services = WorldServices::Quiet();
    services.store = std::make_unique<MemoryStore>();
    services.store->SetInt(ShopManager::MoneyKey, 500);
    MainSceneRun s({LevelFromText(R"({"endLine": 120, "pieces": []})")}, std::move(services));
    ASSERT_TRUE(s.problems.empty()) << s.problems.front();
    s.Step();
    ASSERT_TRUE(s.Press(content::controls::SHOP_OPEN).Clicked());
    s.Step(2);
    std::vector<std::string> tiles;
    for (const auto& o : s.world.Objects())
        if (o->name.rfind(content::controls::PRODUCT_PREFIX, 0) == 0 && o->ActiveInHierarchy())
            tiles.push_back(o->name);
    EXPECT_GE(tiles.size(), 8u);
    // The start control sits under the open shop, out of reach.
    EXPECT_FALSE(s.Press(content::controls::START).Clicked());

    const std::string berry = std::string(content::controls::PRODUCT_PREFIX) + "Berry";
    ASSERT_TRUE(s.Press(berry).Clicked()) << s.Press(berry).reason; // buys (150)
    s.Step();
    EXPECT_EQ(s.Wallet(), 350);
    ASSERT_TRUE(s.Press(berry).Clicked()); // selects
    s.Step();
    const MeshRenderer* body = s.world.Find("Body")->GetComponent<MeshRenderer>();
    ASSERT_EQ(body->materials.size(), 2u);
    EXPECT_EQ(body->materials[1].name, "skin Berry");

    ASSERT_TRUE(s.Press(content::controls::SHOP_CLOSE).Clicked());
    s.Step();
    EXPECT_FALSE(s.Shown(berry));
    EXPECT_TRUE(s.Press(content::controls::START).Clicked());
}

// A stack of twenty riding ahead of a runner who swerves hard from side to side: the player's own
// trigger volume never touches a stacked item, or every swerve would pay for it again.
TEST(MainScene, TheStackNeverTouchesThePlayersVolume) {
    std::string pieces;
    for (int i = 0; i < 20; ++i)
        pieces +=
            std::string(i ? "," : "") + R"({"type": "item", "y": 0, "z": )" + std::to_string(92 + i) + "}";
    MainSceneRun s({LevelFromText(R"({"endLine": 135, "pieces": [)" + pieces + "]}")});
    ASSERT_TRUE(s.problems.empty()) << s.problems.front();
    s.Step();
    ASSERT_TRUE(s.Press(content::controls::START).Clicked());
    s.SteerTo(0.0f);
    ASSERT_TRUE(s.StepUntil([&] { return s.Player().Stacks().size() == 20; }, 12.0));
    s.StepSeconds(0.5);
    const int32_t money = s.MoneyOnLevel();
    EXPECT_EQ(money, 40);
    s.SteerBy([](Vec3 p, size_t) { return std::fmod(p.z, 6.0f) < 3.0f ? -2.5f : 2.5f; });
    s.StepSeconds(6.0);
    EXPECT_EQ(s.MoneyOnLevel(), money);
    EXPECT_EQ(s.Player().Stacks().size(), 20u);
}

namespace {

// Whether the segment from a to b passes through a unit-sized mesh piece (the cylinder or the sphere
// of the basic meshes, both standing on their local origin) of the object, walked in small steps.
bool Crosses(const GameObject& piece, Vec3 a, Vec3 b, bool sphere) {
    const Mat4 toLocal = glm::inverse(piece.GetTransform().LocalToWorld());
    for (int i = 0; i <= 2000; ++i) {
        const Vec3 p = Vec3(toLocal * Vec4(a + (b - a) * (static_cast<float>(i) / 2000.0f), 1.0f));
        const bool inside = sphere ? glm::length(p - Vec3(0.0f, 0.5f, 0.0f)) < 0.5f
                                   : p.y > 0.0f && p.y < 1.0f && p.x * p.x + p.z * p.z < 0.25f;
        if (inside) return true;
    }
    return false;
}

} // namespace

// The run's camera frames the runner low in the picture and the stack ahead of it above, and the
// line of sight to the foot of the first stacked item clears the runner's head and chef's hat.
TEST(MainScene, TheRunCameraFramesTheRunnerAndTheStack) {
    MainSceneRun s({LevelFromText(R"({"endLine": 120, "pieces": []})")});
    ASSERT_TRUE(s.problems.empty()) << s.problems.front();
    s.Step(2);
    Camera& camera = *Camera::Main(s.world);
    const Vec3 feet = s.PlayerAt();
    const Vec3 head = feet + Vec3(0.0f, 1.8f, 0.0f);
    const Vec3 first = feet + content::FOLLOW_TARGET;
    const Vec3 twentieth = first + Vec3(0.0f, 0.8f, 19.0f);
    for (const Vec2 screen : {Vec2(1080.0f, 1920.0f), Vec2(1170.0f, 2532.0f)}) {
        const Vec3 feetOnScreen = camera.WorldToScreenPoint(feet, screen);
        const Vec3 lastOnScreen = camera.WorldToScreenPoint(twentieth, screen);
        EXPECT_GT(feetOnScreen.y, 0.12f * screen.y);
        EXPECT_LT(feetOnScreen.y, 0.3f * screen.y) << "the runner in the lower part";
        EXPECT_GT(lastOnScreen.y, feetOnScreen.y);
        EXPECT_LT(lastOnScreen.y, screen.y) << "the top of a full stack still in the picture";
    }
    const Vec3 eye = camera.GetTransform().Position();
    const float t = (head.z - eye.z) / (first.z - eye.z);
    EXPECT_GT(eye.y + (first.y - eye.y) * t, head.y);
    EXPECT_FALSE(Crosses(s.Named("ChefHat"), eye, first, false)) << "the hat's band hides the first item";
    EXPECT_FALSE(Crosses(s.Named("HatPuff"), eye, first, true)) << "the hat's puff hides the first item";
}

// A gate's sign reads in full while the runner runs up to the gate and is gone once the runner is
// a couple of metres through, before the trailing camera's view of the runner passes under it.
TEST(MainScene, AGateSignFadesOnceTheRunnerIsThrough) {
    MainSceneRun s(
        {LevelFromText(R"({"endLine": 130, "pieces": [{"type": "gate", "tag": "Flour", "z": 100}]})")});
    ASSERT_TRUE(s.problems.empty()) << s.problems.front();
    s.Step();
    ASSERT_TRUE(s.Press(content::controls::START).Clicked());
    const Image* pill = s.Named("Sign").GetComponent<Image>();
    const Text* label = s.Named("SignText").GetComponent<Text>();
    ASSERT_TRUE(s.StepUntil([&] { return s.PlayerAt().z > 99.0f; }, 10.0));
    EXPECT_FLOAT_EQ(pill->color.a, 1.0f);
    EXPECT_FLOAT_EQ(label->color.a, 1.0f);
    ASSERT_TRUE(s.StepUntil([&] { return s.PlayerAt().z > 102.0f; }, 2.0));
    EXPECT_EQ(pill->color.a, 0.0f);
    EXPECT_EQ(label->color.a, 0.0f);
}

// From the finish view the cafés' signs (the price tags, the offers, the names of bought cafés)
// stand whole in the picture on the phones the game is played on, the narrowest 19.5:9 among them.
TEST(MainScene, TheFinishViewShowsTheCafeSignsWhole) {
    MainSceneRun s({LevelFromText(R"({"endLine": 120, "pieces": []})")});
    ASSERT_TRUE(s.problems.empty()) << s.problems.front();
    s.Step();
    Camera& camera = *Camera::Main(s.world);
    camera.GetComponent<PositionConstraint>()->SetEnabled(false);
    camera.GetTransform().SetPosition(game::places::FINISH_VIEW_POSITION);
    camera.GetTransform().SetEulerAngles(game::places::FINISH_VIEW_EULER);
    int signs = 0;
    for (const auto& object : s.world.Objects()) {
        if (object->name != "PriceTag" && object->name != "Offer" && object->name != "CafeSign") continue;
        ++signs;
        for (const Vec2 screen : {Vec2(1080.0f, 1920.0f), Vec2(1170.0f, 2532.0f)}) {
            for (const Vec3 corner : object->GetComponent<RectTransform>()->WorldCorners()) {
                const Vec3 p = camera.WorldToScreenPoint(corner, screen);
                EXPECT_TRUE(p.z > 0.0f && p.x >= 0.0f && p.x <= screen.x && p.y >= 0.0f && p.y <= screen.y)
                    << object->name << " of " << object->GetTransform().Parent()->GetGameObject().name
                    << " at " << screen.x << "x" << screen.y << ": a corner at " << p.x << ", " << p.y;
            }
        }
    }
    EXPECT_EQ(signs, 6);
}

} // namespace
