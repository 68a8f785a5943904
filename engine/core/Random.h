#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The engine's random numbers: one generator per run, seeded from the command line or by tests.
class Random {
public:
    static void InitState(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);         // [a, b); a when b <= a
    static float Range(float minInclusive, float maxInclusive);  // [a, b]
    static float value();                                        // [0, 1]
    static Quaternion rotationUniform();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Vector2 insideUnitCircle();
};

}  // namespace engine
