#pragma once

namespace game {

class GameManager;

// Which of the stack owner's finish sequences a press of the sell button starts: one per open café
// (both when both are open), or the run without a café when neither is. A café counts as open by
// its object's own active flag, whatever its parents show.
struct SellSequences {
    bool checkActiveZone1 = false;
    bool checkActiveZone2 = false;
    bool nonActiveZone = false;

    static SellSequences For(const GameManager& gameManager);
};

} // namespace game
