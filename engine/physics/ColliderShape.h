#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector3.h"

class btCollisionShape;

namespace engine {

// What a collider's shape turned into for the simulation: the Bullet shape and where it sits in the
// object's frame, or the reason it can't be simulated.
struct ColliderShape {
    std::unique_ptr<btCollisionShape> shape;
    Vector3 offset;       // in the object's frame, scale applied
    std::string problem;  // set when the fields can't make a shape
    ColliderShape();
    ColliderShape(ColliderShape&&) noexcept;
    ColliderShape& operator=(ColliderShape&&) noexcept;
    ~ColliderShape();
};

}  // namespace engine
