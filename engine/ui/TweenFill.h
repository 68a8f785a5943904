#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Tweener.h"

namespace engine {

// Runs the fill amount of the Image on its object.
class TweenFill final : public Tweener {
public:
    static void Describe(TypeInfo<TweenFill>& t);

    float From = 0.0f;
    float To = 1.0f;

protected:
    void Apply(float curved) override;

private:
    Ref<Image> target_;
};

}  // namespace engine
