#pragma once

#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class IndicatorWidget;

// An object the off-screen marker manager marks, as the manager reads it. A target announces
// itself when it is enabled and disabled; managers subscribe to the announcements.
class IndicatorTarget : public Behaviour {
public:
    using Listener = std::function<void(IndicatorTarget& target, bool active)>;

    // Settings
    virtual Color TargetColor() const = 0;
    virtual bool NeedBoxIndicator() const = 0;
    virtual bool NeedArrowIndicator() const = 0;
    virtual bool NeedDistanceText() const = 0;
    virtual Vector3 MarkOffset() const = 0;  // added to the position for the marked point
    virtual float GetDistanceFromCamera(const Vector3& cameraPosition) const = 0;

    // The marker the manager assigned; nullptr while none is.
    virtual IndicatorWidget* AssignedIndicator() const = 0;
    virtual void AssignIndicator(IndicatorWidget* indicator) = 0;

    // The announcement: skipped when nobody listens. Subscribe returns an id for Unsubscribe.
    static int Subscribe(Listener listener);
    static void Unsubscribe(int id);
    static void Announce(IndicatorTarget& target, bool active);

private:
    struct Subscriber {
        int id;
        Listener listener;
    };
    static inline std::vector<Subscriber> subscribers_;
    static inline int nextId_ = 1;
};

}  // namespace engine
