#pragma once
// Where the scene's pieces stand: the places the game moves things to and the scene builders put
// things at. World units and degrees; +z is the way of the run.
#include "platform/core/Math.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace game::places {

// ---------------------------------------------------------------- the start of a level

// Where the player starts on each level, and the fog material of that level.
struct StartPlace {
    float z;
    size_t fog;
};
inline constexpr StartPlace START_PLACES[] = {{85.6f, 0},   {81.1f, 1},   {64.3f, 2},  {40.0f, 3},
                                              {-9.17f, 4},  {-15.26f, 5}, {-45.0f, 6}, {-36.0f, 7},
                                              {-32.05f, 8}, {-11.01f, 9}};
inline constexpr int START_PLACE_COUNT = static_cast<int>(std::size(START_PLACES));

// The run's camera looks down at this pitch.
inline constexpr float RUN_CAMERA_PITCH = 31.0f;

// ---------------------------------------------------------------- the finish

// The finish view the camera flies to from the finish line.
inline constexpr platform::Vec3 FINISH_VIEW_POSITION{0.1131f, 18.0f, 150.1f};
inline constexpr platform::Vec3 FINISH_VIEW_EULER{56.352f, 0.0f, 0.0f};
// The view the camera glides to while the player runs to the elevator.
inline constexpr platform::Vec3 ELEVATOR_RUN_VIEW_POSITION{0.15f, 4.35f, 177.7323f};
inline constexpr platform::Vec3 ELEVATOR_RUN_VIEW_EULER{30.0f, 0.0f, 0.0f};

// Where the player lands on the elevator, and the highest the elevator rises from there.
inline constexpr platform::Vec3 ELEVATOR_SPOT{0.0f, 0.121f, 182.531f};
inline constexpr int32_t ELEVATOR_MAX_HEIGHT = 40;

// A bonus board's scale at rest (it widens while it pulses), and its text's (it grows as it shows).
inline constexpr platform::Vec3 BOARD_REST_SCALE{1.0f, 1.0f, 0.5f};
inline constexpr platform::Vec3 BOARD_TEXT_REST_SCALE{0.046f, 0.101f, 0.046f};

// The money display that rises with the player: its start, local to its rail.
inline constexpr platform::Vec3 MONEY_START{0.0f, 0.243f, -3.0f};

// The trays on the floor around the elevator, and the height above its tray's spot where an item
// lands.
inline constexpr platform::Vec3 TRAY_SPOTS[] = {{-2.284f, 0.0f, 182.12f}, {2.03f, 0.0f, 182.89f},
                                                {-2.92f, 0.0f, 179.35f},  {2.8f, 0.0f, 180.13f},
                                                {-2.92f, 0.0f, 180.4f},   {2.8f, 0.0f, 181.91f}};
inline constexpr float TRAY_LANDING_HEIGHT = 0.012f;
// The tray that the item at each index of the stack lands on; items beyond the table land by it
// again, in the same order.
inline constexpr size_t TRAY_OF_ITEM[] = {0, 1, 2, 3, 4, 5, 5, 5, 1, 1, 4, 1, 5, 4, 1, 5, 4, 1, 5, 4};

// ---------------------------------------------------------------- the cafés

// Where the counter of café 1 and of café 2 receives its cakes: three spots each.
inline constexpr platform::Vec3 CAFE_COUNTER_SPOTS[2][3] = {
    {{3.811f, 0.971f, 155.45f}, {2.533f, 0.997f, 156.648f}, {2.07f, 1.08f, 158.769f}},
    {{2.36f, 1.205f, 163.201f}, {3.61f, 1.17f, 162.121f}, {3.71f, 1.172f, 164.775f}},
};

} // namespace game::places
