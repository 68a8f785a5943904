// Declarations only: this file is replaced by the implementation.
#include "game/combat/PlayerManager.h"

#include "engine/core/Describe.h"

namespace game {

void PlayerManager::Describe(engine::TypeInfo<PlayerManager>&) {}
void PlayerManager::Awake() {}
void PlayerManager::Start() {}

}  // namespace game
