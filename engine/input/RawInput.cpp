/*
 * Keeps what is held between frames while reports arrive in order. A down call marks what is new
 * since the last frame, and the matching up call checks that mark: a fresh press stays held with
 * its release noted, an older one is released at once. The left mouse button goes through both the
 * key and the finger calls, so the two stay in step. EndFrame applies the noted releases and
 * clears the marks, so it must run after the frame has read the state.
 */
#include "engine/input/RawInput.h"

#include <algorithm>

namespace engine {
namespace {

constexpr int kFirstGamepadKey = static_cast<int>(KeyCode::GamepadA);

KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

}  // namespace

RawInput::RawInput() { fingers_.reserve(16); }

RawInput::Finger* RawInput::Find(int id) {
    for (Finger& f : fingers_) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

const RawInput::Finger* RawInput::FindFinger(int id) const {
    for (const Finger& f : fingers_) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

bool RawInput::FingerHeld(int id) const {
    const Finger* f = FindFinger(id);
    return f && f->down;
}

void RawInput::FingerDown(int id, const Vector2& position) {
    if (Finger* f = Find(id)) {
        f->position = position;
        // A second press before the frame cancels the noted lift, so down, up, down reads as one
        // hold.
        f->releaseAfterFrame = false;
        if (!f->down) f->pressedSinceFrame = true;
        f->down = true;
        return;
    }
    fingers_.push_back(Finger{id, position});
}

void RawInput::FingerMove(int id, const Vector2& position) {
    if (Finger* f = Find(id); f && f->down) f->position = position;
}

void RawInput::FingerUp(int id, const Vector2& position) {
    Finger* f = Find(id);
    if (!f || !f->down) return;
    f->position = position;
    if (f->pressedSinceFrame) {
        f->releaseAfterFrame = true;
    } else {
        f->down = false;
    }
}

void RawInput::KeyDown(KeyCode key) {
    const auto k = static_cast<std::size_t>(key);
    if (key == KeyCode::None || k >= kKeyCodeCount) return;
    keysReleaseAfterFrame_.reset(k);
    // A repeated report for a held key leaves no mark, so its release is not put off by a frame.
    if (!keys_.test(k)) keysPressedSinceFrame_.set(k);
    keys_.set(k);
}

void RawInput::KeyUp(KeyCode key) {
    const auto k = static_cast<std::size_t>(key);
    if (key == KeyCode::None || k >= kKeyCodeCount || !keys_.test(k)) return;
    if (keysPressedSinceFrame_.test(k)) {
        keysReleaseAfterFrame_.set(k);
    } else {
        keys_.reset(k);
    }
}

void RawInput::ReleaseKeys() {
    for (std::size_t k = 0; k < kKeyCodeCount; ++k) {
        if (keys_.test(k)) KeyUp(static_cast<KeyCode>(k));
    }
}

void RawInput::MouseMove(const Vector2& position) {
    mousePosition_ = position;
    // Ignored unless the finger is held, so hovering changes just the mouse position.
    FingerMove(kMouseFinger, position);
}

void RawInput::MouseDown(int button, const Vector2& position) {
    if (button < 0 || button > 2) return;
    mousePosition_ = position;
    KeyDown(MouseKey(button));
    if (button == 0) FingerDown(kMouseFinger, position);
}

void RawInput::MouseUp(int button, const Vector2& position) {
    if (button < 0 || button > 2) return;
    mousePosition_ = position;
    KeyUp(MouseKey(button));
    if (button == 0) FingerUp(kMouseFinger, position);
}

void RawInput::SetAcceleration(const Vector3& gravity) { acceleration_ = gravity; }

void RawInput::ClearAcceleration() { acceleration_.reset(); }

void RawInput::SetAxis(GamepadAxis axis, float value) {
    if (axis == GamepadAxis::Count) return;
    axes_[static_cast<int>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

void RawInput::ReleaseGamepad() {
    // Counts on the gamepad codes being the last in KeyCode: everything from GamepadA up is
    // released.
    for (int k = kFirstGamepadKey; k < static_cast<int>(kKeyCodeCount); ++k) KeyUp(static_cast<KeyCode>(k));
    std::fill(std::begin(axes_), std::end(axes_), 0.0f);
}

void RawInput::EndFrame() {
    // Erase first, then lift: a tap is held in frame 1, turns to lifted here and stays listed for
    // frame 2, whose EndFrame erases it. The other way round it would vanish without a frame
    // seeing the lift.
    std::erase_if(fingers_, [](const Finger& f) { return !f.down; });
    for (Finger& f : fingers_) {
        f.pressedSinceFrame = false;
        if (f.releaseAfterFrame) {
            f.releaseAfterFrame = false;
            f.down = false;
        }
    }
    keys_ &= ~keysReleaseAfterFrame_;
    keysReleaseAfterFrame_.reset();
    keysPressedSinceFrame_.reset();
}

}  // namespace engine
