#include "game/GameTypes.h"

namespace game {

void RegisterGameTypes() {
    // The game's components register here as they arrive; the engine's own are registered by the app.
}

}  // namespace game
