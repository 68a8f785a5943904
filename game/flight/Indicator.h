#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace game {

class FlightSystem;

enum class NavMode { Third = 0, Cockpit = 1, None = 2 };

// The fixed aiming reticle in the middle of the screen; another texture while a cockpit camera is
// live. ModernIndicator draws a cockpit display instead.
class Indicator : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Indicator>& t);

    std::vector<std::string> TargetTag;
    std::vector<std::shared_ptr<engine::Texture>> NavTexture;
    std::shared_ptr<engine::Texture> Crosshair;
    std::shared_ptr<engine::Texture> Crosshair_in;
    engine::Vector2 CrosshairOffset = engine::Vector2::zero;
    engine::Vector2 CrosshairOffset_in = engine::Vector2::zero;
    float DistanceSee = 800.0f;
    float Alpha = 0.7f;
    std::vector<engine::Ref<engine::Camera>> CockpitCamera;
    int PrimaryCameraIndex = 0;
    bool Show = true;
    NavMode Mode = NavMode::Third;
    engine::Ref<FlightSystem> flight;
    engine::Ref<engine::Camera> CurrentCamera;

    // Callbacks
    void Awake() override;
    void Update() override;
    void OnGUI() override;

protected:
    template <class T>
    static void DescribeBase(engine::TypeInfo<T>& t);
};

}  // namespace game
