/*
 * Builds a compact scene for game tests: templates for items, markers and levels, and a SmallScene
 * that puts screens, managers, camera and player into one world. The constructor instantiates
 * everything through a single template whose factory is Build; it creates the objects, wires the
 * components to each other and keeps pointers to the parts that tests use. A test then drives the
 * game with StartRun, Step and StepSeconds, and reads money, stack size and haptics through the
 * accessors.
 */
#include "tests/support/SmallScene.h"

#include "game/cafe/CafeDelivery.h"
#include "game/cafe/IdleArcadeManager.h"
#include "game/finish/FinishRun.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UiManager.h"
#include "game/player/PlayerInputController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerSwerveController.h"
#include "game/stack/StackableCube.h"
#include "game/stack/Stacker.h"
#include "game/track/GateSideShift.h"
#include "platform/feedback/RecordingHaptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/store/Store.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content {

using namespace platform;
using namespace game;

ObjectTemplate ItemTemplate(int modelSlot) {
    // Captures the slot by value, because the factory runs after this function has returned.
    return ObjectTemplate("item", [modelSlot](World& w) -> GameObject& {
        GameObject& item = w.CreateObject("item");
        item.AddComponent<Rigidbody>();
        BoxCollider& box = item.AddComponent<BoxCollider>();
        box.size = {0.8f, 0.8f, 0.8f};
        item.AddComponent<StackableCube>();
        for (int slot = 0; slot < 6; ++slot) {
            GameObject& look = w.CreateObject("slot" + std::to_string(slot), &item.GetTransform());
            // One look is shown for a slot from 0 to 5; with another value the item has no visible
            // look.
            look.SetActive(slot == modelSlot);
            // Slots 3 and 5 carry seven toppings, which start hidden even when their look is the
            // one shown.
            if (slot == 3 || slot == 5) {
                for (int topping = 0; topping < 7; ++topping) {
                    w.CreateObject("topping" + std::to_string(topping), &look.GetTransform())
                        .SetActive(false);
                }
            }
        }
        return item;
    });
}

ObjectTemplate MarkerTemplate(const std::string& name) {
    return ObjectTemplate(name, [name](World& w) -> GameObject& { return w.CreateObject(name); });
}

ObjectTemplate LevelTemplate(std::string name, std::vector<ItemPlacement> items, float endLineZ) {
    // The template owns copies of the name, the placements and the end line, so it does not depend
    // on the caller's data and can build the level more than once.
    return ObjectTemplate(name, [name, items, endLineZ](World& w) -> GameObject& {
        GameObject& root = w.CreateObject(name);
        Level& level = root.AddComponent<Level>();
        GameObject& endLine = w.CreateObject("EndLine", &root.GetTransform());
        endLine.GetTransform().SetPosition({0, 0, endLineZ});
        level.endLineTransform = &endLine.GetTransform();
        for (const ItemPlacement& p : items) {
            // The items become children of the level's root, unlike those from SpawnItem, which
            // are given no parent.
            GameObject& item = w.Instantiate(ItemTemplate(p.modelSlot), &root.GetTransform());
            item.GetTransform().SetPosition(p.position);
        }
        return root;
    });
}

SmallScene::SmallScene(std::vector<ObjectTemplate> levelTemplates, WorldServices services)
    : world(std::move(services)) {
    // This factory borrows `this` and the constructor's parameter by reference, so it must run
    // before the constructor returns. The templates above own what they capture and have no such
    // limit.
    world.Instantiate(
        ObjectTemplate("scene", [&](World& w) -> GameObject& { return Build(w, levelTemplates); }));
}

RecordingHaptics& SmallScene::Haptics() {
    // The cast is unchecked: the services given to the constructor must contain a
    // RecordingHaptics.
    return static_cast<RecordingHaptics&>(world.GetHaptics());
}
Store& SmallScene::GetStore() {
    return world.GetStore();
}
int32_t SmallScene::Money() {
    return Stacker::MoneyOnLevel(world);
}
size_t SmallScene::StackSize() const {
    return stacker->Stacks().size();
}

void SmallScene::Step(int frames, double dt) {
    for (int i = 0; i < frames; ++i)
        world.Step(dt);
}

void SmallScene::StepSeconds(double seconds, double dt) {
    // Adding a half rounds to the nearest whole step. A quotient of 59.9999 gives 60 steps, where
    // plain truncation would give 59.
    Step(static_cast<int>(seconds / dt + 0.5), dt);
}

// Steps the world after switching to playing, so a test goes on from a run that has already had an
// update.
void SmallScene::StartRun() {
    gameManager->Playing();
    Step();
}

GameObject& SmallScene::SpawnItem(Vec3 position, int modelSlot) {
    GameObject& item = world.Instantiate(ItemTemplate(modelSlot));
    // The item is moved before another step can run, so it is not simulated at the place where it
    // was created.
    item.GetTransform().SetPosition(position);
    return item;
}

GameObject& SmallScene::Build(World& w, std::vector<ObjectTemplate>& levelTemplates) {
    GameObject& root = w.CreateObject("Scene");
    Transform* r = &root.GetTransform();

    // Screens.
    GameObject& panels = w.CreateObject("Panels", r);
    GameObject& start = w.CreateObject("StartScreen", &panels.GetTransform());
    GameObject& play = w.CreateObject("PlayScreen", &panels.GetTransform());
    GameObject& win = w.CreateObject("WinScreen", &panels.GetTransform());
    GameObject& lose = w.CreateObject("LoseScreen", &panels.GetTransform());
    // The start screen is left active, so the scene opens on it with the other three hidden.
    play.SetActive(false);
    win.SetActive(false);
    lose.SetActive(false);
    GameObject& label = w.CreateObject("LevelNumber", &start.GetTransform());
    label.AddComponent<RectTransform>();
    levelLabel = &label.AddComponent<Text>();
    GameObject& label2 = w.CreateObject("LevelNumber2", &play.GetTransform());
    label2.AddComponent<RectTransform>();
    levelLabel2 = &label2.AddComponent<Text>();
    GameObject& eventSystem = w.CreateObject("EventSystem", r);

    // Fog with one material per level.
    GameObject& fog = w.CreateObject("Fog", r);
    fog.AddComponent<MeshRenderer>().mesh = "fog";

    // Managers: the level manager reads the stored index before the player is placed.
    GameObject& managers = w.CreateObject("Managers", r);
    ui = &managers.AddComponent<UiManager>();
    ui->panels = &panels;
    ui->startScreen = &start;
    ui->playScreen = &play;
    ui->winScreen = &win;
    ui->loseScreen = &lose;
    levels = &managers.AddComponent<LevelManager>();
    levels->levels = levelTemplates;
    levels->levelNumber = levelLabel;
    levels->levelNumber2 = levelLabel2;
    gameManager = &managers.AddComponent<GameManager>();
    gameManager->movementData = movement;
    // This field takes the label's object, while the level manager above takes its Text component.
    gameManager->levelNumber2 = &label2;
    gameManager->eventSystem = &eventSystem;
    gameManager->fog = &fog;
    // Ten materials, fog0 to fog9, however many level templates were passed in.
    for (int i = 0; i < 10; ++i)
        gameManager->fogMaterial.push_back(Material{"fog" + std::to_string(i)});
    managers.AddComponent<IdleArcadeManager>();
    // Kept as references until the stacker exists further down and can be given both.
    FinishRun& finishRun = managers.AddComponent<FinishRun>();
    CafeDelivery& cafeDelivery = managers.AddComponent<CafeDelivery>();

    // Camera.
    GameObject& cameraObject = w.CreateObject("MainCamera", r);
    camera = &cameraObject.AddComponent<Camera>();
    camera->SetMain();
    PositionConstraint& follow = cameraObject.AddComponent<PositionConstraint>();
    // Eight up and seven back from the followed object. The source is set at the end of the
    // function, because the player has not been created yet.
    follow.offset = {0, 8, -7};

    // Player: the body (tagged) with the hand and a second child, the stack holder, the follow
    // target ahead of the body.
    player = &w.CreateObject("Player", r);
    player->AddComponent<Rigidbody>();
    BoxCollider& volume = player->AddComponent<BoxCollider>();
    volume.isTrigger = true;
    volume.size = {1.0f, 2.0f, 1.0f};
    // Half the height of 2, so the trigger reaches from the player's origin up to y 2 instead of
    // lying half below it.
    volume.center = {0, 1, 0};
    body = &w.CreateObject("Body", &player->GetTransform());
    body->tag = "Graphics";
    body->AddComponent<BoxCollider>().size = {0.8f, 1.8f, 0.8f};
    // The hand is created before the cap, which makes it the first child of the body and the cap
    // the second.
    hand = &w.CreateObject("Hand", &body->GetTransform());
    w.CreateObject("Cap", &body->GetTransform());
    holder = &w.CreateObject("StackHolder", &player->GetTransform()).GetTransform();
    followTarget = &w.CreateObject("FollowTarget", &body->GetTransform()).GetTransform();
    followTarget->SetLocalPosition({0, 0.5f, 1.5f});
    player->AddComponent<PlayerInputController>();
    // The game manager, both controllers and the stacker are handed the same `movement`, so they
    // start from the same values.
    player->AddComponent<PlayerMovementController>().movementData = movement;
    player->AddComponent<PlayerSwerveController>().movementData = movement;
    stacker = &player->AddComponent<Stacker>();
    stacker->levelManager = levels;
    stacker->movementData = movement;
    stacker->finishRun = &finishRun;
    stacker->cafeDelivery = &cafeDelivery;
    stacker->sideShift = &player->AddComponent<GateSideShift>();
    stacker->SetStackHolder(holder);
    stacker->SetFollowTarget(followTarget);
    // A bare object with this name and no text or mesh, so a test can recognise a pop-up only by
    // its name.
    stacker->numPrefab = MarkerTemplate("GainPopUp");
    // The game manager was set up before the player existed, so its remaining references are
    // filled in here.
    gameManager->player = player;
    gameManager->graphics = body;
    gameManager->hand = hand;
    follow.source = &player->GetTransform();
    return root;
}

} // namespace content
