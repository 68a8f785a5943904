#include "game/GameTypes.h"

namespace game {

void RegisterGameTypes() {
    RegisterMissionTypes();
    RegisterCombatTypes();
    RegisterWeaponTypes();
    RegisterPilotTypes();
    RegisterViewTypes();
    RegisterMenuTypes();
    RegisterUITypes();
    RegisterBotTypes();
}

}  // namespace game
