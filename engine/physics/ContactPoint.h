#pragma once

#include "engine/math/Vector3.h"

namespace engine {

// Where two colliders touch, seen from one of them.
struct ContactPoint {
    Vector3 point;            // midway between the two surfaces
    Vector3 normal;           // from the other collider toward this one
    float separation = 0.0f;  // negative while they overlap
};

}  // namespace engine
