#pragma once

#include <initializer_list>
#include <span>

#include "engine/input/GamepadAxis.h"
#include "engine/input/InputSource.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// Input set by tests and bots, frame by frame, through the same calls the live source makes, so the
// game sees touches, keys and tilt exactly as it would from devices. Calls apply to the running
// InputSystem when its source is scripted; otherwise they are a log line and nothing.
class ScriptedInput final : public InputSource {
public:
    struct Finger {
        int fingerId;
        Vector2 position;  // screen pixels, origin bottom left
    };

    void Collect(RawInput& raw) override;

    // Touches: the fingers held from now on. New ids touch down, missing ones lift, the rest move
    // (the mouse's finger while its button is held, and the desktop's, are left alone). Ids from
    // DesktopControls::kFireFinger up are the desktop's virtual fingers: scripts use lower ones.
    static void SetTouches(std::initializer_list<Finger> fingers);
    static void SetTouches(std::span<const Finger> fingers);
    // Keys, mouse and gamepad buttons
    static void PressKey(KeyCode key);
    static void ReleaseKey(KeyCode key);
    // The mouse: the left button (0) is a touch, as on a desktop
    static void MoveMouse(const Vector2& position);
    static void PressMouse(int button, const Vector2& position);
    static void ReleaseMouse(int button, const Vector2& position);
    // The sensor (in g) and the sticks
    static void SetAcceleration(const Vector3& gravity);
    static void ClearAcceleration();  // as with no sensor: the desktop controls tilt
    static void SetAxis(GamepadAxis axis, float value);

private:
    static RawInput* Target(const char* call);
};

}  // namespace engine
