/*
 * Enters the mission behaviours and both ad managers in the engine's type registry, in one pass,
 * each under a text name.
 */
#include "engine/core/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/ads/AdManager.h"
#include "game/ads/GoogleAdManager.h"
#include "game/mission/ArrowPointer.h"
#include "game/mission/Debrief.h"
#include "game/mission/Fuel.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/PlaneSetting.h"
#include "game/mission/Ring.h"
#include "game/mission/Target.h"

namespace game {

void RegisterMissionTypes() {
    auto& r = engine::TypeRegistry::Instance();
    // The text is passed separately from the type, so renaming a class leaves its registered name
    // unchanged until the string is edited too.
    r.Register<MissionInfo>("MissionInfo");
    r.Register<Fuel>("Fuel");
    r.Register<Debrief>("Debrief");
    r.Register<Target>("Target");
    r.Register<Ring>("Ring");
    r.Register<ArrowPointer>("ArrowPointer");
    r.Register<PlaneSetting>("PlaneSetting");
    r.Register<GoogleAdManager>("GoogleAdManager");
    r.Register<AdManager>("AdManager");
}

}  // namespace game
