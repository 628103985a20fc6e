/*
 * Builds the finish on top of the base scene in the constructor, then awakes it and runs one
 * frame, so a test starts with everything wired and in place. The build steps share the member
 * pointers: an early step fills them, and later ones hand them to the components that need them. A
 * test usually fills the stack, starts the run short of the finish line, steps until something has
 * happened, and presses the sell and later the claim button. Those presses reach the stacker and
 * the next-level button through the click listeners bound here.
 */
#pragma once
// The small scene with the finish area at its fixed world places: the finish line, the stop
// trigger, the two bonus triggers, the elevator with its bonus boards, multiplier zones and money
// object, the finish hand, the sell button, the win screen with its claim button and progress
// slider, and the two café objects of the game manager (both closed).
#include "game/analytics/FBManager.h"
#include "game/analytics/GAManager.h"
#include "game/finish/FinalBonus.h"
#include "game/finish/FinalBonusBoard.h"
#include "game/finish/FinalBonusMoney.h"
#include "game/finish/FinishRandomUI.h"
#include "game/finish/NextLevelButton.h"
#include "game/finish/SellButton.h"
#include "game/finish/WinPanel.h"
#include "game/money/CoinsManager.h"
#include "game/money/ShowValueScript.h"
#include "game/player/StopBeforeFinish.h"
#include "platform/scene/Animator.h"
#include "platform/sequence/InvokeScheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/support/GameFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fixture {

// Where the finish stands, for every level.
inline constexpr float FINISH_LINE_Z = 150.0f;
inline constexpr float STOP_Z = 160.0f;
inline constexpr float FINAL_BONUS2_Z = 170.0f;
// World position. The elevator, its boards and the jump target take their z from here, but the
// elevator itself stands at y 0, so heights along it equal world heights.
inline const Vec3 ELEVATOR_SPOT{0.0f, 0.121f, 182.531f};
// Bonus board i stands at height BOARD_BASE + BOARD_STEP * i, so that the body resting at height k
// (1 to 40) is inside board (k - 1) / 4 alone.
inline constexpr int BOARD_COUNT = 10;
// Together with the box height of 2.1, these put board 0 at 1.15 to 3.25 and board 1 at 5.15 to
// 7.25. The gap of 1.9 between neighbours is what keeps a body from touching two boards, so change
// step, base and box height together.
inline constexpr float BOARD_BASE = 2.2f;
inline constexpr float BOARD_STEP = 4.0f;
inline const Vec3 BOARD_REST_SCALE{1.0f, 1.0f, 0.5f};
// Local to the elevator, unlike the other places here: the world z is 182.531 - 3 = 179.531.
inline const Vec3 MONEY_START{0.0f, 0.243f, -3.0f};

// Integer division groups the heights by four: 1 to 4 give 0, 5 gives 1 and 40 gives 9, the last
// board. From 41 on, the result is past the end of the boards.
inline int BoardForHeight(int height) {
    return (height - 1) / 4;
}

class FinishScene : public GameScene {
public:
    explicit FinishScene(std::vector<ObjectTemplate> levelTemplates = {LevelTemplate("L0", {}),
                                                                       LevelTemplate("L1", {})})
        : GameScene(std::move(levelTemplates)) {
        // The base constructor has already made the player, stacker, movement, ui and game manager
        // that the build wires up. The references are assigned before the pending components are
        // awoken and before the first frame runs.
        Build();
        world.AwakePending();
        Step();
    }

    // These pointers are filled once during construction and do not own their objects, which live
    // in the world.
    GameObject* finishLine = nullptr;
    GameObject* stopTrigger = nullptr;
    GameObject* finalBonus2 = nullptr;
    GameObject* finalBonus3 = nullptr;
    GameObject* elevator = nullptr;
    GameObject* jumpTarget = nullptr;
    // Lowest board first, so a result of BoardForHeight can be used as the index.
    std::vector<GameObject*> boards;
    GameObject* zoneX2 = nullptr;
    GameObject* zoneX3 = nullptr;
    GameObject* zoneX5 = nullptr;
    GameObject* money = nullptr;
    FinishRandomUI* randomUi = nullptr;
    Text* moneyText = nullptr;
    Text* multiMoneyText = nullptr;
    GameObject* finishHand = nullptr;
    Animator* handAnimator = nullptr;
    GameObject* sellButton = nullptr;
    Button* sellClick = nullptr;
    GameObject* winScreen = nullptr;
    WinPanel* winPanel = nullptr;
    Transform* glow = nullptr;
    GameObject* claim = nullptr;
    Button* claimClick = nullptr;
    NextLevelButton* nextLevel = nullptr;
    ShowValueScript* progress = nullptr;
    GameObject* cafe1 = nullptr;
    GameObject* cafe2 = nullptr;

    // Presses through the UI, as a finger would; fails the test when the press cannot land.
    void PressSell() { Press(*sellClick); }
    void PressClaim() { Press(*claimClick); }

    // Items taken into the stack as the trigger handler takes them (stacked and recorded), in order.
    std::vector<GameObject*> GiveStack(int n) {
        std::vector<GameObject*> items;
        for (int i = 0; i < n; ++i) {
            // The items stand one unit apart along z, starting at the follow target: three items
            // get offsets 0, 1 and 2. No frame is run here, so anything that needs time to play
            // out is still to come when this returns.
            GameObject& item = SpawnItem(followTarget->Position() + Vec3(0, 0, static_cast<float>(i)));
            item.name = "item" + std::to_string(i);
            stacker->Stack(item.GetComponent<StackableCube>());
            stacker->deleteAfterFinish.emplace_back(&item);
            items.push_back(&item);
        }
        return items;
    }

    // The run under way just before the finish line.
    void RunUpToFinishLine() {
        // The line's box is 1 deep and begins at z 149.5, so from 148.5 the player's origin still
        // has one unit to cover before it.
        player->GetTransform().SetPosition({0.0f, 0.0f, FINISH_LINE_Z - 1.5f});
        StartRun();
    }

    // Steps until the condition holds (at most `seconds`); the time it took, or -1.
    template <class Condition>
    double StepUntil(Condition done, double seconds, double dt = DT) {
        // Time is read from the world's clock, not counted in steps. The condition is checked
        // before each step, so one that already holds returns 0 without stepping; callers must
        // therefore test for a result of at least 0, not for a non-zero one.
        const double start = world.GetTime().time;
        while (world.GetTime().time - start < seconds + 1e-9) {
            if (done()) return world.GetTime().time - start;
            Step(1, dt);
        }
        // The loop ends right after a step, so the condition gets one more check to count what
        // that last step brought about.
        return done() ? world.GetTime().time - start : -1.0;
    }

private:
    void Press(Button& button) {
        const ClickReport report = world.Ui().Click(button);
        // A fatal assertion needs a void function and leaves only this one: the calling test runs
        // on after a failed press unless it checks for the failure itself.
        ASSERT_TRUE(report.Clicked()) << report.reason;
    }

    GameObject& Trigger(const std::string& name, const std::string& tag, Vec3 centre, Vec3 size,
                        Transform* parent) {
        GameObject& object = world.CreateObject(name, parent);
        object.tag = tag;
        object.GetTransform().SetPosition(centre);
        BoxCollider& box = object.AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = size;
        return object;
    }

    static GameObject& Rect(World& w, const std::string& name, Transform* parent, Vec2 size) {
        GameObject& object = w.CreateObject(name, parent);
        object.AddComponent<RectTransform>().sizeDelta = size;
        return object;
    }

    void Build() {
        Transform* root = &world.CreateObject("FinishArea").GetTransform();
        // Centred at y 1, this box reaches from x -6 to 6 and from y -1 to 3, across the player's
        // way.
        const Vec3 wide{12.0f, 4.0f, 1.0f};

        finishLine = &Trigger("Finish", "Finish", {0, 1, FINISH_LINE_Z}, wide, root);
        finishLine->AddComponent<FinalBonus>();
        // No tag here: this trigger acts through its own component, which is given the player's
        // movement.
        stopTrigger = &Trigger("StopBeforeFinish", "", {0, 1, STOP_Z}, wide, root);
        stopTrigger->AddComponent<StopBeforeFinish>().movementData = movement;
        finalBonus2 = &Trigger("FinalBonus2", "FinalBonus2", {0, 1, FINAL_BONUS2_Z}, wide, root);
        // Raised by 1 so that the cube of side 2 stands on the elevator spot, from y 0.121 to
        // 2.121, with the jump target in the middle of its bottom face.
        finalBonus3 = &Trigger("FinalBonus3", "FinalBonus3", ELEVATOR_SPOT + Vec3(0, 1, 0), Vec3(2.0f), root);
        jumpTarget = &world.CreateObject("ElevatorJumpTarget", root);
        jumpTarget->GetTransform().SetPosition(ELEVATOR_SPOT);
        BuildElevator(root);
        BuildFinishHand(root);
        BuildSellButton(root);
        // Must come after the finish line, the third bonus trigger and the money are made: the
        // next-level button is given those pointers here, and they would still be null earlier.
        BuildWinScreen();

        cafe1 = &world.CreateObject("Cafe1", root);
        cafe2 = &world.CreateObject("Cafe2", root);
        cafe1->SetActive(false);
        cafe2->SetActive(false);
        gameManager->cafe1 = cafe1;
        gameManager->cafe2 = cafe2;

        GameObject& managers = gameManager->GetGameObject();
        managers.AddComponent<GAManager>();
        managers.AddComponent<FBManager>();
    }

    void BuildElevator(Transform* root) {
        elevator = &world.CreateObject("Elevator", root);
        // Placed before its children, because the boards and zones are set by world position and
        // the money by local position.
        elevator->GetTransform().SetPosition({0.0f, 0.0f, ELEVATOR_SPOT.z});
        Transform* column = &elevator->GetTransform();
        for (int i = 0; i < BOARD_COUNT; ++i) {
            GameObject& board = world.CreateObject("BonusBoard" + std::to_string(i), column);
            board.GetTransform().SetPosition(
                {0.0f, BOARD_BASE + BOARD_STEP * static_cast<float>(i), ELEVATOR_SPOT.z});
            board.GetTransform().SetLocalScale(BOARD_REST_SCALE);
            BoxCollider& box = board.AddComponent<BoxCollider>();
            box.isTrigger = true;
            box.size = {2.0f, 2.1f, 2.0f};
            board.AddComponent<FinalBonusBoard>();
            GameObject& text = world.CreateObject("BoardText", &board.GetTransform());
            text.GetTransform().SetLocalScale({0.046f, 0.101f, 0.046f});
            text.SetActive(false);
            boards.push_back(&board);
        }

        // The multiplier zones beside the money's way up.
        const float moneyZ = ELEVATOR_SPOT.z + MONEY_START.z;
        // The zones meet at half heights, so whole heights fall clearly into one: 1 to 13 in x2,
        // 14 to 26 in x3, 27 to 40 in x5. The money starts with its top at 0.343, below the first
        // zone.
        zoneX2 = &Zone("x2", 0.5f, 13.5f, moneyZ, column);
        zoneX3 = &Zone("x3", 13.5f, 26.5f, moneyZ, column);
        zoneX5 = &Zone("x5", 26.5f, 40.5f, moneyZ, column);

        money = &world.CreateObject("FinishMoney", column);
        money->GetTransform().SetLocalPosition(MONEY_START);
        money->AddComponent<Rigidbody>();
        BoxCollider& box = money->AddComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = Vec3(0.2f);
        money->AddComponent<FinalBonusMoney>();
        randomUi = &money->AddComponent<FinishRandomUI>();
        moneyText = &Rect(world, "MoneyOnLevelText", &money->GetTransform(), {200, 60}).AddComponent<Text>();
        multiMoneyText =
            &Rect(world, "MultiMoneyOnLevelText", &money->GetTransform(), {200, 60}).AddComponent<Text>();
        randomUi->moneyOnLevel_text = moneyText;
        randomUi->multiMoneyOnLevel_text = multiMoneyText;
        // The stacker gets the money's own transform, so moving it there carries the trigger box
        // through the zones and both texts along with it.
        stacker->moneyForFinish = &money->GetTransform();
    }

    GameObject& Zone(const std::string& tag, float bottom, float top, float z, Transform* parent) {
        // The box is derived from its two ends: 0.5 and 13.5 give a centre at 7 and a height of
        // 13.
        GameObject& zone =
            Trigger("Zone" + tag, tag, {0.0f, (bottom + top) * 0.5f, z}, {1.0f, top - bottom, 1.0f}, parent);
        world.CreateObject("Normal", &zone.GetTransform());
        // A zone starts with its first child shown and its second hidden.
        world.CreateObject("Lit", &zone.GetTransform()).SetActive(false);
        return zone;
    }

    void BuildFinishHand(Transform* root) {
        finishHand = &world.CreateObject("FinishHand", root);
        finishHand->GetTransform().SetPosition({0.0f, 2.0f, ELEVATOR_SPOT.z + 4.0f});
        handAnimator = &finishHand->AddComponent<Animator>();
        // The motion is set while the animator is off, so it is already chosen when the animator
        // is enabled.
        handAnimator->motion = "wave";
        handAnimator->SetEnabled(false);
        gameManager->hand = finishHand;
    }

    // Scene wiring of the sell button: a press hides it (no second press) and starts the sale.
    void BuildSellButton(Transform* root) {
        GameObject& canvas = Rect(world, "FinishCanvas", root, {1080, 1920});
        canvas.AddComponent<Canvas>();
        sellButton = &Rect(world, "SellButton", &canvas.GetTransform(), {420, 160});
        sellButton->AddComponent<Image>();
        sellClick = &sellButton->AddComponent<Button>();
        SellButton& sell = sellButton->AddComponent<SellButton>();
        sellButton->SetActive(false);
        stacker->sellButton = sellButton;
        Ref<GameObject> shown(sellButton);
        Ref<Stacker> owner(stacker);
        Ref<SellButton> onButton(sell);
        // Captures handles by value rather than the scene. The stacker's preparation runs before
        // the button's own check.
        sellClick->AddClickListener([shown, owner, onButton] {
            shown->SetActive(false);
            owner->BeforePushSellButton();
            onButton->CheckPushOnSellButton();
        });
    }

    // Scene wiring of the claim button: a press disables its button (the next-level sequence
    // enables it again), pays the level money when the scene has a coin manager, and goes on.
    void BuildWinScreen() {
        // The screen already exists in the base scene and is only extended here, so the ui and the
        // next-level button refer to the same object.
        winScreen = ui->winScreen.Get();
        winScreen->AddComponent<RectTransform>().sizeDelta = {1080, 1920};
        winScreen->AddComponent<Canvas>();
        winPanel = &winScreen->AddComponent<WinPanel>();

        GameObject& glowObject = Rect(world, "Glow", &winScreen->GetTransform(), {800, 800});
        // Decoration only: it must not catch presses meant for the claim button. The donut below
        // is treated the same way.
        glowObject.AddComponent<Image>().raycastTarget = false;
        glow = &glowObject.GetTransform();

        GameObject& progressObject = Rect(world, "Progress", &winScreen->GetTransform(), {600, 80});
        Slider& bar = progressObject.AddComponent<Slider>();
        bar.SetRange(0.0f, 100.0f);
        Image& donut = Rect(world, "Donut", &progressObject.GetTransform(), {200, 200}).AddComponent<Image>();
        donut.type = ImageType::Filled;
        donut.fillMethod = FillMethod::Radial360;
        donut.raycastTarget = false;
        Text& percent =
            Rect(world, "Percentage", &progressObject.GetTransform(), {200, 80}).AddComponent<Text>();
        progress = &progressObject.AddComponent<ShowValueScript>();
        progress->mainSlider = &bar;
        progress->donut = &donut;
        progress->percentageText = &percent;

        claim = &Rect(world, "GetButton", &winScreen->GetTransform(), {420, 160});
        claim->GetTransform().SetLocalPosition({0.0f, -500.0f, 0.0f});
        claim->AddComponent<Image>();
        claimClick = &claim->AddComponent<Button>();
        nextLevel = &claim->AddComponent<NextLevelButton>();
        claim->SetActive(false);
        // The stacker, the win panel and the next-level button all share this one claim object, so
        // a change of its active state by one is seen by the others.
        stacker->accrualMoneyTransform = claim;

        winPanel->getButton = claim;
        winPanel->ozarenieImage = glow;
        nextLevel->gameManager = &gameManager->GetGameObject();
        nextLevel->winScreen = winScreen;
        nextLevel->finishBoxCol = finishLine;
        nextLevel->finalBonus3Col = finalBonus3;
        nextLevel->money = money;
        nextLevel->player = player;
        nextLevel->getBtn = claim;

        Ref<Button> button(claimClick);
        Ref<Stacker> owner(stacker);
        Ref<NextLevelButton> next(nextLevel);
        claimClick->AddClickListener([button, owner, next] {
            button->SetEnabled(false);
            // The coin manager is looked up at the press, not when the scene is built, so a test
            // can add one later. Without one the payment is skipped and the level still moves on.
            if (CoinsManager::instance(owner->GetWorld()) != nullptr) owner->AccrualMoney();
            next->NextLvl();
        });
    }
};

} // namespace fixture
