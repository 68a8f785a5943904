// Declarations only: this file is replaced by the implementation.
#include "game/mission/MissionInfo.h"

#include "engine/core/Describe.h"

namespace game {

void MissionInfo::Describe(engine::TypeInfo<MissionInfo>&) {}
void MissionInfo::Awake() {}
void MissionInfo::Start() {}
void MissionInfo::Update() {}
void MissionInfo::OnDestroy() {}
void MissionInfo::GoToMenu() {}
void MissionInfo::ResetFuel() {}
void MissionInfo::FuelTimer() {}
void MissionInfo::Invasion() {}
void MissionInfo::ModernDay() {}
void MissionInfo::ModernCity() {}
void MissionInfo::ModernNight() {}
void MissionInfo::MissionFive() {}
void MissionInfo::MissionSix() {}
void MissionInfo::MissionSeven() {}
void MissionInfo::MissionEight() {}
void MissionInfo::MissionNine() {}
void MissionInfo::InvasionComplete() {}
void MissionInfo::ModernDayComplete() {}
void MissionInfo::ModernDayCityComplete() {}
void MissionInfo::ModernNightComplete() {}
void MissionInfo::ModernNightFailed() {}
void MissionInfo::EnableButtonPointers() {}

}  // namespace game
