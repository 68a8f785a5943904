#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/menu/LevelList.h"

namespace game {

void RegisterMenuTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<LevelList>("LevelList");
}

}  // namespace game
