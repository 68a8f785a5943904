/*
 * Supplies the target's side of the marker system: it announces itself on enable and disable,
 * answers what its marker should show, and holds the marker assigned to it.
 */
#include "game/ui/MyTarget.h"

#include "engine/core/Describe.h"
#include "game/ui/MyIndicator.h"

namespace game {

void MyTarget::Describe(engine::TypeInfo<MyTarget>& t) {
    t.Field("targetColor", &MyTarget::targetColor)
        .Field("needBoxIndicator", &MyTarget::needBoxIndicator)
        .Field("needArrowIndicator", &MyTarget::needArrowIndicator)
        .Field("needDistanceText", &MyTarget::needDistanceText)
        .Field("Offset", &MyTarget::Offset);
}

void MyTarget::OnEnable() { Announce(*this, true); }
void MyTarget::OnDisable() { Announce(*this, false); }

float MyTarget::GetDistanceFromCamera(const engine::Vector3& cameraPosition) const {
    return engine::Vector3::Distance(transform()->position(), cameraPosition);
}

engine::IndicatorWidget* MyTarget::AssignedIndicator() const { return indicator.get(); }

// Only a MyIndicator can be held: the cast turns another kind of widget into null, and passing
// null clears the assignment.
void MyTarget::AssignIndicator(engine::IndicatorWidget* marker) { indicator = dynamic_cast<MyIndicator*>(marker); }

}  // namespace game
