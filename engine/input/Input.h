#pragma once

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The game's view of this frame's input, fixed when the frame begins. Outside a run everything
// reads as nothing held and a level phone.
class Input {
public:
    Input() = delete;

    // Touches: touchscreen fingers, the mouse's left button (finger 0) and the desktop's virtual
    // fingers, in order of finger id. A finger lifted this frame is still listed, Ended.
    static int touchCount();
    static Touch GetTouch(int index);  // index in 0..touchCount()-1

    // Keys, mouse buttons (KeyCode::Mouse0..2) and gamepad buttons
    static bool GetKey(KeyCode key);      // held
    static bool GetKeyDown(KeyCode key);  // went down this frame
    static bool GetKeyUp(KeyCode key);    // went up this frame
    static bool anyKey();

    // The mouse: screen pixels, origin bottom left; buttons 0 left, 1 right, 2 middle
    static Vector2 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // The device: gravity's direction in g (x right, y up the screen, z out of it); a sensor's where
    // there is one, else the desktop's emulated tilt
    static Vector3 acceleration();
    static bool gyroEnabled();
    static void SetGyroEnabled(bool enabled);
};

}  // namespace engine
