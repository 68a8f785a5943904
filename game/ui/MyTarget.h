#pragma once

#include "engine/core/Core.h"
#include "engine/math/Color.h"
#include "engine/ui/IndicatorTarget.h"

namespace game {

class MyIndicator;

// An object the off-screen markers point at: its marker's colour, which markers it wants, and
// the point marked. Announces itself to the marker manager when enabled and disabled.
class MyTarget final : public engine::IndicatorTarget {
public:
    static void Describe(engine::TypeInfo<MyTarget>& t);

    engine::Ref<MyIndicator> indicator;  // set and cleared by the manager
    engine::Vector3 Offset = engine::Vector3::zero;

    // Callbacks
    void OnEnable() override;
    void OnDisable() override;

    // Queries
    engine::Color TargetColor() const override { return targetColor; }
    bool NeedBoxIndicator() const override { return needBoxIndicator; }
    bool NeedArrowIndicator() const override { return needArrowIndicator; }
    bool NeedDistanceText() const override { return needDistanceText; }
    // Straight-line distance from the camera to the object's own position (Offset not added).
    float GetDistanceFromCamera(const engine::Vector3& cameraPosition) const override;

    // The manager's side
    engine::Vector3 MarkOffset() const override { return Offset; }
    engine::IndicatorWidget* AssignedIndicator() const override;
    void AssignIndicator(engine::IndicatorWidget* marker) override;

private:
    engine::Color targetColor = engine::Color(1, 0, 0, 1);
    bool needBoxIndicator = true;
    bool needArrowIndicator = true;
    bool needDistanceText = true;
};

}  // namespace game
