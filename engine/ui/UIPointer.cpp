/*
 * Collects pointer events as they arrive and turns them into flags that hold for one frame. Press
 * and Release set pending flags, and SampleFrame publishes and clears them, all in static state.
 */
#include "engine/ui/UIPointer.h"

#include "engine/render/Screen.h"

namespace engine {

void UIPointer::Move(const Vector2& screenPosition) { position_ = screenPosition; }

void UIPointer::Press(const Vector2& screenPosition) {
    position_ = screenPosition;
    // A repeated press while down only moves the pointer.
    if (down_) return;
    down_ = true;
    pendingPress_ = true;
    pendingPressPosition_ = screenPosition;
}

void UIPointer::Release(const Vector2& screenPosition) {
    position_ = screenPosition;
    if (!down_) return;
    down_ = false;
    pendingRelease_ = true;
}

void UIPointer::Reset() {
    position_ = pressPosition_ = pendingPressPosition_ = Vector2::zero;
    down_ = held_ = pendingPress_ = pendingRelease_ = pressedThisFrame_ = releasedThisFrame_ = false;
}

void UIPointer::SampleFrame() {
    pressedThisFrame_ = pendingPress_;
    releasedThisFrame_ = pendingRelease_;
    if (pendingPress_) pressPosition_ = pendingPressPosition_;
    pendingPress_ = pendingRelease_ = false;
    // A press and release between two samples leave both frame flags set but held_ false.
    held_ = down_;
}

// On a screen 1080 high, y 1000 becomes 80.
Vector2 UIPointer::guiPosition() { return {position_.x, static_cast<float>(Screen::height()) - position_.y}; }

Vector2 UIPointer::guiPressPosition() {
    return {pressPosition_.x, static_cast<float>(Screen::height()) - pressPosition_.y};
}

}  // namespace engine
