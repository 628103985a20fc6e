/*
 * Assembles the whole playable scene in an empty world and finds the folder its level files come
 * from. BuildMainScene passes one SceneParts through the builders in a fixed order; each leaves
 * there the pieces that later steps point at, and WireFinish and WireControls run once those
 * pieces exist. The wiring is then checked, and only a scene without problems is awakened.
 * ShippedLevelsFolder stands apart from this and touches no world.
 */
#include "content/MainScene.h"

#include "content/CafeBuilder.h"
#include "content/FinishBuilder.h"
#include "content/LevelBuilder.h"
#include "content/PlayerBuilder.h"
#include "content/PopUpBuilder.h"
#include "content/SceneCheck.h"
#include "content/SceneParts.h"
#include "content/ScreenBuilder.h"
#include "content/ShopBuilder.h"
#include "game/Places.h"
#include "game/analytics/FBManager.h"
#include "game/analytics/GAManager.h"
#include "game/cafe/IdleArcadeManager.h"
#include "game/feedback/VibrationManager.h"
#include "game/finish/NextLevelButton.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UiManager.h"
#include "game/stack/Stacker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/World.h"
#include "render/model/MeshNames.h"

#include <cstdlib>
#include <fmt/format.h>
#include <system_error>

#ifndef BAKELINE_SOURCE_LEVELS
#define BAKELINE_SOURCE_LEVELS ""
#endif

namespace content {

using platform::GameObject;

namespace {

// Level indices with a start place; the fog table needs a material for each.
constexpr int START_PLACES = game::places::START_PLACE_COUNT;

// The managers come first: the level manager reads the stored level before the stack owner, made
// with the player at the end, places the player by it; the game manager publishes itself before
// the stack owner asks for it.
void BuildManagers(SceneParts& parts, const std::vector<LevelFile>& levels, const LevelKit& kit) {
    // Components are published in parts as they are made, because later builders and WireFinish
    // reach the managers through it.
    platform::World& w = parts.world;
    GameObject& managers = w.CreateObject("Managers");
    parts.managers = &managers;
    parts.ui = &managers.AddComponent<game::UiManager>();
    parts.levels = &managers.AddComponent<game::LevelManager>();
    // Templates are stored in play order, so a position in the manager's list equals the index its
    // template was built with.
    for (size_t i = 0; i < levels.size(); ++i)
        parts.levels->levels.push_back(BuildLevelTemplate(levels[i], static_cast<int>(i), kit));
    game::GameManager& gm = managers.AddComponent<game::GameManager>();
    parts.gameManager = &gm;
    gm.movementData = parts.movement;
    gm.eventSystem = &w.CreateObject("EventSystem", &managers.GetTransform());
    gm.moneyForSell = MoneyIconTemplate();
    // Each price pop-up gets its field's name and its amount as separate arguments: when one of
    // these lines changes, the field, the name and the number have to change together.
    gm.moneyOnFinish1Cafe20 = PricePopUpTemplate("moneyOnFinish1Cafe20", 20);
    gm.moneyOnFinish1Cafe40 = PricePopUpTemplate("moneyOnFinish1Cafe40", 40);
    gm.moneyOnFinish1Cafe60 = PricePopUpTemplate("moneyOnFinish1Cafe60", 60);
    gm.moneyOnFinish2Cafe40 = PricePopUpTemplate("moneyOnFinish2Cafe40", 40);
    gm.moneyOnFinish2Cafe80 = PricePopUpTemplate("moneyOnFinish2Cafe80", 80);
    gm.moneyOnFinish2Cafe120 = PricePopUpTemplate("moneyOnFinish2Cafe120", 120);

    GameObject& fog = w.CreateObject("Fog", &managers.GetTransform());
    fog.AddComponent<platform::MeshRenderer>().mesh = std::string(render::mesh::FOG);
    gm.fog = &fog;
    // Needs at least one level, which BuildMainScene has checked: with an empty list,
    // levels.size() - 1 would wrap around to a huge index. Given two levels, places 0 and 1 use
    // their own level and place 2 would use level 1.
    for (int i = 0; i < START_PLACES; ++i) {
        // Fewer levels than start places: the last level's fog stands in for the missing ones.
        const size_t from = std::min(static_cast<size_t>(i), levels.size() - 1);
        gm.fogMaterial.push_back(FogMaterialOf(levels[from], i));
    }
    // The fog starts out with the material of place 0, so the table has to be filled before this
    // line.
    fog.GetComponent<platform::MeshRenderer>()->SetMaterial(gm.fogMaterial.front());

    parts.cafes = &managers.AddComponent<game::IdleArcadeManager>();
    managers.AddComponent<game::GAManager>();
    managers.AddComponent<game::FBManager>();
    game::VibrationManager& clips = managers.AddComponent<game::VibrationManager>();
    // Lists the fields in number order, since the loop below names them by position: entry 0 is q1
    // and gets "q1", entry 29 is q30 and gets "q30". A swapped pair here would swap their clips'
    // names.
    std::string* fields[] = {&clips.q1,  &clips.q2,  &clips.q3,  &clips.q4,  &clips.q5,  &clips.q6,
                             &clips.q7,  &clips.q8,  &clips.q9,  &clips.q10, &clips.q11, &clips.q12,
                             &clips.q13, &clips.q14, &clips.q15, &clips.q16, &clips.q17, &clips.q18,
                             &clips.q19, &clips.q20, &clips.q21, &clips.q22, &clips.q23, &clips.q24,
                             &clips.q25, &clips.q26, &clips.q27, &clips.q28, &clips.q29, &clips.q30};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = fmt::format("q{}", i + 1);
}

// What the builders could not wire while the pieces they point at did not exist yet.
void WireFinish(SceneParts& parts) {
    // The stacker, the finish money and the claim button are dereferenced without a null check, so
    // this must run after the builders that set them.
    game::Stacker& stacker = *parts.stacker;
    stacker.moneyForFinish = &parts.finishMoney->GetTransform();
    stacker.sellButton = parts.sellButton;
    // The claim button serves twice: as this transform for the stacker and, below, as the button
    // that NextLevelButton holds.
    stacker.accrualMoneyTransform = parts.claimButton;

    // The component must already sit on the claim button; this step only fills in its references.
    game::NextLevelButton& next = *parts.claimButton->GetComponent<game::NextLevelButton>();
    next.gameManager = parts.managers;
    next.winScreen = parts.winScreen;
    next.finishBoxCol = parts.finishLine;
    next.finalBonus3Col = parts.finalBonus3;
    next.money = parts.finishMoney;
    next.player = parts.player;
    next.getBtn = parts.claimButton;
}

} // namespace

// Bad input is refused before anything is created, so the world stays untouched. When the wiring
// check fails instead, the built objects remain in the world but are not awakened by this call.
std::vector<std::string> BuildMainScene(platform::World& world, const std::vector<LevelFile>& levels) {
    // A level beyond START_PLACES would have no start place and no entry in the fog table.
    if (levels.empty() || levels.size() > static_cast<size_t>(START_PLACES))
        return {fmt::format("BuildMainScene: levels: expected 1 to {} levels, got {}", START_PLACES,
                            levels.size())};
    if (!world.Objects().empty())
        return {fmt::format("BuildMainScene: expected an empty world, got one with {} objects",
                            world.Objects().size())};

    // Nothing awakes before the whole scene is wired and checked.
    SceneParts parts(world);
    // One kit serves both sides: the level templates are built from it and the player gets the
    // same spawns, so items in the levels and on the stack come from one set.
    LevelKit kit{parts.movement, ItemSpawns::Standard()};
    BuildShopManager(parts);
    BuildManagers(parts, levels, kit);
    BuildScreens(parts);
    BuildShopScreen(parts);
    BuildCoins(parts);
    BuildFinishArea(parts);
    BuildCafes(parts);
    BuildCamera(parts);
    BuildPlayer(parts, kit.spawns);
    WireFinish(parts);
    WireControls(parts);

    std::vector<std::string> problems = CheckSceneWiring(world);
    // Awakening comes last because components may look each other up as they wake.
    if (problems.empty()) world.AwakePending();
    return problems;
}

std::filesystem::path ShippedLevelsFolder() {
    // An empty variable counts as unset. A set one is trusted without looking at the disk:
    // /opt/game gives /opt/game/levels even if that folder does not exist.
    if (const char* data = std::getenv("BAKELINE_DATA_DIR"); data != nullptr && *data != '\0')
        return std::filesystem::path(data) / "levels";
    std::error_code error;
    std::filesystem::path source(BAKELINE_SOURCE_LEVELS);
    // The source tree is used only while its index.json is there, so a binary moved to another
    // machine falls through to the next choice. The error code overload returns false for an
    // unreadable path instead of throwing.
    if (!source.empty() && std::filesystem::is_regular_file(source / "index.json", error)) return source;
    // On Linux this link names the running executable, so the result does not depend on the
    // current directory: /opt/game/bakeline gives /opt/game/data/levels. A successful call clears
    // any error left by the check above.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return exe.parent_path() / "data" / "levels";
    // Last resort when the link cannot be read: a relative path, resolved against the current
    // directory.
    return std::filesystem::path("data") / "levels";
}

} // namespace content
