#pragma once

namespace game {

// The cursor lock switch: locked means hidden and held by the window.
class MouseLock {
public:
    static bool MouseLocked() { return mouseLocked; }
    static void MouseLocked(bool locked);

private:
    static inline bool mouseLocked = false;
};

}  // namespace game
