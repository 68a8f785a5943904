#pragma once

#include "engine/core/Core.h"
#include "engine/ui/RaycastFilter.h"

namespace game {

// A pointer-hit filter: the element takes hits only while its object is active in the hierarchy.
class IgnoreUiRaycastWhenInactive final : public engine::Behaviour, public engine::RaycastFilter {
public:
    static void Describe(engine::TypeInfo<IgnoreUiRaycastWhenInactive>& t);

    bool IsRaycastLocationValid(const engine::Vector2& screenPoint, const engine::Camera* eventCamera) const override;
};

}  // namespace game
