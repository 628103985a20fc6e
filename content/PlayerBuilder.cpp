#include "content/PlayerBuilder.h"

#include "content/Looks.h"
#include "game/Places.h"
#include "game/cafe/CafeDelivery.h"
#include "game/finish/FinishRun.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/player/Player.h"
#include "game/player/PlayerInputController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerSwerveController.h"
#include "game/shop/DemoPlayer.h"
#include "game/stack/Stacker.h"
#include "game/track/GateSideShift.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/World.h"
#include "render/model/MeshNames.h"

namespace content {

using platform::GameObject;
using platform::Vec3;
using platform::World;

namespace {

// The chef's hat: a band from just under the top of the head (its scale is the band's width and
// height) and a puff on it (scaled in the band's units), tipped back by the tilt in degrees.
const Vec3 HAT_PLACE{0.0f, 1.74f, -0.06f};
const Vec3 HAT_BAND_SCALE{0.4f, 0.18f, 0.4f};
const Vec3 HAT_PUFF_SCALE{1.35f, 1.44f, 1.35f};
constexpr float HAT_TILT = -12.0f;

GameObject& BuildBody(World& w, GameObject& player) {
    GameObject& body = w.CreateObject("Body", &player.GetTransform());
    body.tag = "Graphics";
    platform::BoxCollider& box = body.AddComponent<platform::BoxCollider>();
    box.size = BODY_SIZE;
    box.center = BODY_CENTER;
    platform::MeshRenderer& look = body.AddComponent<platform::MeshRenderer>();
    look.mesh = std::string(render::mesh::CHARACTER);
    // The second material is the skin the shop sells.
    look.materials = {Paint("runner", colors::RUNNER_BLUE), Paint("shirt", {1.0f, 0.8f, 0.22f, 1.0f})};
    look.castsShadow = true;
    body.AddComponent<game::DemoPlayer>().meshRenderer = &look;

    // The body's children by index: 0 the hand the game places at each start (it has no look of its
    // own: a glove there would lie at the runner's feet), 1 what the finish hides (nothing of the
    // runner's look), 2 the chef's hat, which stays on all the way up the elevator.
    w.CreateObject("Hand", &body.GetTransform());
    w.CreateObject("HiddenAtTheFinish", &body.GetTransform());
    // A low hat worn on the back of the head and tipped back: the run's camera looks over it at the
    // first stacked item, two metres ahead and a little over a third of a metre up.
    GameObject& hat = MeshPiece(w, "ChefHat", &body, render::mesh::CYLINDER, {Paint("hat", colors::WHITE)},
                                HAT_PLACE, HAT_BAND_SCALE);
    hat.GetTransform().SetLocalEulerAngles({HAT_TILT, 0.0f, 0.0f});
    MeshPiece(w, "HatPuff", &hat, render::mesh::SPHERE, {Paint("hat puff", colors::WHITE)},
              {0.0f, 1.0f, 0.0f}, HAT_PUFF_SCALE);
    return body;
}

} // namespace

void BuildCamera(SceneParts& parts) {
    GameObject& object = parts.world.CreateObject("MainCamera");
    platform::Camera& camera = object.AddComponent<platform::Camera>();
    camera.SetMain();
    object.AddComponent<platform::PositionConstraint>().offset = CAMERA_OFFSET;
    object.GetTransform().SetEulerAngles({game::places::RUN_CAMERA_PITCH, 0.0f, 0.0f});
    parts.camera = &camera;
}

void BuildPlayer(SceneParts& parts, const ItemSpawns& spawns) {
    World& w = parts.world;
    parts.movement->ClampX = CLAMP_X;
    GameObject& player = w.CreateObject("Player");
    player.AddComponent<game::Player>();
    player.AddComponent<platform::Rigidbody>();
    platform::BoxCollider& volume = player.AddComponent<platform::BoxCollider>();
    volume.isTrigger = true;
    volume.center = PLAYER_VOLUME_CENTER;
    volume.size = PLAYER_VOLUME_SIZE;
    GameObject& body = BuildBody(w, player);
    GameObject& holder = w.CreateObject("StackHolder", &player.GetTransform());
    GameObject& target = w.CreateObject("FollowTarget", &player.GetTransform());
    target.GetTransform().SetLocalPosition(FOLLOW_TARGET);

    player.AddComponent<game::PlayerInputController>();
    player.AddComponent<game::PlayerMovementController>().movementData = parts.movement;
    player.AddComponent<game::PlayerSwerveController>().movementData = parts.movement;
    game::Stacker& stacker = player.AddComponent<game::Stacker>();
    stacker.levelManager = parts.levels;
    stacker.movementData = parts.movement;
    stacker.finishRun = parts.finishRun;
    stacker.cafeDelivery = parts.cafeDelivery;
    stacker.sideShift = &player.AddComponent<game::GateSideShift>();
    stacker.SetStackHolder(&holder.GetTransform());
    stacker.SetFollowTarget(&target.GetTransform());
    stacker.numPrefab = spawns.numPrefab;
    stacker.numPrefabMinus = spawns.numPrefabMinus;

    parts.player = &player;
    parts.body = &body;
    parts.stacker = &stacker;
    parts.camera->GetComponent<platform::PositionConstraint>()->source = &player.GetTransform();

    game::GameManager& gm = *parts.gameManager;
    gm.player = &player;
    gm.graphics = &body;
}

} // namespace content
