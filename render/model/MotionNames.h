#pragma once
// The procedural motions an Animator's `motion` names. Each plays about the animator's object while
// the animator is enabled, at its speed; a motion moves the animator's whole subtree.
#include <string_view>

namespace render::motion {

constexpr std::string_view SPIN = "spin";   // turns about local y, half a turn a second
constexpr std::string_view BOB = "bob";     // floats up and down by 0.15
constexpr std::string_view WAVE = "wave";   // rocks about local z by 20 degrees (a waving hand)
constexpr std::string_view SWING = "swing"; // swings about local z by 60 degrees (a hammer)
constexpr std::string_view PULSE = "pulse"; // breathes in scale by 8 %

} // namespace render::motion
