#pragma once

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger in this frame. Positions are screen pixels, origin bottom left.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame; zero when it began
    float deltaTime = 0;    // unscaled seconds since the previous frame; zero when it began
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;  // taps in quick succession at about the same place, this one included
    // Began on an interface element (a button, a canvas graphic that takes the pointer): the
    // interface's while it lasts, so the game's touch areas leave it alone. Never a virtual finger.
    bool onInterface = false;

    bool operator==(const Touch&) const = default;
};

}  // namespace engine
