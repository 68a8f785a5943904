#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/IndicatorWidget.h"
#include "engine/ui/Text.h"

namespace game {

// A marker widget (a box or an arrow image with a distance text) as the marker manager drives it.
class MyIndicator final : public engine::IndicatorWidget {
public:
    static void Describe(engine::TypeInfo<MyIndicator>& t);

    // Callbacks
    void Awake() override;

    // Operations
    void SetImageColor(const engine::Color& color) override;
    // Whole metres, rounded down: 12.7 reads "12 m"; a negative distance leaves the text empty.
    void SetDistanceText(float distance) override;
    void SetTextRotation(const engine::Quaternion& rotation) override;  // the text's world rotation
    void Activate(bool active) override;

    // Queries
    bool Active() const override;
    engine::IndicatorType Type() const override { return indicatorType; }

private:
    engine::IndicatorType indicatorType = engine::IndicatorType::BOX;
    engine::Ref<engine::Image> indicatorImage;
    engine::Ref<engine::Text> distanceText;
};

}  // namespace game
