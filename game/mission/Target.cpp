#include "game/mission/Target.h"

#include "engine/core/Describe.h"

namespace game {

void Target::Describe(engine::TypeInfo<Target>&) {}

}  // namespace game
