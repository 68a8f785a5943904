// Declarations only: this file is replaced by the implementation.
#include "game/flight/PlayerController.h"

#include "engine/core/Describe.h"

namespace game {

void PlayerController::Describe(engine::TypeInfo<PlayerController>&) {}
void PlayerController::Start() {}
void PlayerController::Update() {}

}  // namespace game
