#pragma once
#include "game/stack/IFinishRun.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace game {

// The finish of a run: from the finish line to the finish view and the sell button, the sale with
// its café deliveries, the run to the elevator and onto it, the trays, the rise past the bonus
// boards, the win and the level change, and the clean-up for the next run.
class FinishRun final : public platform::Component, public IFinishRun {
public:
    // How far the finish of this run has come. It moves one way, each step once: the finish line
    // opens it, a sell sequence claims the run to the elevator, the elevator rides. With both
    // cafés open one press starts two sell sequences, and every ride schedules a level change; this
    // one guard keeps the run, the ride and what they schedule to one per finish.
    enum class Stage { Open, Running, Riding };

    void OnFinishLine(Stacker& stacker, platform::GameObject& finish) override;
    void OnFinalBonus2(Stacker& stacker, platform::GameObject& trigger) override;
    void OnFinalBonus3(Stacker& stacker, platform::GameObject& trigger) override;
    bool IsBonusBoard(const platform::GameObject& object) const override;
    void OnBonusBoard(Stacker& stacker, platform::GameObject& board) override;

    platform::TimedSequence SellSequence(Stacker& stacker, int cafe) override;

    void ValueElevatorCounter(Stacker& stacker) override;
    void BeforePushSellButton(Stacker& stacker) override;
    void FinishElevator(Stacker& stacker) override;
    void StartHandAnim(Stacker& stacker) override;
    void FinishGame(Stacker& stacker) override;
    void FinishGameBool(Stacker& stacker) override;
    void DeleteFinishBonusBoard(Stacker& stacker) override;
    void DeleteObjectAfterFinish(Stacker& stacker) override;

    platform::TimedSequence ObjectOnPodnos(Stacker& stacker) override;

private:
    // The guard: moves the finish on to the stage; false when it is there or past it already.
    bool Claim(Stage stage);
    static platform::TimedSequence SellBody(platform::Ref<Stacker> stacker, platform::Ref<FinishRun> run,
                                            int cafe);

    Stage _stage = Stage::Open;
};

} // namespace game
