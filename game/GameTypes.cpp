/*
 * Runs the registration of each part of the game in turn.
 */
#include "game/GameTypes.h"

namespace game {

void RegisterGameTypes() {
    RegisterMissionTypes();
    RegisterCombatTypes();
    RegisterWeaponTypes();
    RegisterPilotTypes();
    RegisterViewTypes();
    // RegisterUITypes below differs from this only in case; both are needed.
    RegisterUiTypes();
    RegisterMenuTypes();
    RegisterUITypes();
    RegisterBotTypes();
    RegisterMultiplayerTypes();
}

}  // namespace game
