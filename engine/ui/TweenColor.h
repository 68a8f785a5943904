#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Tweener.h"

namespace engine {

// Colours the first graphic (Text or Image) on its object.
class TweenColor final : public Tweener {
public:
    static void Describe(TypeInfo<TweenColor>& t);

    engine::Color From = engine::Color::white;
    engine::Color To = engine::Color::white;

protected:
    void Apply(float curved) override;

private:
    Ref<Graphic> target_;  // the first graphic on the object, found on first use
};

}  // namespace engine
