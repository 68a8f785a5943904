// Declarations only: this file is replaced by the implementation.
#include "game/flight/MouseLock.h"

#include "engine/core/Describe.h"

namespace game {

void MouseLock::MouseLocked(bool) {}

}  // namespace game
