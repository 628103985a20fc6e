/*
 * Defines the game's states with explicit 32-bit values, and their name lookup.
 */
#pragma once
#include <cstdint>

namespace game {

enum class GameStatus : int32_t { start = 0, failed = 1, win = 2, playing = 3, finish = 4 };

const char* GameStatusName(GameStatus status);

} // namespace game
