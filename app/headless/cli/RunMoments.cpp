/*
 * Turns the state of the game, looked at after a frame, into at most one moment per call. Observe
 * first notes a change of state and, when a level begins, opens a visit that forgets the moments
 * reported before; then it tests the condition that belongs to the current state. A condition may
 * hold for many frames, but Take lets it through once per visit. Calls must follow the order of
 * the frames, since the settle time and the start position are remembered from earlier ones.
 */
#include "app/headless/cli/RunMoments.h"

#include "app/session/SceneQuery.h"
#include "content/MainScene.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManager.h"
#include "game/stack/Stacker.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"

namespace app {

using game::GameStatus;

namespace {

// An object marked for destruction counts as hidden even while it is still active.
bool Shown(const platform::GameObject* object) {
    return object != nullptr && object->ActiveInHierarchy() && !object->IsMarkedForDestroy();
}

// The end line of the level being played, read from its transform: the level's own cached reading
// is left to the game.
bool EndLineZ(const game::Stacker& stacker, float& z) {
    // Each link of this chain may be missing; the first null one carries through to the end and
    // gives false, with `z` left untouched.
    const game::LevelManager* levels = stacker.levelManager.Get();
    const platform::GameObject* current = levels != nullptr ? levels->CurrentLevel() : nullptr;
    const game::Level* level = current != nullptr ? current->GetComponent<game::Level>() : nullptr;
    const platform::Transform* line = level != nullptr ? level->endLineTransform.Get() : nullptr;
    if (line == nullptr) return false;
    z = line->Position().z;
    return true;
}

} // namespace

const char* RunMoments::Name(Moment moment) {
    switch (moment) {
    case Moment::Start:
        return "start";
    case Moment::MidRun:
        return "run";
    case Moment::Finish:
        return "finish";
    case Moment::Elevator:
        return "elevator";
    case Moment::Win:
        return "win";
    case Moment::None:
        break;
    }
    return "";
}

// The level index counts from 0, so index 0 becomes level 1; without a level manager the level is
// 0, which stands for unknown.
void RunMoments::BeginVisit(platform::World& world) {
    _visiting = true;
    _taken = 0;
    _runStartKnown = false;
    game::Stacker* stacker = game::Stacker::instance(world);
    const game::LevelManager* levels = stacker != nullptr ? stacker->levelManager.Get() : nullptr;
    _level = levels != nullptr ? levels->_indexLevel + 1 : 0;
}

bool RunMoments::Taken(Moment moment) const {
    // The enum value is the bit number: MidRun is 2, so its mask is 1u << 2 = 4.
    return (_taken & (1u << static_cast<int>(moment))) != 0;
}

// Marks the moment as it answers, so callers put it last in their conditions: asked earlier, it
// would use up a moment whose other conditions do not hold yet.
bool RunMoments::Take(Moment moment) {
    if (Taken(moment)) return false;
    _taken |= 1u << static_cast<int>(moment);
    return true;
}

RunMoments::Moment RunMoments::Observe(platform::World& world) {
    game::GameManager* manager = game::GameManager::Instance(world);
    game::Stacker* stacker = game::Stacker::instance(world);
    if (manager == nullptr || stacker == nullptr) return Moment::None;
    const double now = world.GetTime().time;
    const int state = static_cast<int>(manager->State);
    if (state != _lastState) {
        // The level index moves on before the win screen, so it is read as the level begins.
        if (manager->State == GameStatus::start || (manager->State == GameStatus::playing && !_visiting))
            BeginVisit(world);
        _lastState = state;
        _stateSince = now;
    }
    switch (manager->State) {
    case GameStatus::start:
        if (now - _stateSince >= START_SETTLE_SECONDS && Take(Moment::Start)) return Moment::Start;
        break;
    case GameStatus::playing: {
        const float z = stacker->GetTransform().Position().z;
        // The first playing frame of a visit gives the start position, which then stays fixed
        // until the next visit.
        if (!_runStartKnown) {
            _runStartZ = z;
            _runStartKnown = true;
        }
        float end = 0.0f;
        // Halfway is the mean of start and end line: from z = 10 to z = 110 the moment comes at z
        // >= 60. The test relies on the character running towards greater z.
        if (EndLineZ(*stacker, end) && z >= 0.5f * (_runStartZ + end) && Take(Moment::MidRun))
            return Moment::MidRun;
        break;
    }
    case GameStatus::finish:
        // The flag splits this state in two: before it is set the shown sell button gives Finish,
        // afterwards the elevator is reported.
        if (stacker->finishGame) {
            if (Take(Moment::Elevator)) return Moment::Elevator;
        } else if (Shown(stacker->sellButton.Get()) && Take(Moment::Finish)) {
            return Moment::Finish;
        }
        break;
    case GameStatus::win: {
        // Asked before the button is looked up, so the scene is not searched again on each frame
        // once the win has been reported.
        if (Taken(Moment::Win)) break;
        platform::Button* claim = query::FindButton(world, content::controls::CLAIM);
        if (claim != nullptr && Shown(&claim->GetGameObject()) && claim->IsClickable()) {
            Take(Moment::Win);
            // Closing the visit lets a later playing state open a new one even if no start state
            // comes between.
            _visiting = false;
            return Moment::Win;
        }
        break;
    }
    case GameStatus::failed:
        _visiting = false;
        break;
    }
    return Moment::None;
}

} // namespace app
