#pragma once

#include "engine/math/Vector3.h"
#include "engine/ui/Tweener.h"

namespace engine {

// Scales its object (an interface element with its children, about its pivot).
class TweenScale final : public Tweener {
public:
    static void Describe(TypeInfo<TweenScale>& t);

    Vector3 From = Vector3::one;
    Vector3 To = Vector3::one;

protected:
    void Apply(float curved) override;
};

}  // namespace engine
