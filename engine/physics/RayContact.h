#pragma once

#include "engine/math/Vector3.h"

class btCollisionObject;

namespace engine {

struct BodyState;

// A ray-stepped body touching something this step: its solid impact or a trigger it is in.
struct RayContact {
    BodyState* body;
    const btCollisionObject* other;
    int index;  // the other's part or triangle
    Vector3 point;
    Vector3 normal;  // from the other toward the body
};

}  // namespace engine
