/*
 * Registers the combat types with the type registry, each under a string equal to its class name.
 * The registry is reached through one shared instance, so a single call covers them all.
 */
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/combat/BattleCenter.h"
#include "game/combat/BunkerCount.h"
#include "game/combat/DamageManager.h"
#include "game/combat/DamagePackage.h"
#include "game/combat/EnemyDead.h"
#include "game/combat/FlightOnDead.h"
#include "game/combat/FlightOnHit.h"
#include "game/combat/GameManager.h"
#include "game/combat/Plane_AI.h"
#include "game/combat/Plane_Player.h"
#include "game/combat/PlayerDead.h"
#include "game/combat/Spawner.h"

namespace game {

void RegisterCombatTypes() {
    auto& r = engine::TypeRegistry::Instance();
    // A plain struct rather than a behaviour, registered beside the components that pass it
    // around.
    r.Register<DamagePackage>("DamagePackage");
    r.Register<DamageManager>("DamageManager");
    r.Register<FlightOnHit>("FlightOnHit");
    r.Register<FlightOnDead>("FlightOnDead");
    // Derives from FlightOnDead but has its own Describe, with ScoreAdd added, and so its own
    // entry.
    r.Register<EnemyDead>("EnemyDead");
    r.Register<PlayerDead>("PlayerDead");
    r.Register<Spawner>("Spawner");
    r.Register<GameManager>("GameManager");
    r.Register<BattleCenter>("BattleCenter");
    r.Register<BunkerCount>("BunkerCount");
    r.Register<Plane_AI>("Plane_AI");
    r.Register<Plane_Player>("Plane_Player");
}

}  // namespace game
