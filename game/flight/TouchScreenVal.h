#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace game {

// A screen rectangle that reads the touches inside it: presses, drags and the last position as a
// fraction. Touch positions are pixels from the bottom left.
class TouchScreenVal {
public:
    TouchScreenVal() = default;
    explicit TouchScreenVal(engine::Rect area);

    bool OnTouchPress();
    engine::Vector2 OnDragDirection(bool smooth);

    engine::Rect AreaTouch;
    engine::Vector2 controllerPositionTemp = engine::Vector2::zero;
    engine::Vector2 controllerPositionNext = engine::Vector2::zero;
    engine::Vector2 slideVal = engine::Vector2::zero;
};

}  // namespace game
