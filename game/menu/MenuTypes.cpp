/*
 * Registers Menu under its own name in the engine's shared type registry.
 */
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/menu/Menu.h"

namespace game {

void RegisterMenuTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<Menu>("Menu");
}

}  // namespace game
