#pragma once

namespace engine {

enum class CursorLockMode { None, Confined, Locked };

// The system's mouse pointer over the window. Confined and Locked both keep it inside the window
// (Locked is how the game says "in flight"); neither freezes it, since on a desktop the mouse is a
// finger the player steers and fires with. Visibility is separate. Applied to SDL's window by the
// live input source each frame after a change; a headless run only keeps the settings.
class Cursor {
public:
    Cursor() = delete;

    static bool visible() { return visible_; }
    static void SetVisible(bool visible) { visible_ = visible; }
    static CursorLockMode lockState() { return lockState_; }
    static void SetLockState(CursorLockMode mode) { lockState_ = mode; }

    static void Reset();  // visible and free: each run starts so
    static void Apply();  // the live source's, when SDL's video is up

private:
    static inline bool visible_ = true;
    static inline CursorLockMode lockState_ = CursorLockMode::None;
    static inline bool appliedVisible_ = true;
    static inline CursorLockMode appliedLock_ = CursorLockMode::None;
};

}  // namespace engine
