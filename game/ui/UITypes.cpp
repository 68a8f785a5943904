/*
 * Enters the target, marker and share types in the type registry, each under its class name.
 */
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/share/ShareScript.h"
#include "game/ui/MyIndicator.h"
#include "game/ui/MyTarget.h"

namespace game {

void RegisterUITypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Instance();
    r.Register<MyTarget>("MyTarget");
    r.Register<MyIndicator>("MyIndicator");
    r.Register<ShareScript>("ShareScript");
}

}  // namespace game
