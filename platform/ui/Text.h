#pragma once
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <string>

namespace platform {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// A text label drawn in its object's RectTransform (without one it is neither drawn nor hit). Labels
// let the pointer through unless raycastTarget is set, so a label over a button never takes its press.
class Text final : public Component {
public:
    std::string text;
    float fontSize = 36.0f; // canvas units
    Vec4 color{1.0f};       // RGBA
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool raycastTarget = false;
    // A label that would not fit its rectangle (a word wider than it, more lines than it is tall)
    // is drawn smaller until it does, instead of running over its neighbours.
    bool shrinkToFit = false;
};

} // namespace platform
