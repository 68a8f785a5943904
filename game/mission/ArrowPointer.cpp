/*
 * Turns the arrow a limited step each frame toward the object MissionInfo points at, and leaves it
 * as it is when there is none.
 */
#include "game/mission/ArrowPointer.h"

#include "engine/core/Describe.h"
#include "game/mission/MissionInfo.h"

namespace game {

void ArrowPointer::Describe(engine::TypeInfo<ArrowPointer>&) {}

void ArrowPointer::Update() {
    MissionInfo* mission = MissionInfo::instance.get();
    if (!mission || !mission->ObjecttoPoint) return;
    const engine::Vector3 to = mission->ObjecttoPoint->transform()->position() - transform()->position();
    // Too close to give a direction: a squared length of 1e-6 is a distance of 0.001.
    if (to.sqrMagnitude() < 1e-6f) return;
    const engine::Quaternion look = engine::Quaternion::LookRotation(to);
    transform()->SetRotation(
        engine::Quaternion::RotateTowards(transform()->rotation(), look, kTurnRate * engine::Time::deltaTime()));
}

}  // namespace game
