#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/sequence/TimedSequence.h"

namespace platform {
class GameObject;
}

namespace game {

// The claim button's way on: while the coins of the payout fly, it takes the finish down and puts
// the game back into its start state on the level that is already built.
class NextLevelButton final : public platform::Component {
public:
    static constexpr double COINS_WAIT = 1.5;
    static constexpr double HAND_OFF_WAIT = 0.2;
    static constexpr double START_WAIT = 1.0;

    platform::Ref<platform::GameObject> gameManager;
    platform::Ref<platform::GameObject> winScreen;
    platform::Ref<platform::GameObject> finishBoxCol;
    platform::Ref<platform::GameObject> finalBonus3Col;
    platform::Ref<platform::GameObject> money;
    platform::Ref<platform::GameObject> player;
    platform::Ref<platform::GameObject> getBtn;

    // Starts GoToNextLevelAfterMoneys and returns at once.
    void NextLvl();
    platform::TimedSequence GoToNextLevelAfterMoneys();
};

} // namespace game
