#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"

namespace engine {
template <class E>
struct EnumNames;
}  // namespace engine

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
    std::shared_ptr<engine::Texture> Crosshair;               // third-person reticle
    std::shared_ptr<engine::Texture> Crosshair_in;            // cockpit reticle
    engine::Vector2 CrosshairOffset = engine::Vector2::zero;  // pixels
    engine::Vector2 CrosshairOffset_in = engine::Vector2::zero;
    float DistanceSee = 800.0f;
    float Alpha = 0.7f;
    // Empty in the scene: every camera on the object and its children, found when it wakes.
    std::vector<engine::Ref<engine::Camera>> CockpitCamera;
    int PrimaryCameraIndex = 0;  // the cockpit camera whose being enabled means cockpit mode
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
    // Draws texture at its own pixel size, its top left at the screen's centre less half its size plus offset.
    static void DrawCentred(const engine::Texture& texture, engine::Vector2 offset);
};

}  // namespace game

template <>
struct engine::EnumNames<game::NavMode> {
    static constexpr std::pair<const char*, int> values[] = {{"Third", 0}, {"Cockpit", 1}, {"None", 2}};
};
