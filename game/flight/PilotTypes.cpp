#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/PlayerController.h"

namespace game {

void RegisterPilotTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<FlightSystem>("FlightSystem");
    r.Register<PlayerController>("PlayerController");
}

}  // namespace game
