/*
 * Gives each state a fixed lowercase name; a value outside the enumerators, such as a cast 5,
 * leaves the switch and yields "unknown".
 */
#include "game/flow/GameStatus.h"

namespace game {

const char* GameStatusName(GameStatus status) {
    switch (status) {
    case GameStatus::start:
        return "start";
    case GameStatus::failed:
        return "failed";
    case GameStatus::win:
        return "win";
    case GameStatus::playing:
        return "playing";
    case GameStatus::finish:
        return "finish";
    }
    return "unknown";
}

} // namespace game
