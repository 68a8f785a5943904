#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

namespace engine {

// Spins its object at a steady rate: radar dishes, propellers, beacons.
class Rotator final : public Behaviour {
public:
    static void Describe(TypeInfo<Rotator>& t);
    void Update() override;

    Vector3 DegreesPerSecond = Vector3(0, 90, 0);  // local Euler rates
};

}  // namespace engine
