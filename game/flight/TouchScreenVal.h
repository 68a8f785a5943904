#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace game {

// A screen rectangle that reads the touches inside it: presses, drags and the last position as a
// fraction. Touch positions are pixels from the bottom left; every edge of the area counts as inside.
// A touch that began on an interface element is the interface's and is left alone while it lasts.
class TouchScreenVal {
public:
    TouchScreenVal() = default;
    explicit TouchScreenVal(engine::Rect area);

    // True while a touch inside is held: begun, resting or moving.
    bool OnTouchPress();
    // The drag of the last touch inside since its anchor, y growing downward. With smooth, the
    // anchor follows the finger half way each frame, so a finger at rest lets the drag halve.
    engine::Vector2 OnDragDirection(bool smooth);

    engine::Rect AreaTouch;
    engine::Vector2 controllerPositionTemp = engine::Vector2::zero;  // the drag anchor
    engine::Vector2 controllerPositionNext = engine::Vector2::zero;  // the latest drag point
    engine::Vector2 slideVal = engine::Vector2::zero;  // the last touch inside, as a fraction of the far edge

private:
    bool Inside(const engine::Vector2& p) const;
    void Slide(const engine::Vector2& p);
};

}  // namespace game
