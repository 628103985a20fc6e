// The sequences the sell button starts: the café's delivery, the run to the elevator and the rise.
#include "game/Places.h"
#include "game/stack/Stacker.h"
#include "platform/scene/Camera.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenManager.h"

#include <cstdint>
#include <optional>

namespace game {

using platform::Vec3;

namespace {

// ---------------------------------------------------------------- the run to the elevator

constexpr float CAMERA_RUN_DURATION = 4.0f;
const Vec3 CAMERA_RISE_EULER{20.0f, 0.0f, 0.0f};
constexpr float CAMERA_RISE_ABOVE_ELEVATOR = 3.5f;
constexpr float CAMERA_RISE_DURATION = 2.0f;
constexpr float RUN_SPEED = 12.0f;
constexpr double DELIVERY_TO_RUN = 1.0;
constexpr double RUN_TO_RISE = 3.2;

// With both cafés open one press starts two café sequences; each would load another level if it
// raised the elevator too. The sequences of one press carry the frame of the press as their token,
// and only the first of them to reach the run claims it; the other ends there.
struct ElevatorRunClaim {
    std::optional<uint64_t> token;
};

bool ClaimRun(platform::World& world, uint64_t token) {
    ElevatorRunClaim& claim = world.Instances().Shared<ElevatorRunClaim>();
    if (claim.token == token) return false;
    claim.token = token;
    return true;
}

void RunToElevator(Stacker& stacker) {
    stacker.movementData->MovementSpeed = RUN_SPEED;
    platform::World& world = stacker.GetWorld();
    platform::Camera* camera = platform::Camera::Main(world);
    if (camera == nullptr) return;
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
    const float height = static_cast<float>(stacker.valueElevator) + CAMERA_RISE_ABOVE_ELEVATOR;
    world.Tweens().MoveY(view, height, CAMERA_RISE_DURATION).SetEase(platform::Ease::OutCubic);
    world.Tweens().Rotate(view, CAMERA_RISE_EULER, CAMERA_RISE_DURATION);
}

// cafe 0 is the finish without an open café: no delivery, and the run starts at once.
platform::TimedSequence CafeSequence(platform::Ref<Stacker> self, int cafe, uint64_t token) {
    co_await platform::Wait(0);
    if (cafe != 0) {
        if (Stacker* stacker = self.Get()) stacker->DeliverToCafe(cafe);
        co_await platform::Wait(DELIVERY_TO_RUN);
    }
    Stacker* stacker = self.Get();
    if (stacker == nullptr || !ClaimRun(stacker->GetWorld(), token)) co_return;
    RunToElevator(*stacker);
    co_await platform::Wait(RUN_TO_RISE);
    if (Stacker* rising = self.Get()) RiseWithElevator(*rising);
}

} // namespace

// ---------------------------------------------------------------- the sequences

platform::TimedSequence Stacker::NonActiveZone() {
    return CafeSequence(platform::Ref<Stacker>(this), 0, GetWorld().GetTime().frameCount);
}
platform::TimedSequence Stacker::CheckActiveZone1() {
    return CafeSequence(platform::Ref<Stacker>(this), 1, GetWorld().GetTime().frameCount);
}
platform::TimedSequence Stacker::CheckActiveZone2() {
    return CafeSequence(platform::Ref<Stacker>(this), 2, GetWorld().GetTime().frameCount);
}

} // namespace game
