#include "engine/input/Cursor.h"

#include <SDL.h>

namespace engine {

void Cursor::Reset() {
    visible_ = true;
    lockState_ = CursorLockMode::None;
}

void Cursor::Apply() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    if (visible_ != appliedVisible_) {
        SDL_ShowCursor(visible_ ? SDL_ENABLE : SDL_DISABLE);
        appliedVisible_ = visible_;
    }
    if (lockState_ != appliedLock_) {
        // The window the player is at; none yet (still opening): try again next frame.
        SDL_Window* window = SDL_GetKeyboardFocus() ? SDL_GetKeyboardFocus() : SDL_GetMouseFocus();
        if (!window) return;
        SDL_SetWindowGrab(window, lockState_ == CursorLockMode::None ? SDL_FALSE : SDL_TRUE);
        appliedLock_ = lockState_;
    }
}

}  // namespace engine
