#pragma once

#include <bitset>
#include <optional>
#include <vector>

#include "engine/input/GamepadAxis.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Input as the sources report it between two frames: fingers, keys and buttons held, the mouse,
// the sensor and the sticks. Live and scripted sources feed the same calls, so the frame built from
// it is the same whichever fed it. Something pressed and released before a frame saw it stays held
// for that one frame, so no tap or key press is lost between frames.
class RawInput {
public:
    struct Finger {
        int id = 0;
        Vector2 position;  // screen pixels, origin bottom left
        bool down = true;
        bool pressedSinceFrame = true;
        bool releaseAfterFrame = false;  // lifted before a frame saw it
    };

    static constexpr int kMouseFinger = 0;  // the left mouse button is this finger

    RawInput();

    // Fingers
    void FingerDown(int id, const Vector2& position);
    void FingerMove(int id, const Vector2& position);
    void FingerUp(int id, const Vector2& position);

    // Keys, mouse buttons and gamepad buttons
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void ReleaseKeys();  // the window lost the keyboard: nothing stays held

    // The mouse (buttons 0 left, 1 right, 2 middle)
    void MouseMove(const Vector2& position);
    void MouseDown(int button, const Vector2& position);
    void MouseUp(int button, const Vector2& position);

    // Sensor and gamepad
    void SetAcceleration(const Vector3& gravity);  // in g, as the game reads it
    void ClearAcceleration();                      // no sensor: the desktop emulates the tilt
    void SetAxis(GamepadAxis axis, float value);
    void ReleaseGamepad();  // buttons up, sticks and triggers centred

    // The frame has read everything: releases that waited for it apply now.
    void EndFrame();

    // State
    const std::vector<Finger>& fingers() const { return fingers_; }
    const Finger* FindFinger(int id) const;  // reported this frame, held or just lifted
    bool FingerHeld(int id) const;
    bool Key(KeyCode key) const { return keys_.test(static_cast<std::size_t>(key)); }
    const std::bitset<kKeyCodeCount>& keys() const { return keys_; }
    const Vector2& mousePosition() const { return mousePosition_; }
    const std::optional<Vector3>& acceleration() const { return acceleration_; }
    float axis(GamepadAxis axis) const { return axes_[static_cast<int>(axis)]; }

private:
    Finger* Find(int id);

    std::vector<Finger> fingers_;
    std::bitset<kKeyCodeCount> keys_;
    std::bitset<kKeyCodeCount> keysPressedSinceFrame_;
    std::bitset<kKeyCodeCount> keysReleaseAfterFrame_;
    Vector2 mousePosition_;
    std::optional<Vector3> acceleration_;
    float axes_[static_cast<int>(GamepadAxis::Count)] = {};
};

}  // namespace engine
