/*
 * Gathers the headers that the game's tests share and opens the platform, game and content
 * namespaces inside `fixture`. A test that says `using namespace fixture` thus reaches their names
 * and `GameScene` unqualified.
 */
#pragma once
// The game's tests run on the small scene of tests/support/.
#include "tests/support/SmallScene.h"
#include "game/cafe/IdleArcadeManager.h"
#include "game/flow/Events.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/flow/UiManager.h"
#include "game/player/PlayerInputController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerSwerveController.h"
#include "game/stack/StackableCube.h"
#include "game/stack/Stacker.h"
#include "platform/feedback/RecordingHaptics.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/store/Store.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace fixture {

using namespace platform;
using namespace game;
using namespace content;

using GameScene = content::SmallScene;
// Taken from the scene rather than repeated as a number, so the two cannot drift apart.
constexpr double DT = SmallScene::DT;

} // namespace fixture
