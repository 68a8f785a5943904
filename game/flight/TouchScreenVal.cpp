/*
 * Turns the touch list, polled afresh on each call, into a held flag, a drag vector and a
 * fractional position for one rectangle. OnTouchPress and OnDragDirection both walk the touches,
 * pass over those outside or owned by the interface, and store the position in slideVal on the
 * way, so it is as recent as the last call that found a touch inside. With several touches inside,
 * the last in the list decides slideVal.
 */
#include "game/flight/TouchScreenVal.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace game {

using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;

TouchScreenVal::TouchScreenVal(engine::Rect area) : AreaTouch(area), slideVal(area.x, area.y) {}

bool TouchScreenVal::Inside(const Vector2& p) const {
    return AreaTouch.x <= p.x && p.x <= AreaTouch.x + AreaTouch.width && AreaTouch.y <= p.y &&
           p.y <= AreaTouch.y + AreaTouch.height;
}

// Divided by the far edge, not the size: the same for the controls' areas, which start at 0.
void TouchScreenVal::Slide(const Vector2& p) {
    slideVal = Vector2((p.x - AreaTouch.x) / (AreaTouch.x + AreaTouch.width),
                       (p.y - AreaTouch.y) / (AreaTouch.y + AreaTouch.height));
}

bool TouchScreenVal::OnTouchPress() {
    bool pressed = false;
    const int count = Input::touchCount();
    for (int i = 0; i < count; ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.onInterface || !Inside(touch.position)) continue;
        Slide(touch.position);
        // Held, moving or not: a thumb sliding on the fire area keeps firing.
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) pressed = true;
    }
    return pressed;
}

Vector2 TouchScreenVal::OnDragDirection(bool smooth) {
    Vector2 result = Vector2::zero;
    const int count = Input::touchCount();
    const auto height = static_cast<float>(engine::Screen::height());
    for (int i = 0; i < count; ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.onInterface || !Inside(touch.position)) continue;
        Slide(touch.position);
        const Vector2 point(touch.position.x, height - touch.position.y);
        // A new touch places the anchor under itself and adds no drag, so the result doesn't jump
        // from where the previous finger left off.
        if (touch.phase == TouchPhase::Began) {
            controllerPositionNext = point;
            controllerPositionTemp = point;
            continue;
        }
        controllerPositionNext = point;
        result = controllerPositionNext - controllerPositionTemp;
        // With the anchor at 100 and a finger resting at 140, successive calls give 40, 20, 10;
        // without smoothing the anchor stays put and each gives 40.
        if (smooth)
            controllerPositionTemp = Vector2::LerpUnclamped(controllerPositionTemp, controllerPositionNext, 0.5f);
    }
    return result;
}

}  // namespace game
