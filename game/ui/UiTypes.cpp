/*
 * Enters the sound, typing, backdrop, hit-filter and click types in the type registry.
 * RegisterUiTypes and RegisterUITypes differ only in letter case but are separate functions with
 * separate lists.
 */
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/ui/ClickSounds.h"
#include "game/ui/IgnoreUiRaycastWhenInactive.h"
#include "game/ui/SoundManager.h"
#include "game/ui/TypeWriter.h"
#include "game/ui/bgParalax.h"

namespace game {

void RegisterUiTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<SoundManager>("SoundManager");
    r.Register<TypeWriter>("TypeWriter");
    r.Register<bgParalax>("bgParalax");
    r.Register<IgnoreUiRaycastWhenInactive>("IgnoreUiRaycastWhenInactive");
    r.Register<ClickSounds>("ClickSounds");
}

}  // namespace game
