#include "engine/physics/ColliderShape.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace engine {

// Defined where btCollisionShape is complete, so users of the header need no Bullet headers.
ColliderShape::ColliderShape() = default;
ColliderShape::ColliderShape(ColliderShape&&) noexcept = default;
ColliderShape& ColliderShape::operator=(ColliderShape&&) noexcept = default;
ColliderShape::~ColliderShape() = default;

}  // namespace engine
