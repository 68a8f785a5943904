#include "game/GameTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/Target.h"
#include "game/ads/GoogleAdManager.h"

namespace game {

void RegisterMissionTypes() {
    auto& r = engine::TypeRegistry::Instance();
    r.Register<MissionInfo>("MissionInfo");
    r.Register<Target>("Target");
    r.Register<GoogleAdManager>("GoogleAdManager");
}

}  // namespace game
