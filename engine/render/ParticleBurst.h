#pragma once

#include "engine/core/TypeInfo.h"

namespace engine {

// count particles at once, time seconds into each cycle of a particle system.
struct ParticleBurst {
    static void Describe(TypeInfo<ParticleBurst>& t);

    float time = 0;
    int count = 10;
};

}  // namespace engine
