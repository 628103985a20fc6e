#pragma once
#include "platform/sequence/TimedSequence.h"

namespace platform {
class GameObject;
}

namespace game {

class Stacker;

// The finish of a run as the stack owner calls on it: the finish cases of its trigger handler, the
// sale, the elevator, the end of the run and the trays. Declared beside the stack owner and made by
// the finish (game/finish/FinishRun), so that the stack does not depend on the finish; the scene
// wires the one that finishes the player's runs into Stacker.finishRun.
class IFinishRun {
public:
    virtual ~IFinishRun() = default;

    // The finish cases of the trigger handler, asked in this order after the items and the side
    // shift: the finish line, FinalBonus2 (onto the elevator), FinalBonus3 (on the elevator), the
    // bonus boards the body passes on the way up.
    virtual void OnFinishLine(Stacker& stacker, platform::GameObject& finish) = 0;
    virtual void OnFinalBonus2(Stacker& stacker, platform::GameObject& trigger) = 0;
    virtual void OnFinalBonus3(Stacker& stacker, platform::GameObject& trigger) = 0;
    virtual bool IsBonusBoard(const platform::GameObject& object) const = 0;
    virtual void OnBonusBoard(Stacker& stacker, platform::GameObject& board) = 0;

    // What a press of the sell button starts: the delivery to café 1 or 2 (none for 0), the run to
    // the elevator and the rise.
    virtual platform::TimedSequence SellSequence(Stacker& stacker, int cafe) = 0;

    // The elevator, the sell button and the end of the run.
    virtual void ValueElevatorCounter(Stacker& stacker) = 0;
    virtual void BeforePushSellButton(Stacker& stacker) = 0;
    virtual void FinishElevator(Stacker& stacker) = 0;
    virtual void StartHandAnim(Stacker& stacker) = 0;
    virtual void FinishGame(Stacker& stacker) = 0;
    virtual void FinishGameBool(Stacker& stacker) = 0;
    virtual void DeleteFinishBonusBoard(Stacker& stacker) = 0;
    virtual void DeleteObjectAfterFinish(Stacker& stacker) = 0;

    // The stack hops onto the trays.
    virtual platform::TimedSequence ObjectOnPodnos(Stacker& stacker) = 0;
};

} // namespace game
