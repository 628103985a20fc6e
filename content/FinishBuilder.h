#pragma once
// The finish area, at the same world place for every level: the floor from the end of the level to
// the elevator, the finish line, the stop trigger, the two bonus triggers, the elevator with its
// bonus boards and their texts, the money display that rises with the player past the multiplier
// zones (it carries the lift the player stands on and the finish hand), and the trays.
#include "content/SceneParts.h"
#include "game/Places.h"
#include "platform/core/Math.h"

namespace content {

inline constexpr float FINISH_LINE_Z = 150.0f;
// The run must halt before the finish camera arrives (1.9 s after the line) and shows the sell
// button: at the run's speed of 5 the body reaches this trigger 1.4 s after the line.
inline constexpr float STOP_Z = 157.0f;
inline constexpr float FINAL_BONUS2_Z = 170.0f;
inline constexpr platform::Vec3 ELEVATOR_SPOT = game::places::ELEVATOR_SPOT;
inline constexpr float FINISH_FLOOR_END_Z = 194.0f;
// Board i stands at height BOARD_BASE + BOARD_STEP * i: the body (feet to head) resting at height k
// (1 to 40) is inside board (k - 1) / 4 alone.
inline constexpr int BOARD_COUNT = 10;
inline constexpr float BOARD_BASE = 3.4f;
inline constexpr float BOARD_STEP = 4.0f;
// The money display's rail: the display's start place (game::places::MONEY_START) is measured from here.
// It stands right of the player's way up and in front of the tower, where the rising camera sees it.
inline const platform::Vec3 MONEY_RAIL{1.55f, 0.0f, 187.2f};

void BuildFinishArea(SceneParts& parts);

} // namespace content
