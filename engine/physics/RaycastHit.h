#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

// The first collider along a ray; the pointer is valid until the end of the frame.
struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
};

}  // namespace engine
