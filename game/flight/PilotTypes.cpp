/*
 * Enters the flight model, its controllers and the spawner in the shared type registry, each under
 * a string equal to its class name, by which the type is then known there.
 */
#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/flight/AIController.h"
#include "game/flight/AILook.h"
#include "game/flight/EnemySpawner.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/PlayerController.h"

namespace game {

void RegisterPilotTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<FlightSystem>("FlightSystem");
    r.Register<PlayerController>("PlayerController");
    r.Register<AIController>("AIController");
    r.Register<AILook>("AILook");
    r.Register<EnemySpawner>("EnemySpawner");
}

}  // namespace game
