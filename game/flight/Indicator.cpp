// Declarations only: this file is replaced by the implementation.
#include "game/flight/Indicator.h"

#include "engine/core/Describe.h"

namespace game {

void Indicator::Describe(engine::TypeInfo<Indicator>&) {}
void Indicator::Awake() {}
void Indicator::Update() {}
void Indicator::OnGUI() {}

}  // namespace game
