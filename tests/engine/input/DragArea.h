#pragma once

#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "engine/render/Screen.h"

namespace input_tests {

// The game's touch-area rule, as its controls apply it each frame: the drag of the touches inside
// a screen rectangle (origin bottom left, edges inclusive) in drag coordinates (y down), with the
// anchor following the finger half way each frame. The tests judge the desktop's virtual fingers
// by what this rule makes of them.
class DragArea {
public:
    explicit DragArea(engine::Rect area) : area_(area) {}

    engine::Vector2 Drag() {
        engine::Vector2 result;
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
            const engine::Touch t = engine::Input::GetTouch(i);
            const engine::Vector2 p = t.position;
            if (p.x < area_.x || p.x > area_.x + area_.width || p.y < area_.y || p.y > area_.y + area_.height) continue;
            slide_ =
                engine::Vector2((p.x - area_.x) / (area_.x + area_.width), (p.y - area_.y) / (area_.y + area_.height));
            const engine::Vector2 q(p.x, static_cast<float>(engine::Screen::height()) - p.y);
            if (t.phase == engine::TouchPhase::Began) {
                anchor_ = next_ = q;
            } else {
                next_ = q;
                result = next_ - anchor_;
                anchor_ = engine::Vector2::LerpUnclamped(anchor_, next_, 0.5f);
            }
        }
        return engine::Vector2::ClampMagnitude(result, 1);
    }
    const engine::Vector2& slide() const { return slide_; }

private:
    engine::Rect area_;
    engine::Vector2 anchor_, next_, slide_;
};

}  // namespace input_tests
