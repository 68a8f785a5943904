/*
 * Decides pointer hits from the object's active state alone; the point and the camera play no
 * part.
 */
#include "game/ui/IgnoreUiRaycastWhenInactive.h"

#include "engine/core/Describe.h"

namespace game {

void IgnoreUiRaycastWhenInactive::Describe(engine::TypeInfo<IgnoreUiRaycastWhenInactive>&) {}

bool IgnoreUiRaycastWhenInactive::IsRaycastLocationValid(const engine::Vector2&, const engine::Camera*) const {
    return gameObject()->activeInHierarchy();
}

}  // namespace game
