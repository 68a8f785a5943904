#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// Keeps its object turned toward a target after everything has moved.
class LookAt final : public Behaviour {
public:
    static void Describe(TypeInfo<LookAt>& t);
    void LateUpdate() override;

    Ref<Transform> Target;
};

}  // namespace engine
