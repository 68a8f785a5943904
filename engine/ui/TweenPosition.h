#pragma once

#include "engine/math/Vector3.h"
#include "engine/ui/Tweener.h"

namespace engine {

// Moves its object's local position; on an interface element that offsets it from its anchored place.
class TweenPosition final : public Tweener {
public:
    static void Describe(TypeInfo<TweenPosition>& t);

    Vector3 From = Vector3::zero;
    Vector3 To = Vector3::zero;

protected:
    void Apply(float curved) override;
};

}  // namespace engine
