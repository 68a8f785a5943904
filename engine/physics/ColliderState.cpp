/*
 * Finds the collider behind a Bullet object by the kind in its user index, which decides the type
 * its user pointer is cast to.
 */
#include "engine/physics/ColliderState.h"

#include "engine/physics/BodyState.h"
#include "engine/physics/PhysicsObjectKind.h"

namespace engine {

ColliderState* ColliderState::Of(const btCollisionObject* object, int index) {
    if (object->getUserIndex() == kColliderObject) return static_cast<ColliderState*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto* body = static_cast<const BodyState*>(object->getUserPointer());
    if (body->parts.empty()) return nullptr;
    // A body without a compound has one shape, so the index is not used to choose a part.
    if (!body->compound) return body->parts.front();
    if (index < 0 || static_cast<std::size_t>(index) >= body->parts.size()) return nullptr;
    return body->parts[static_cast<std::size_t>(index)];
}

}  // namespace engine
