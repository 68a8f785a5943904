// Declarations only: this file is replaced by the implementation.
#include "game/flight/FlightView.h"

#include "engine/core/Describe.h"

namespace game {

void FlightView::Describe(engine::TypeInfo<FlightView>&) {}
void FlightView::Awake() {}
void FlightView::Start() {}
void FlightView::FixedUpdate() {}
void FlightView::Update() {}
void FlightView::SwitchCameras() {}
void FlightView::AddCamera(engine::GameObject*) {}
void FlightView::SetTarget() {}

}  // namespace game
