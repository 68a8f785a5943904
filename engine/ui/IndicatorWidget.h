#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/IndicatorType.h"

namespace engine {

// A marker widget as the off-screen marker manager drives it: an element under the manager's
// object, coloured, given a distance, kept upright and switched on and off. The game says how.
class IndicatorWidget : public Behaviour {
public:
    virtual void SetImageColor(const Color& color) = 0;
    virtual void SetDistanceText(float distance) = 0;  // negative: no text
    virtual void SetTextRotation(const Quaternion& rotation) = 0;
    virtual void Activate(bool active) = 0;
    virtual bool Active() const = 0;
    virtual IndicatorType Type() const = 0;
};

}  // namespace engine
