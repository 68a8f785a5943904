#pragma once

namespace engine {

// What a Bullet object's user pointer is, kept in its user index.
enum PhysicsObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

}  // namespace engine
