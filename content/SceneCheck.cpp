/*
 * Goes through the live objects of a world and gathers, as lines of text, the references,
 * components and children that are not wired as the game needs them. CheckSceneWiring checks the
 * scene's objects one by one, then the scene as a whole, then the level and shop templates it
 * refers to. CheckTemplate builds a template in a world of its own and runs the checks that levels
 * and scene share. One WiringChecker is passed through the helpers and collects the problems, so a
 * check mostly reports and goes on instead of stopping at the first one.
 */
#include "content/SceneCheck.h"

#include "content/MainScene.h"
#include "content/WiringChecker.h"
#include "game/Tags.h"
#include "game/cafe/IdleArcadeManager.h"
#include "game/finish/FinalBonusBoard.h"
#include "game/finish/FinishRandomUI.h"
#include "game/finish/NextLevelButton.h"
#include "game/finish/WinPanel.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UiManager.h"
#include "game/money/CoinsManager.h"
#include "game/money/MoneyOnLevelView.h"
#include "game/money/ShowValueScript.h"
#include "game/player/PlayerInputController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerSwerveController.h"
#include "game/player/StopBeforeFinish.h"
#include "game/shop/DemoPlayer.h"
#include "game/shop/MoneyView.h"
#include "game/shop/ProductView.h"
#include "game/shop/ShopManager.h"
#include "game/shop/ShopView.h"
#include "game/stack/StackableCube.h"
#include "game/stack/Stacker.h"
#include "game/track/Abyss.h"
#include "game/track/HandFree.h"
#include "game/track/Obstacle.h"
#include "game/track/PitLeft.h"
#include "game/track/PitRight.h"
#include "game/track/Sell2.h"
#include "game/track/UpgradeCherry.h"
#include "game/track/UpgradeCream.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>
#include <map>

namespace content {

using platform::GameObject;

namespace {

// The least number of fog materials accepted; a longer list passes.
constexpr int LEVELS_WITH_A_START_PLACE = 10;
// A café zone's children are addressed by index, 0 to 8, so their order matters as much as their
// number.
constexpr int ZONE_CHILDREN = 9;
// An item's first six children, 0 to 5, are its model slots, and exactly one of them may be
// active.
constexpr int MODEL_SLOTS = 6;
// The least number of children under each of an item's two cake forms.
constexpr int TOPPING_SLOTS = 7;

// Ref hands back the object it looked at, so one result serves both for the reference and for the
// components that Needs asks of that object.
void CheckGameManager(WiringChecker& c, const GameObject& o, const game::GameManager& gm) {
    c.Shared(o, "GameManager.movementData", gm.movementData);
    c.Ref(o, "GameManager.levelNumber2", gm.levelNumber2);
    const GameObject* player = c.Ref(o, "GameManager.player", gm.player);
    c.Needs<game::PlayerInputController>(o, player, "GameManager.player", "PlayerInputController");
    c.Needs<game::PlayerMovementController>(o, player, "GameManager.player", "PlayerMovementController");
    const GameObject* graphics = c.Ref(o, "GameManager.graphics", gm.graphics);
    c.Needs<platform::BoxCollider>(o, graphics, "GameManager.graphics", "BoxCollider");
    // Child 1 of the body is the object PlayerBuilder creates as "HiddenAtTheFinish". It is found
    // by its place, so a child inserted before it would put another object there.
    c.Child(o, graphics, 1, "GameManager.graphics");
    c.Needs<platform::Animator>(o, c.Ref(o, "GameManager.hand", gm.hand), "GameManager.hand", "Animator");
    c.Ref(o, "GameManager.eventSystem", gm.eventSystem);
    c.Ref(o, "GameManager.cafe1", gm.cafe1);
    c.Ref(o, "GameManager.cafe2", gm.cafe2);
    c.Template(o, "GameManager.moneyForSell", gm.moneyForSell);
    c.Ref(o, "GameManager.parentPanels", gm.parentPanels);
    c.Template(o, "GameManager.moneyOnFinish1Cafe20", gm.moneyOnFinish1Cafe20);
    c.Template(o, "GameManager.moneyOnFinish1Cafe40", gm.moneyOnFinish1Cafe40);
    c.Template(o, "GameManager.moneyOnFinish1Cafe60", gm.moneyOnFinish1Cafe60);
    c.Template(o, "GameManager.moneyOnFinish2Cafe40", gm.moneyOnFinish2Cafe40);
    c.Template(o, "GameManager.moneyOnFinish2Cafe80", gm.moneyOnFinish2Cafe80);
    c.Template(o, "GameManager.moneyOnFinish2Cafe120", gm.moneyOnFinish2Cafe120);
    c.Needs<platform::MeshRenderer>(o, c.Ref(o, "GameManager.fog", gm.fog), "GameManager.fog",
                                    "MeshRenderer");
    // Only a shortage is a problem: 9 materials are reported, 12 are not. The cast keeps the
    // comparison between unsigned values.
    if (gm.fogMaterial.size() < static_cast<size_t>(LEVELS_WITH_A_START_PLACE))
        c.Problem(o,
                  fmt::format("GameManager.fogMaterial holds {} materials, expected {} (one per start place)",
                              gm.fogMaterial.size(), LEVELS_WITH_A_START_PLACE));
}

void CheckStacker(WiringChecker& c, const GameObject& o, game::Stacker& s) {
    c.Ref(o, "Stacker.levelManager", s.levelManager);
    c.Shared(o, "Stacker.movementData", s.movementData);
    // The holder is kept for the check of its place below: a valid reference is not enough, it
    // must also be the very transform at index 1 under the player.
    const platform::Transform* holder = c.Ref(o, "Stacker.StackHolder", s.StackHolder());
    c.Ref(o, "Stacker.FollowTarget", s.FollowTarget());
    c.Template(o, "Stacker.numPrefab", s.numPrefab);
    c.Ref(o, "Stacker.moneyForFinish", s.moneyForFinish);
    c.Ref(o, "Stacker.sellButton", s.sellButton);
    c.Ref(o, "Stacker.accrualMoneyTransform", s.accrualMoneyTransform);
    c.Ref(o, "Stacker.finishRun", s.finishRun);
    c.Ref(o, "Stacker.cafeDelivery", s.cafeDelivery);
    c.Ref(o, "Stacker.sideShift", s.sideShift);
    // The trays and the cafés address the stacked items as children of the player's second child.
    if (holder != nullptr && holder != o.GetTransform().Child(1))
        c.Problem(o, "Stacker.StackHolder must be the player's second child");
    // The body must be the player's first child, which in PlayerBuilder follows from creating it
    // before the stack holder.
    const GameObject* body = o.Child(0);
    if (body == nullptr) {
        c.Problem(o, "the player has no body (first child)");
        // Everything below reads the body, except the check of the player's own collider, which is
        // skipped too. That one can therefore first be reported once the body is in place.
        return;
    }
    c.Needs<platform::BoxCollider>(o, body, "the player's body", "BoxCollider");
    if (!body->CompareTag(game::tags::GRAPHICS)) c.Problem(o, "the player's body is not tagged \"Graphics\"");
    // The hand is expected as the body's first child, the place BuildBody gives it by creating it
    // before the other children.
    c.Child(o, body, 0, "the player's body (its hand)");
    // This collider sits on the player itself, apart from the body's. In PlayerBuilder it is the
    // larger box, 1 by 2 by 1 against the body's 0.8 by 1.8 by 0.8.
    if (o.GetComponent<platform::BoxCollider>() == nullptr) c.Problem(o, "the player has no trigger volume");
}

// Most of these fields point at objects, not at components, so the Ref inside checks the field and
// the Needs around it checks that the object carries the component.
void CheckNextLevelButton(WiringChecker& c, const GameObject& o, const game::NextLevelButton& n) {
    c.Needs<game::GameManager>(o, c.Ref(o, "NextLevelButton.gameManager", n.gameManager),
                               "NextLevelButton.gameManager", "GameManager");
    c.Ref(o, "NextLevelButton.winScreen", n.winScreen);
    c.Needs<platform::BoxCollider>(o, c.Ref(o, "NextLevelButton.finishBoxCol", n.finishBoxCol),
                                   "NextLevelButton.finishBoxCol", "BoxCollider");
    c.Needs<platform::BoxCollider>(o, c.Ref(o, "NextLevelButton.finalBonus3Col", n.finalBonus3Col),
                                   "NextLevelButton.finalBonus3Col", "BoxCollider");
    c.Ref(o, "NextLevelButton.money", n.money);
    c.Needs<game::Stacker>(o, c.Ref(o, "NextLevelButton.player", n.player), "NextLevelButton.player",
                           "Stacker");
    c.Needs<platform::Button>(o, c.Ref(o, "NextLevelButton.getBtn", n.getBtn), "NextLevelButton.getBtn",
                              "Button");
}

// The field name goes into each message, so the two zones can be told apart. A null zone adds
// nothing here, as the caller has already put the field through Ref.
void CheckZone(WiringChecker& c, const GameObject& o, const char* field, const GameObject* zone) {
    if (zone == nullptr) return;
    if (zone->GetComponent<platform::Animator>() == nullptr)
        c.Problem(o, fmt::format("{} has no Animator", field));
    for (int i = 0; i < ZONE_CHILDREN; ++i)
        c.Child(o, zone, i, field);
    // With no child at index 8 the zone has fewer than nine, and children 1 and 5 may not exist
    // either. The loop above has been through every index by then, so the closer checks are left
    // out.
    if (zone->Child(ZONE_CHILDREN - 1) == nullptr) return;
    c.Needs<platform::Button>(o, zone->Child(1), field, "Button on its child 1");
    // The button's own first child is needed as well, so child 1 of a zone has to be a small tree,
    // not a bare button.
    c.Child(o, zone->Child(1), 0, field);
    c.Needs<platform::Animator>(o, zone->Child(5), field, "Animator on its child 5");
}

// Checks an item wherever it stands, in a level template or in the scene, as CheckPieces runs for
// both.
void CheckItem(WiringChecker& c, const GameObject& o, const game::StackableCube& cube) {
    c.Template(o, "StackableCube.numPrefab", cube.numPrefab);
    c.Template(o, "StackableCube.numPrefabMinus", cube.numPrefabMinus);
    c.Template(o, "StackableCube.fxDestroyObjStatic", cube.fxDestroyObjStatic);
    c.Template(o, "StackableCube.zerna", cube.zerna);
    c.Template(o, "StackableCube.miska", cube.miska);
    c.Template(o, "StackableCube.addMoney6", cube.addMoney6);
    if (o.GetComponent<platform::BoxCollider>() == nullptr)
        c.Problem(o, "the item has no BoxCollider of its own");
    if (o.GetTransform().ChildCount() < MODEL_SLOTS) {
        c.Problem(o, fmt::format("the item has {} model slots, expected {}", o.GetTransform().ChildCount(),
                                 MODEL_SLOTS));
        // The loops below use Child(slot) without a null test, so an item with fewer than six
        // slots must not get past this point.
        return;
    }
    // Counts the slots that are switched on: none gives 0 and two give 2, and both are reported,
    // since an item shows one form at a time.
    int active = 0;
    for (int slot = 0; slot < MODEL_SLOTS; ++slot)
        active += o.Child(slot)->ActiveSelf() ? 1 : 0;
    if (active != 1) c.Problem(o, fmt::format("the item shows {} model slots at once, expected 1", active));
    // Slots 3 and 5 are the cake forms whose children are the toppings. Both lie below
    // MODEL_SLOTS, so the early return above guarantees that they exist.
    for (int cake : {3, 5})
        if (o.Child(cake)->GetTransform().ChildCount() < TOPPING_SLOTS)
            c.Problem(o, fmt::format("the item's cake form {} has fewer than {} topping slots", cake,
                                     TOPPING_SLOTS));
}

// A template serves both gate classes without a common base: all it asks of Gate is a movementData
// member that Shared accepts. The name is passed in because the messages need it as text.
template <class Gate>
void CheckUpgradeGate(WiringChecker& c, const GameObject& o, const Gate& gate, const char* name) {
    // The joined string is a temporary that lives until the end of this statement, so the pointer
    // from c_str() is good for this call and no longer.
    c.Shared(o, (std::string(name) + ".movementData").c_str(), gate.movementData);
    if (o.GetComponent<platform::Animator>() == nullptr)
        c.Problem(o, std::string(name) + " needs an Animator on its object");
    c.Trigger(o, name);
}

// The checks of the components that levels and the scene both carry.
void CheckPieces(WiringChecker& c, const GameObject& o) {
    // Each check stands alone, with no else between them, because one object may carry several of
    // these components. An object without the component is passed over.
    if (const auto* cube = o.GetComponent<game::StackableCube>()) CheckItem(c, o, *cube);
    if (const auto* gate = o.GetComponent<game::UpgradeCream>())
        CheckUpgradeGate(c, o, *gate, "UpgradeCream");
    if (const auto* gate = o.GetComponent<game::UpgradeCherry>())
        CheckUpgradeGate(c, o, *gate, "UpgradeCherry");
    if (const auto* hand = o.GetComponent<game::HandFree>()) {
        // The Animator is wanted on the object that parentHand refers to, while the trigger is
        // wanted on the object that carries HandFree.
        c.Needs<platform::Animator>(o, c.Ref(o, "HandFree.parentHand", hand->parentHand),
                                    "HandFree.parentHand", "Animator");
        c.Trigger(o, "HandFree");
    }
    if (o.GetComponent<game::Obstacle>() != nullptr) c.Trigger(o, "Obstacle");
    if (o.GetComponent<game::PitLeft>() != nullptr) c.Trigger(o, "PitLeft");
    if (o.GetComponent<game::PitRight>() != nullptr) c.Trigger(o, "PitRight");
    if (o.GetComponent<game::Abyss>() != nullptr) c.Trigger(o, "Abyss");
    if (o.GetComponent<game::Sell2>() != nullptr) c.Trigger(o, "Sell2");
    // This gate is known by its tag, not by a component. The child is tested for null first, so
    // the Animator is looked up only on a child that exists.
    if (o.CompareTag(game::tags::DOUGH) &&
        (o.Child(0) == nullptr || o.Child(0)->GetComponent<platform::Animator>() == nullptr))
        c.Problem(o, "a \"Dough\" gate needs an Animator on its first child");
    if (const auto* level = o.GetComponent<game::Level>())
        c.Ref(o, "Level.endLineTransform", level->endLineTransform);
    if (const auto* mover = o.GetComponent<game::PlayerMovementController>())
        c.Shared(o, "PlayerMovementController.movementData", mover->movementData);
    if (const auto* swerve = o.GetComponent<game::PlayerSwerveController>())
        c.Shared(o, "PlayerSwerveController.movementData", swerve->movementData);
    if (const auto* stop = o.GetComponent<game::StopBeforeFinish>()) {
        c.Shared(o, "StopBeforeFinish.movementData", stop->movementData);
        c.Trigger(o, "StopBeforeFinish");
    }
    if (o.GetComponent<game::FinalBonusBoard>() != nullptr) {
        c.Trigger(o, "FinalBonusBoard");
        // The board is passed as its own parent, so the child asked for is the first one directly
        // under it.
        c.Child(o, &o, 0, "the bonus board (its text)");
    }
    // The product view is checked here, not among the scene's managers, because the shop's product
    // is a template and CheckTemplate runs only this set of checks.
    if (const auto* view = o.GetComponent<game::ProductView>()) {
        c.Ref(o, "ProductView.BuyButton", view->BuyButton);
        c.Ref(o, "ProductView._backgroundImage", view->_backgroundImage);
        c.Ref(o, "ProductView._moneyText", view->_moneyText);
        c.Ref(o, "ProductView._iconImage", view->_iconImage);
        c.Ref(o, "ProductView._noMoneyContainer", view->_noMoneyContainer);
        c.Ref(o, "ProductView._normalContainer", view->_normalContainer);
        c.Ref(o, "ProductView._frontImageContainer", view->_frontImageContainer);
    }
}

// Runs for the scene alone. A level or product template is not put through these checks, so a
// component that templates also carry belongs in CheckPieces.
void CheckSceneComponents(WiringChecker& c, const GameObject& o) {
    if (const auto* gm = o.GetComponent<game::GameManager>()) CheckGameManager(c, o, *gm);
    if (const auto* ui = o.GetComponent<game::UiManager>()) {
        c.Ref(o, "UiManager.panels", ui->panels);
        c.Ref(o, "UiManager.startScreen", ui->startScreen);
        c.Ref(o, "UiManager.playScreen", ui->playScreen);
        c.Ref(o, "UiManager.winScreen", ui->winScreen);
        c.Ref(o, "UiManager.loseScreen", ui->loseScreen);
    }
    if (const auto* levels = o.GetComponent<game::LevelManager>()) {
        c.Ref(o, "LevelManager.levelNumber", levels->levelNumber);
        c.Ref(o, "LevelManager.levelNumber2", levels->levelNumber2);
        // An empty list and an unset entry are separate problems: with no entries the loop below
        // has nothing to report. What the set templates contain is checked later, in
        // CheckSceneWiring.
        if (levels->levels.empty()) c.Problem(o, "LevelManager.levels holds no level template");
        for (size_t i = 0; i < levels->levels.size(); ++i)
            if (!levels->levels[i].IsSet())
                c.Problem(o, fmt::format("LevelManager.levels[{}] is not set", i));
    }
    if (auto* stacker = o.GetComponent<game::Stacker>()) CheckStacker(c, o, *stacker);
    if (const auto* ui = o.GetComponent<game::FinishRandomUI>()) {
        c.Ref(o, "FinishRandomUI.moneyOnLevel_text", ui->moneyOnLevel_text);
        c.Ref(o, "FinishRandomUI.multiMoneyOnLevel_text", ui->multiMoneyOnLevel_text);
    }
    if (const auto* next = o.GetComponent<game::NextLevelButton>()) CheckNextLevelButton(c, o, *next);
    if (const auto* panel = o.GetComponent<game::WinPanel>()) {
        c.Ref(o, "WinPanel.getButton", panel->getButton);
        c.Ref(o, "WinPanel.ozarenieImage", panel->ozarenieImage);
    }
    if (const auto* coins = o.GetComponent<game::CoinsManager>()) {
        // The coin template is required only when there are coins to make; with maxCoins at 0 it
        // may stay unset.
        if (coins->maxCoins > 0) c.Template(o, "CoinsManager.animatedCoinPrefab", coins->animatedCoinPrefab);
        c.Ref(o, "CoinsManager.target", coins->target);
    }
    if (const auto* view = o.GetComponent<game::MoneyOnLevelView>())
        c.Ref(o, "MoneyOnLevelView.moneyOnLevel_text", view->moneyOnLevel_text);
    if (const auto* view = o.GetComponent<game::MoneyView>()) c.Ref(o, "MoneyView.text_UI", view->text_UI);
    if (const auto* value = o.GetComponent<game::ShowValueScript>()) {
        c.Ref(o, "ShowValueScript.percentageText", value->percentageText);
        c.Ref(o, "ShowValueScript.mainSlider", value->mainSlider);
        c.Ref(o, "ShowValueScript.donut", value->donut);
    }
    if (const auto* cafes = o.GetComponent<game::IdleArcadeManager>()) {
        // The inner Ref runs before CheckZone starts, so anything it reports about the field comes
        // ahead of the problems of the zone's children.
        CheckZone(c, o, "IdleArcadeManager.zone1", c.Ref(o, "IdleArcadeManager.zone1", cafes->zone1));
        CheckZone(c, o, "IdleArcadeManager.zone2", c.Ref(o, "IdleArcadeManager.zone2", cafes->zone2));
    }
    if (const auto* view = o.GetComponent<game::ShopView>()) {
        c.Ref(o, "ShopView.parent", view->parent);
        c.Template(o, "ShopView.productPrefub", view->productPrefub);
    }
    if (const auto* demo = o.GetComponent<game::DemoPlayer>()) {
        const platform::MeshRenderer* mesh = c.Ref(o, "DemoPlayer.meshRenderer", demo->meshRenderer);
        // The skin is the material at index 1, so two are needed. BuildBody fills them in that
        // order, the runner's blue first and the shirt second.
        if (mesh != nullptr && mesh->materials.size() < 2)
            c.Problem(o, "DemoPlayer.meshRenderer has no second material (the skin)");
    }
    if (const auto* follow = o.GetComponent<platform::PositionConstraint>())
        c.Ref(o, "PositionConstraint.source", follow->source);
}

// With scene false only the shared checks run, which is how templates are checked; with true the
// scene's own components are checked as well.
void CheckObjects(WiringChecker& c, platform::World& world, bool scene) {
    for (const auto& object : world.Objects()) {
        // Empty entries and objects already marked for destruction are skipped, so something on
        // its way out adds no problems.
        if (object == nullptr || object->IsMarkedForDestroy()) continue;
        CheckPieces(c, *object);
        if (scene) CheckSceneComponents(c, *object);
    }
}

// The scene's one of each manager, the main camera, and the named controls with their bindings.
void CheckSceneWhole(WiringChecker& c, platform::World& world) {
    // The keys are compared as text, so each name counted below must be spelled as in the list
    // that is checked afterwards.
    std::map<std::string, int> counts;
    auto count = [&counts](const char* type, bool present) {
        if (present) ++counts[type];
    };
    for (const auto& object : world.Objects()) {
        if (object == nullptr || object->IsMarkedForDestroy()) continue;
        count("GameManager", object->GetComponent<game::GameManager>() != nullptr);
        count("UiManager", object->GetComponent<game::UiManager>() != nullptr);
        count("LevelManager", object->GetComponent<game::LevelManager>() != nullptr);
        count("Stacker", object->GetComponent<game::Stacker>() != nullptr);
        count("IdleArcadeManager", object->GetComponent<game::IdleArcadeManager>() != nullptr);
        count("CoinsManager", object->GetComponent<game::CoinsManager>() != nullptr);
        count("ShopManager", object->GetComponent<game::ShopManager>() != nullptr);
    }
    for (const char* type : {"GameManager", "UiManager", "LevelManager", "Stacker", "IdleArcadeManager",
                             "CoinsManager", "ShopManager"}) {
        // Looking up a name that was never counted adds it with 0, so an absent manager is
        // reported as 0 and a doubled one as 2.
        if (counts[type] != 1)
            c.Problem(fmt::format("the scene holds {} {}, expected exactly one", counts[type], type));
    }
    platform::Camera* camera = platform::Camera::Main(world);
    if (camera == nullptr) {
        c.Problem("the scene has no main camera");
    } else if (camera->GetComponent<platform::PositionConstraint>() == nullptr) {
        // BuildPlayer sets the source of this constraint to make the camera follow the player, so
        // a main camera without one would not follow.
        c.Problem(camera->GetGameObject(), "the main camera has no PositionConstraint");
    }
    for (const char* name : {controls::START, controls::SELL, controls::CLAIM, controls::ZONE1,
                             controls::ZONE2, controls::SHOP_OPEN, controls::SHOP_CLOSE}) {
        // Controls are found by object name, so renaming one without changing its constant shows
        // up here as a missing control.
        const GameObject* control = world.Find(name);
        const platform::Button* button =
            control != nullptr ? control->GetComponent<platform::Button>() : nullptr;
        // A control that is not found and one without a Button both leave this null and share one
        // message. Past this test the control is known to exist, so it can be dereferenced below.
        if (button == nullptr) {
            c.Problem(fmt::format("the control '{}' is missing or has no Button", name));
        } else if (button->ClickListenerCount() == 0) {
            // Such a button can be there in full and still do nothing when pressed, which a check
            // of references alone would not show.
            c.Problem(*control, "the control's Button calls nothing");
        }
    }
}

// The second list is taken by value so that its lines can be moved out; a result handed straight
// in from CheckTemplate is not copied.
void Append(std::vector<std::string>& to, std::vector<std::string> more) {
    for (std::string& line : more)
        to.push_back(std::move(line));
}

} // namespace

std::vector<std::string> CheckTemplate(const platform::ObjectTemplate& recipe, const std::string& what) {
    // The name given in what leads the messages, for example "LevelManager.levels[2]: ", so that a
    // problem inside a template can be traced to the field that holds it.
    WiringChecker c(what + ": ");
    if (!recipe.IsSet()) {
        c.Problem("the template is not set");
        return std::move(c.Problems());
    }
    // The template is built in a separate world because CheckSceneWiring calls this while walking
    // the scene's object list, which new objects could change under it. The scratch world and all
    // it holds end with this function.
    platform::World scratch(platform::WorldServices::Quiet());
    scratch.Instantiate(recipe);
    CheckObjects(c, scratch, false);
    // The checker ends with this call, so its list is moved out instead of copied.
    return std::move(c.Problems());
}

std::vector<std::string> CheckSceneWiring(platform::World& world) {
    WiringChecker c;
    CheckObjects(c, world, true);
    CheckSceneWhole(c, world);
    // Both scene passes have to be finished before the list is taken, as the checker is not used
    // after this. The templates' problems are added behind the scene's.
    std::vector<std::string> problems = std::move(c.Problems());
    for (const auto& object : world.Objects()) {
        if (object == nullptr || object->IsMarkedForDestroy()) continue;
        if (const auto* levels = object->GetComponent<game::LevelManager>()) {
            // Unset entries are skipped here because CheckSceneComponents has already reported
            // them; CheckTemplate would report each a second time. The index in the text matches
            // the entry's place in the list.
            for (size_t i = 0; i < levels->levels.size(); ++i)
                if (levels->levels[i].IsSet())
                    Append(problems,
                           CheckTemplate(levels->levels[i], fmt::format("LevelManager.levels[{}]", i)));
        }
        // The product template is treated like the levels: it is built and checked only when it is
        // set, and its lines carry the name of the field.
        if (const auto* view = object->GetComponent<game::ShopView>())
            if (view->productPrefub.IsSet())
                Append(problems, CheckTemplate(view->productPrefub, "ShopView.productPrefub"));
    }
    return problems;
}

} // namespace content
