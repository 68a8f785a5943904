// Declarations only: this file is replaced by the implementation.
#include "game/flight/TouchScreenVal.h"

#include "engine/core/Describe.h"

namespace game {

bool TouchScreenVal::OnTouchPress() { return {}; }
engine::Vector2 TouchScreenVal::OnDragDirection(bool) { return {}; }
TouchScreenVal::TouchScreenVal(engine::Rect area) : AreaTouch(area) {}

}  // namespace game
