/*
 * Draws one of two reticles in the middle of the screen, chosen by whether the primary cockpit
 * camera is enabled. Awake collects the cameras, Update turns the primary camera's state into
 * Mode, and OnGUI reads Mode to pick the texture. DescribeBase lists the fields once for this
 * class and for ModernIndicator, which also reuses DrawCentred.
 */
#include "game/flight/Indicator.h"

#include "engine/core/Describe.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/GUI.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/ModernIndicator.h"

namespace game {

using engine::GUI;
using engine::Screen;

template <class T>
void Indicator::DescribeBase(engine::TypeInfo<T>& t) {
    t.Field("TargetTag", &Indicator::TargetTag)
        .Field("NavTexture", &Indicator::NavTexture)
        .Field("Crosshair", &Indicator::Crosshair)
        .Field("Crosshair_in", &Indicator::Crosshair_in)
        .Field("CrosshairOffset", &Indicator::CrosshairOffset)
        .Field("CrosshairOffset_in", &Indicator::CrosshairOffset_in)
        .Field("DistanceSee", &Indicator::DistanceSee)
        .Field("Alpha", &Indicator::Alpha)
        .Field("CockpitCamera", &Indicator::CockpitCamera)
        .Field("PrimaryCameraIndex", &Indicator::PrimaryCameraIndex)
        .Field("Show", &Indicator::Show)
        .Field("Mode", &Indicator::Mode)
        .Field("flight", &Indicator::flight)
        .Field("CurrentCamera", &Indicator::CurrentCamera);
}

// The template's body is visible only here, so the instance that ModernIndicator's Describe links
// against has to be made here.
template void Indicator::DescribeBase<ModernIndicator>(engine::TypeInfo<ModernIndicator>& t);

void Indicator::Describe(engine::TypeInfo<Indicator>& t) { DescribeBase(t); }

void Indicator::Awake() {
    // A list that was filled beforehand is kept as it is, and PrimaryCameraIndex then counts
    // within that list.
    if (CockpitCamera.empty()) {
        // The object's whole active subtree is in place when it wakes: its cameras are all there.
        for (engine::Camera* camera : GetComponentsInChildren<engine::Camera>()) CockpitCamera.emplace_back(camera);
    }
    flight = GetComponent<FlightSystem>();
}

void Indicator::Update() {
    // Outside a draw no camera is current in this engine, so the main camera stands in when none is set.
    if (!CurrentCamera) CurrentCamera = engine::Camera::main();

    // Mode is worked out afresh on every update, so a value set elsewhere lasts only until the
    // next one. An index out of range, an empty list or a null camera leaves it at Third.
    Mode = NavMode::Third;
    if (PrimaryCameraIndex >= 0 && PrimaryCameraIndex < static_cast<int>(CockpitCamera.size())) {
        const engine::Camera* primary = CockpitCamera[static_cast<std::size_t>(PrimaryCameraIndex)];
        if (primary && primary->enabled()) Mode = NavMode::Cockpit;
    }
}

void Indicator::DrawCentred(const engine::Texture& texture, engine::Vector2 offset) {
    // The halves are whole-number divisions, so the corner lands on a whole pixel before the
    // offset: a 65 pixel texture on a 1281 pixel screen starts at 640 - 32 = 608.
    const int w = texture.width(), h = texture.height();
    const engine::Rect rect(static_cast<float>(Screen::width() / 2 - w / 2) + offset.x,
                            static_cast<float>(Screen::height() / 2 - h / 2) + offset.y, static_cast<float>(w),
                            static_cast<float>(h));
    GUI::DrawTexture(rect, &texture);
}

void Indicator::OnGUI() {
    if (!Show) return;
    // The tint is shared GUI state that DrawTexture reads, so it is set before either reticle is
    // drawn.
    GUI::color = engine::Color(1, 1, 1, Alpha);
    if (Mode == NavMode::Third) {
        if (Crosshair) DrawCentred(*Crosshair, CrosshairOffset);
    } else if (Mode == NavMode::Cockpit) {
        if (Crosshair_in) DrawCentred(*Crosshair_in, CrosshairOffset_in);
    }
}

}  // namespace game
