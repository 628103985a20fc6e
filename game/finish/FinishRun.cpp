/*
 * Carries a run from the finish line to the win: trigger handlers stop the steering and move the
 * camera, the sell button starts timed sequences, and these lead to the elevator ride, which
 * schedules the win and the level change. Nearly all state lives on the Stacker passed in; the
 * object itself holds only _stage, which Claim moves forward. OnFinishLine has to come first in a
 * run because it reopens _stage, and ValueElevatorCounter has to come before the rise, since both
 * the ride and the camera read valueElevator. Sequences and tween callbacks outlast the call that
 * starts them, so they hold Refs and look their objects up again when they go on.
 */
#include "game/finish/FinishRun.h"

#include "game/Places.h"
#include "game/analytics/FBManager.h"
#include "game/analytics/GAManager.h"
#include "game/feedback/Effects.h"
#include "game/feedback/SoundManager.h"
#include "game/finish/FinalBonusBoard.h"
#include "game/finish/SellSequences.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/stack/StackableCube.h"
#include "game/stack/Stacker.h"
#include "platform/core/Assert.h"
#include "platform/feedback/Haptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Camera.h"
#include "platform/scene/World.h"
#include "platform/sequence/InvokeScheduler.h"
#include "platform/sequence/SequenceRunner.h"
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <iterator>

namespace game {

using platform::Vec3;

namespace {

// ---------------------------------------------------------------- timings and poses

constexpr float FINISH_VIEW_DURATION = 1.9f;
constexpr float BODY_FINISH_X = 0.08f;
constexpr float BODY_FINISH_DURATION = 0.2f;

// The hand's pose on the way onto the elevator, in two steps.
constexpr Vec3 HAND_FIRST_POSITION{0.11f, 0.325f, -0.4466743f};
constexpr Vec3 HAND_SECOND_POSITION{0.03665f, 0.375f, -0.4077f};
constexpr Vec3 HAND_FIRST_EULER{-3.136f, -101.634f, 5.64f};
constexpr Vec3 HAND_SECOND_EULER{17.205f, -100.016f, 9.577f};
constexpr float HAND_FIRST_DURATION = 0.5f;
// The second step starts when the first completes, so the hand settles after 0.5 + 0.7 = 1.2 s,
// 0.2 s after the landing of the 1.0 s jump that starts with it.
constexpr float HAND_SECOND_DURATION = 0.7f;

constexpr float ELEVATOR_JUMP_POWER = 2.0f;
constexpr float ELEVATOR_JUMP_DURATION = 1.0f;

constexpr float ELEVATOR_RISE_DURATION = 1.5f;
// Counted from the end of the rise.
constexpr float FINISH_GAME_DELAY = 2.7f;
constexpr float FINISH_GAME_BOOL_DELAY = 0.1f;
// Counted from the start of the rise.
constexpr float START_HAND_ANIM_DELAY = 2.3f;
// With a rise of 1.5 s and FINISH_GAME_DELAY of 2.7 s, FinishGame comes 4.2 s after the start, so
// the level change at 3.5 s is due before the win.
constexpr float LOAD_NEXT_LEVEL_DELAY = 3.5f;

// The sale: the café's delivery, a second later the run to the elevator, the rise 3.2 s into it.
constexpr double DELIVERY_TO_RUN = 1.0;
constexpr double RUN_TO_RISE = 3.2;
constexpr float RUN_SPEED = 12.0f;
constexpr float CAMERA_RUN_DURATION = 4.0f;
// The ride is watched from a step back, so the runner, the boards beside it and the bands behind
// them all stand in the view.
constexpr Vec3 CAMERA_RISE_EULER{24.0f, 0.0f, 0.0f};
constexpr float CAMERA_RISE_ABOVE_ELEVATOR = 4.6f;
constexpr float CAMERA_RISE_BACK = 3.2f;
constexpr float CAMERA_RISE_DURATION = 2.0f;

constexpr float TRAY_JUMP_POWER = 2.0f;
constexpr float TRAY_JUMP_DURATION = 0.8f;
constexpr Vec3 TRAY_ITEM_SCALE{0.6749892f};
// Shorter than the jump, so an item has its tray size 0.1 s before it lands.
constexpr float TRAY_SCALE_DURATION = 0.7f;

// ---------------------------------------------------------------- what the finish needs of the scene

GameManager& TheGameManager(platform::World& world) {
    GameManager* gm = GameManager::Instance(world);
    BAKELINE_ASSERT(gm != nullptr, "the finish needs a GameManager in the world");
    return *gm;
}

platform::Camera& MainCamera(platform::World& world) {
    platform::Camera* camera = platform::Camera::Main(world);
    BAKELINE_ASSERT(camera != nullptr, "the finish needs a main camera");
    return *camera;
}

// Hands out a reference, so callers need no null check; an object without a collider is a scene
// error and is reported by its name.
platform::BoxCollider& ColliderOf(platform::GameObject& object) {
    platform::BoxCollider* box = object.GetComponent<platform::BoxCollider>();
    BAKELINE_ASSERT(box != nullptr, fmt::format("'{}' has no BoxCollider", object.name));
    return *box;
}

platform::Animator& FinishHandAnimator(platform::World& world) {
    GameManager& gm = TheGameManager(world);
    BAKELINE_ASSERT(gm.hand.Get() != nullptr, "GameManager.hand is not set");
    platform::Animator* animator = gm.hand->GetComponent<platform::Animator>();
    BAKELINE_ASSERT(animator != nullptr, fmt::format("GameManager.hand '{}' has no Animator", gm.hand->name));
    return *animator;
}

// ---------------------------------------------------------------- the run to the elevator

void RunToElevator(Stacker& stacker) {
    // The speed is set before the camera is looked up: without a main camera the run still goes
    // on, and only the view stays where it is.
    stacker.movementData->MovementSpeed = RUN_SPEED;
    platform::World& world = stacker.GetWorld();
    platform::Camera* camera = platform::Camera::Main(world);
    if (camera == nullptr) return;
    // The constraint goes off before the tweens start, so that the tweens alone place the camera.
    if (auto* follow = camera->GetComponent<platform::PositionConstraint>()) follow->SetEnabled(false);
    platform::Transform& view = camera->GetTransform();
    world.Tweens().Move(view, places::ELEVATOR_RUN_VIEW_POSITION, CAMERA_RUN_DURATION);
    world.Tweens().Rotate(view, places::ELEVATOR_RUN_VIEW_EULER, CAMERA_RUN_DURATION);
}

void RiseWithElevator(Stacker& stacker) {
    stacker.FinishElevator();
    platform::World& world = stacker.GetWorld();
    platform::Camera* camera = platform::Camera::Main(world);
    if (camera == nullptr) return;
    platform::Transform& view = camera->GetTransform();
    // The camera's target follows the height of this ride: a valueElevator of 12 gives 12 + 4.6 =
    // 16.6, so the distance above the runner's stop is the same for a low and a high ride.
    const float height = static_cast<float>(stacker.valueElevator) + CAMERA_RISE_ABOVE_ELEVATOR;
    world.Tweens().MoveY(view, height, CAMERA_RISE_DURATION).SetEase(platform::Ease::OutCubic);
    world.Tweens()
        .MoveZ(view, places::ELEVATOR_RUN_VIEW_POSITION.z - CAMERA_RISE_BACK, CAMERA_RISE_DURATION)
        .SetEase(platform::Ease::OutCubic);
    world.Tweens().Rotate(view, CAMERA_RISE_EULER, CAMERA_RISE_DURATION);
}

// ---------------------------------------------------------------- the trays

// Where the item at index i of the stack lands: on its tray, by the table of the places.
Vec3 TrayLanding(size_t i) {
    // The index wraps round at the end of the table, so a stack longer than the table starts again
    // at its first entry and several items may share a tray. Each entry is used as an index into
    // TRAY_SPOTS and has to be valid there.
    const size_t tray = places::TRAY_OF_ITEM[i % std::size(places::TRAY_OF_ITEM)];
    return places::TRAY_SPOTS[tray] + Vec3(0.0f, places::TRAY_LANDING_HEIGHT, 0.0f);
}

// Every item hops from the top of the stack down: taking child i of the holder out leaves children
// 0 to i - 1 where they are.
platform::TimedSequence TraysBody(platform::Ref<Stacker> self) {
    // The stacker and its stack are read only after this wait, so the sequence works with what is
    // there when it goes on, not with what was there when it was made.
    co_await platform::Wait(0);
    Stacker* stacker = self.Get();
    if (stacker == nullptr) co_return;
    // Taken before the list is cleared, because the loop below walks the holder's children by this
    // count.
    const size_t n = stacker->Stacks().size();
    if (n == 0) co_return;
    // A plain removal: the items are not told, and the money of the level stays.
    stacker->Stacks().clear();

    platform::Transform* holder = stacker->StackHolder().Get();
    BAKELINE_ASSERT(holder != nullptr, "Stacker.StackHolder is not set");
    platform::TweenManager& tweens = stacker->GetWorld().Tweens();
    // The test comes before the decrement, so with n = 3 the body sees 2, 1 and 0, and the
    // unsigned index is never used below zero.
    for (size_t i = n; i-- > 0;) {
        platform::Transform* item = holder->Child(static_cast<int>(i));
        if (item == nullptr) continue; // the holder fell out of step with the stack (a scene error)
        platform::GameObject& object = item->GetGameObject();
        if (StackableCube* cube = object.GetComponent<StackableCube>()) cube->SetEnabled(false);
        tweens.Jump(*item, TrayLanding(i), TRAY_JUMP_POWER, 1, TRAY_JUMP_DURATION, false);
        tweens.Scale(*item, TRAY_ITEM_SCALE, TRAY_SCALE_DURATION);
        // With its collider off the item touches nothing on its way to the tray.
        if (platform::BoxCollider* box = object.GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
        // Once out of the holder, the item is no longer carried along by the holder's motion.
        item->SetParent(nullptr, true);
    }
}

} // namespace

// Relies on the order of the enumerators. From Open, the first Claim(Running) succeeds and a
// second one fails; Claim(Riding) also succeeds straight from Open, and Claim(Running) is refused
// after that. A new stage has to be placed in the enum where it falls in time.
bool FinishRun::Claim(Stage stage) {
    if (_stage >= stage) return false;
    _stage = stage;
    return true;
}

// ---------------------------------------------------------------- the finish cases of the trigger handler

void FinishRun::OnFinishLine(Stacker& stacker, platform::GameObject& finish) {
    platform::World& world = stacker.GetWorld();
    // The last finish left the stage at Riding. Without this reset each later Claim would fail,
    // and neither the run nor the ride would start again.
    _stage = Stage::Open;

    GAManager* ga = GAManager::instance(world);
    FBManager* fb = FBManager::instance(world);
    BAKELINE_ASSERT(ga != nullptr && fb != nullptr, "the finish line needs a GAManager and an FBManager");
    ga->OnLevelComplete(stacker.levelManager->_indexLevel);
    fb->OnLevelComplete(stacker.levelManager->_indexLevel);
    world.GetHaptics().Play(platform::HapticPreset::Success);
    // Switched off at the first touch, so the same finish line is not handled twice in one run.
    ColliderOf(finish).SetEnabled(false);

    platform::TweenManager& tweens = world.Tweens();
    tweens.LocalMoveX(*stacker.GetTransform().Child(0), BODY_FINISH_X, BODY_FINISH_DURATION);
    TheGameManager(world).State = GameStatus::finish;
    // Only the steering stops here. MovementSpeed stays as it is until RunToElevator raises it or
    // OnFinalBonus2 sets it to zero.
    stacker.movementData->SwerveSpeed = 0.0f;

    platform::Camera& camera = MainCamera(world);
    platform::PositionConstraint* follow = camera.GetComponent<platform::PositionConstraint>();
    BAKELINE_ASSERT(follow != nullptr, "the main camera has no PositionConstraint");
    follow->SetEnabled(false);
    // The sell button is shown when the camera arrives, 1.9 s from now. The callback keeps its own
    // copy of the Ref and checks it then, since the button may be gone by that time.
    tweens.Move(camera.GetTransform(), places::FINISH_VIEW_POSITION, FINISH_VIEW_DURATION)
        .OnComplete([button = stacker.sellButton] {
            if (platform::GameObject* shown = button.Get()) shown->SetActive(true);
        });
    tweens.Rotate(camera.GetTransform(), places::FINISH_VIEW_EULER, FINISH_VIEW_DURATION);
}

// Moves the runner onto the elevator. The forward speed from RunToElevator is cleared first, so it
// does not add to the jump, and the body's collider stays off until the landing. The stack owner
// needs a first child with a BoxCollider.
void FinishRun::OnFinalBonus2(Stacker& stacker, platform::GameObject&) {
    platform::World& world = stacker.GetWorld();
    platform::BoxCollider& body = ColliderOf(stacker.GetTransform().Child(0)->GetGameObject());
    body.SetEnabled(false);
    stacker.movementData->MovementSpeed = 0.0f;

    platform::TweenManager& tweens = world.Tweens();
    platform::Transform& hand = stacker.Hand();
    const platform::Ref<platform::Transform> handRef(hand);
    // The second step is chained to the first, because two moves of the hand at once would both
    // write its position. The manager is captured by reference as it is the one that runs the
    // callback; the hand is held as a Ref and checked again.
    tweens.LocalMove(hand, HAND_FIRST_POSITION, HAND_FIRST_DURATION).OnComplete([&tweens, handRef] {
        if (platform::Transform* h = handRef.Get())
            tweens.LocalMove(*h, HAND_SECOND_POSITION, HAND_SECOND_DURATION);
    });
    tweens.LocalRotate(hand, HAND_FIRST_EULER, HAND_FIRST_DURATION).OnComplete([&tweens, handRef] {
        if (platform::Transform* h = handRef.Get())
            tweens.LocalRotate(*h, HAND_SECOND_EULER, HAND_SECOND_DURATION);
    });
    tweens.Jump(stacker.GetTransform(), places::ELEVATOR_SPOT, ELEVATOR_JUMP_POWER, 1, ELEVATOR_JUMP_DURATION)
        .OnComplete([collider = platform::Ref<platform::BoxCollider>(body)] {
            if (platform::BoxCollider* c = collider.Get()) c->SetEnabled(true);
        });
    // This does not wait for the landing: the level is told to go while the jump and the hand's
    // moves are still under way.
    stacker.levelManager->DestroyLevel();
}

// With an empty stack there is nothing to put on the trays, so the trigger is simply switched off.
// Otherwise the tray sequence starts; it clears the stack but leaves the money, so the height and
// the snapshot below still count the full sum.
void FinishRun::OnFinalBonus3(Stacker& stacker, platform::GameObject& trigger) {
    if (stacker.Stacks().empty()) {
        ColliderOf(trigger).SetEnabled(false);
    } else {
        platform::StartSequence(stacker, stacker.ObjectOnPodnos());
    }
    stacker.ValueElevatorCounter();
    // This snapshot is what PayoutLabel shows until the claim, so it has to be taken before the
    // win screen opens.
    stacker.moneyOnLevelInt = Stacker::MoneyOnLevel(stacker.GetWorld());
}

bool FinishRun::IsBonusBoard(const platform::GameObject& object) const {
    return object.GetComponent<FinalBonusBoard>() != nullptr;
}

void FinishRun::OnBonusBoard(Stacker& stacker, platform::GameObject& board) {
    // Remembers the board so that DeleteFinishBonusBoard can put it back to rest; the board is not
    // destroyed. One that is entered twice is listed twice, which only repeats the same reset.
    stacker.deleteFinalBonusBoard.emplace_back(&board);
    stacker.GetWorld().GetHaptics().Play(platform::HapticPreset::LightImpact);
    SoundManager::BoardPassed(stacker.GetWorld());
    Effects::BoardPassed(stacker.GetWorld(), board.GetTransform().Position());
}

// ---------------------------------------------------------------- the sale

platform::TimedSequence FinishRun::SellSequence(Stacker& stacker, int cafe) {
    // The reference and this become Refs before the coroutine begins. Its frame keeps its
    // parameters across the waits, and a plain reference could point to a destroyed object by
    // then.
    return SellBody(platform::Ref<Stacker>(stacker), platform::Ref<FinishRun>(this), cafe);
}

// cafe 0 is the finish without an open café: no delivery, and the run starts at once. Of the
// sequences one press starts, the first to reach the run claims it; the others end there.
platform::TimedSequence FinishRun::SellBody(platform::Ref<Stacker> self, platform::Ref<FinishRun> run,
                                            int cafe) {
    co_await platform::Wait(0);
    if (cafe != 0) {
        if (Stacker* stacker = self.Get()) stacker->DeliverToCafe(cafe);
        co_await platform::Wait(DELIVERY_TO_RUN);
    }
    Stacker* stacker = self.Get();
    FinishRun* finish = run.Get();
    // Both objects are looked up after the delivery wait. With both cafés open, two sequences come
    // here about 1 s after the press; the first gets Running, and the second ends without touching
    // speed or camera. The rise then follows 3.2 s later, about 4.2 s after the press, or 3.2 s
    // with cafe 0.
    if (stacker == nullptr || finish == nullptr || !finish->Claim(Stage::Running)) co_return;
    RunToElevator(*stacker);
    co_await platform::Wait(RUN_TO_RISE);
    if (Stacker* rising = self.Get()) RiseWithElevator(*rising);
}

// ---------------------------------------------------------------- the elevator and the sell button

void FinishRun::ValueElevatorCounter(Stacker& stacker) {
    const int32_t m = Stacker::MoneyOnLevel(stacker.GetWorld());
    if (m < 0) return; // the last height stays
    // One unit of height per 10 of money, rounded up, between 1 and the top of the elevator.
    const int32_t tens = m / 10 + (m % 10 != 0 ? 1 : 0);
    // Money of 95 gives 9 + 1 = 10, 100 gives 10, and 0 gives 0, which the clamp lifts to 1.
    // Rounding by the remainder instead of adding 9 first keeps sums near the top of int32_t from
    // overflowing.
    stacker.valueElevator = std::clamp(tens, 1, places::ELEVATOR_MAX_HEIGHT);
}

void FinishRun::BeforePushSellButton(Stacker& stacker) {
    platform::World& world = stacker.GetWorld();
    world.GetHaptics().Play(platform::HapticPreset::Selection);
    // The choice is made once, before a sequence starts, so a sequence that opens or closes a café
    // cannot change which of the others start.
    const SellSequences chosen = SellSequences::For(TheGameManager(world));
    if (chosen.checkActiveZone1) platform::StartSequence(stacker, stacker.CheckActiveZone1());
    if (chosen.checkActiveZone2) platform::StartSequence(stacker, stacker.CheckActiveZone2());
    if (chosen.nonActiveZone) platform::StartSequence(stacker, stacker.NonActiveZone());
}

// The claim comes first, so a second call neither restarts the tweens nor schedules anything
// again. From the start of the rise, FinishGameBool is due at 1.6 s, StartHandAnim at 2.3 s,
// LoadNextLevel at 3.5 s and FinishGame at 4.2 s. The invokes go by name, so renaming a method
// means changing its string too.
void FinishRun::FinishElevator(Stacker& stacker) {
    if (!Claim(Stage::Riding)) return;

    BAKELINE_ASSERT(stacker.moneyForFinish.Get() != nullptr, "Stacker.moneyForFinish is not set");
    platform::TweenManager& tweens = stacker.GetWorld().Tweens();
    const float height = static_cast<float>(stacker.valueElevator);
    const platform::Ref<Stacker> self(stacker);
    tweens.LocalMoveY(stacker.GetTransform(), height, ELEVATOR_RISE_DURATION)
        .SetEase(platform::Ease::OutCubic)
        .OnComplete([self] {
            if (Stacker* s = self.Get()) platform::Invoke(*s, "FinishGame", FINISH_GAME_DELAY);
        });
    // Same height, duration and ease as the stacker's own rise, so the money display keeps level
    // with the runner's motion.
    tweens.LocalMoveY(*stacker.moneyForFinish, height, ELEVATOR_RISE_DURATION)
        .SetEase(platform::Ease::OutCubic)
        .OnComplete([self] {
            if (Stacker* s = self.Get()) platform::Invoke(*s, "FinishGameBool", FINISH_GAME_BOOL_DELAY);
        });
    platform::Invoke(stacker, "StartHandAnim", START_HAND_ANIM_DELAY);
    platform::Invoke(stacker, "LoadNextLevel", LOAD_NEXT_LEVEL_DELAY);
}

void FinishRun::StartHandAnim(Stacker& stacker) {
    platform::Animator& animator = FinishHandAnimator(stacker.GetWorld());
    // The flag is set before the animator is enabled, so its first update already sees it.
    animator.SetBool("On", true);
    animator.SetEnabled(true);
}

void FinishRun::FinishGame(Stacker& stacker) {
    TheGameManager(stacker.GetWorld()).State = GameStatus::win;
    SoundManager::Win(stacker.GetWorld());
}

void FinishRun::FinishGameBool(Stacker& stacker) {
    stacker.finishGame = true;
    // Needs at least two children under graphics; the second one is hidden.
    TheGameManager(stacker.GetWorld()).graphics->GetTransform().Child(1)->GetGameObject().SetActive(false);
}

// ---------------------------------------------------------------- the clean-up for the next run

void FinishRun::DeleteFinishBonusBoard(Stacker& stacker) {
    for (const platform::Ref<platform::GameObject>& entry : stacker.deleteFinalBonusBoard) {
        platform::GameObject* board = entry.Get();
        // A board that has been destroyed since is skipped. For one that still exists the collider
        // is required, while its text child may be missing.
        if (board == nullptr) continue;
        board->GetTransform().SetLocalScale(places::BOARD_REST_SCALE);
        ColliderOf(*board).SetEnabled(true);
        if (platform::Transform* text = board->GetTransform().Child(0))
            text->GetGameObject().SetActive(false);
    }
    stacker.deleteFinalBonusBoard.clear();
}

// Unlike the boards, which are reset for reuse, these objects are destroyed; the list is emptied
// so that the next run starts with none of them.
void FinishRun::DeleteObjectAfterFinish(Stacker& stacker) {
    platform::World& world = stacker.GetWorld();
    for (const platform::Ref<platform::GameObject>& entry : stacker.deleteAfterFinish)
        world.Destroy(entry.Get());
    stacker.deleteAfterFinish.clear();
}

// ---------------------------------------------------------------- the trays

platform::TimedSequence FinishRun::ObjectOnPodnos(Stacker& stacker) {
    return TraysBody(platform::Ref<Stacker>(stacker));
}

} // namespace game
