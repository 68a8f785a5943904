/*
 * Queues the delayed removal once, in Start, so changing LifeTime later has no effect.
 */
#include "game/flight/DeadTime.h"

#include "engine/core/Describe.h"

namespace game {

void DeadTime::Describe(engine::TypeInfo<DeadTime>& t) { t.Field("LifeTime", &DeadTime::LifeTime); }

void DeadTime::Start() { Destroy(gameObject(), LifeTime); }

}  // namespace game
