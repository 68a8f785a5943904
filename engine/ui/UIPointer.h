#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// The one pointer the interface follows: a mouse, the first touch, or a test's script. The input
// layer (or a test) calls Move, Press and Release whenever they happen; the interface samples them
// once per frame when the GUI phase begins, so a press and a release between two frames still make
// a click. Positions are screen pixels, origin bottom left.
class UIPointer {
public:
    // Feeding
    static void Move(const Vector2& screenPosition);
    static void Press(const Vector2& screenPosition);
    static void Release(const Vector2& screenPosition);
    static void Reset();  // up, at the origin, nothing pending

    // This frame, as sampled
    static const Vector2& position() { return position_; }
    static bool held() { return held_; }
    static bool pressedThisFrame() { return pressedThisFrame_; }
    static bool releasedThisFrame() { return releasedThisFrame_; }
    static const Vector2& pressPosition() { return pressPosition_; }  // where the last press began
    // The same in GUI pixels (origin top left, y down) for the current Screen.
    static Vector2 guiPosition();
    static Vector2 guiPressPosition();

    static void SampleFrame();  // the interface system's, at the start of the GUI phase

private:
    static inline Vector2 position_;
    static inline Vector2 pressPosition_;
    static inline Vector2 pendingPressPosition_;
    static inline bool down_ = false;  // as fed
    static inline bool held_ = false;
    static inline bool pendingPress_ = false;
    static inline bool pendingRelease_ = false;
    static inline bool pressedThisFrame_ = false;
    static inline bool releasedThisFrame_ = false;
};

}  // namespace engine
