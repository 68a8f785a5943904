/*
 * Turns its object toward Target in each LateUpdate, and does nothing while Target is empty.
 */
#include "engine/core/LookAt.h"

#include "engine/core/Describe.h"

namespace engine {

void LookAt::Describe(TypeInfo<LookAt>& t) { t.Field("Target", &LookAt::Target); }

void LookAt::LateUpdate() {
    if (Transform* target = Target.get()) transform()->LookAt(*target);
}

}  // namespace engine
