/*
 * Holds each tag's spelling in one place, for tables such as the gate looks to share. The
 * constants are plain character pointers, so == between two of them compares addresses; one side
 * must be a string_view or string to compare the text. Spelling counts in full: "Cake" and "Cake2"
 * are different tags, and X2 is "x2" in lower case.
 */
#pragma once
// The exact, case-sensitive tags the game compares.
namespace game::tags {
inline constexpr const char* GRAPHICS = "Graphics";
inline constexpr const char* FINISH = "Finish";
inline constexpr const char* FINAL_BONUS2 = "FinalBonus2";
inline constexpr const char* FINAL_BONUS3 = "FinalBonus3";
inline constexpr const char* FLOUR = "Flour";
inline constexpr const char* DOUGH = "Dough";
inline constexpr const char* CAKE = "Cake";
inline constexpr const char* CAKE2 = "Cake2";
inline constexpr const char* KING_CAKE = "KingCake";
inline constexpr const char* CREAM = "Cream";
inline constexpr const char* CREAM2 = "Cream2";
inline constexpr const char* CHERRY = "Cherry";
inline constexpr const char* CHOCOLATE = "Chocolate";
inline constexpr const char* HAND_FREE2 = "HandFree2";
inline constexpr const char* DYNAMIC_OBSTACLE = "DynamicObstacle";
inline constexpr const char* STATIC_OBSTACLE = "StaticObstacle";
inline constexpr const char* SELL = "Sell";
inline constexpr const char* X2 = "x2";
inline constexpr const char* X3 = "x3";
inline constexpr const char* X5 = "x5";
} // namespace game::tags
