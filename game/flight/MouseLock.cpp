/*
 * Stores the requested lock, then sets the cursor's visibility and derives its lock state from
 * that visibility.
 */
#include "game/flight/MouseLock.h"

#include "engine/input/Cursor.h"

namespace game {

void MouseLock::MouseLocked(bool locked) {
    mouseLocked = locked;
    engine::Cursor::SetVisible(!locked);
    engine::Cursor::SetLockState(engine::Cursor::visible() ? engine::CursorLockMode::None : engine::CursorLockMode::Locked);
}

}  // namespace game
