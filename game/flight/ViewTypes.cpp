/*
 * Adds six types of the flight view and its interface to the shared type registry. The string is
 * the key and is independent of the C++ name, so renaming a class doesn't change it.
 */
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/combat/GameUI.h"
#include "game/combat/PlayerManager.h"
#include "game/flight/FlightView.h"
#include "game/flight/Indicator.h"
#include "game/flight/ModernIndicator.h"
#include "game/flight/RadarSystem.h"

namespace game {

void RegisterViewTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<FlightView>("FlightView");
    r.Register<Indicator>("Indicator");
    r.Register<ModernIndicator>("ModernIndicator");
    r.Register<RadarSystem>("RadarSystem");
    r.Register<GameUI>("GameUI");
    r.Register<PlayerManager>("PlayerManager");
}

}  // namespace game
