#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/ui/IndicatorPool.h"
#include "engine/ui/IndicatorTarget.h"

namespace engine {

class Camera;
class RectTransform;

// The off-screen marker manager. Marks every announced IndicatorTarget once per frame, after all
// other per-frame work (at the start of the interface's layout): a box at the target's screen point
// while it is on screen, an arrow on the edge of a rectangle round the screen's centre pointing
// toward it while it is not (points behind the camera mirrored). Markers are copies of the two
// templates, children of this object, which should fill its canvas; pools grow when all are in use.
class OffScreenIndicator final : public Behaviour {
public:
    static void Describe(TypeInfo<OffScreenIndicator>& t);

    Ref<GameObject> BoxIndicator;    // template: a widget with an IndicatorWidget of type BOX
    Ref<GameObject> ArrowIndicator;  // template: type ARROW
    int BoxPoolSize = 10;
    int ArrowPoolSize = 10;
    float BoundFactor = 0.9f;  // the arrows' rectangle: this part of the screen's half width and height

    // Callbacks
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Marks every target of every enabled manager; the interface system calls it each frame.
    static void PlaceAll();
    void Place();

    const std::vector<Ref<IndicatorTarget>>& targets() const { return targets_; }
    int poolSize(IndicatorType type) const { return (type == IndicatorType::BOX ? boxes_ : arrows_).size(); }

private:
    void TargetStateChanged(IndicatorTarget& target, bool active);
    IndicatorWidget* MarkerFor(IndicatorTarget& target, IndicatorType type);
    void PlaceMarker(IndicatorWidget& marker, const Vector2& screenPoint, float angle) const;

    static inline std::vector<OffScreenIndicator*> enabled_;
    std::vector<Ref<IndicatorTarget>> targets_;
    IndicatorPool boxes_;
    IndicatorPool arrows_;
    int subscription_ = 0;
    Ref<RectTransform> layer_;
    Matrix4x4 screenToLayer_;
};

}  // namespace engine
