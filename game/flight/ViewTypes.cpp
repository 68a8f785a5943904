#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/flight/FlightView.h"
#include "game/flight/Indicator.h"
#include "game/combat/PlayerManager.h"

namespace game {

void RegisterViewTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<FlightView>("FlightView");
    r.Register<Indicator>("Indicator");
    r.Register<PlayerManager>("PlayerManager");
}

}  // namespace game
