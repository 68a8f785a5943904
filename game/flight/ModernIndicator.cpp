/*
 * Draws a cockpit display in immediate mode from the Mode that the inherited Update sets. The
 * horizon and ladder are drawn under a GUI matrix rolled about the screen's centre; the matrix is
 * then put back so that the speed label stays upright. Speed comes from the rigid body beside the
 * flight model, and without one the rest of the display is still drawn.
 */
#include "game/flight/ModernIndicator.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/Describe.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIUtility.h"
#include "game/flight/FlightSystem.h"

namespace game {

using engine::GUI;
using engine::Rect;
using engine::Screen;

void ModernIndicator::Describe(engine::TypeInfo<ModernIndicator>& t) {
    // The inherited fields come from the shared list, so a field added to Indicator is described
    // here too.
    DescribeBase(t);
    t.Field("HlineTexture", &ModernIndicator::HlineTexture)
        .Field("HlineStepTexture", &ModernIndicator::HlineStepTexture);
}

void ModernIndicator::OnGUI() {
    if (!Show) return;
    GUI::color = engine::Color::green;
    if (Mode != NavMode::Cockpit) return;

    const int halfW = Screen::width() / 2, halfH = Screen::height() / 2;
    if (Crosshair_in) DrawCentred(*Crosshair_in, CrosshairOffset);

    const engine::Transform& aircraft = *transform();
    const engine::Matrix4x4 before = GUI::matrix;
    // The roll is added to the current matrix about the middle of the screen, so both textures
    // drawn next turn around that point.
    engine::GUIUtility::RotateAroundPivot(aircraft.eulerAngles().z,
                                          engine::Vector2(static_cast<float>(halfW), static_cast<float>(halfH)));
    if (HlineTexture) DrawCentred(*HlineTexture, engine::Vector2::zero);
    if (HlineStepTexture) {
        // The ladder scrolls one texture height per 100 m of height.
        const int w = HlineStepTexture->width();
        // Five texture heights fill the 400 pixels, 80 pixels each. At a height of 250 the window
        // into the texture starts at 2.5, which relies on the texture repeating.
        GUI::DrawTextureWithTexCoords(
            Rect(static_cast<float>(halfW - w / 2), static_cast<float>(halfH - 200), static_cast<float>(w), 400),
            HlineStepTexture, Rect(1, aircraft.position().y * 0.01f, 1, 5));
    }
    GUI::matrix = before;

    GUI::skin.label.alignment = engine::TextAnchor::UpperLeft;
    const FlightSystem* model = flight;
    const engine::Rigidbody* body = model ? model->GetComponent<engine::Rigidbody>() : nullptr;
    if (!body) {
        // OnGUI runs again and again, so the flag limits the warning to one per instance.
        if (!loggedNoBody_) {
            loggedNoBody_ = true;
            engine::Debug::LogWarning("ModernIndicator on '", gameObject()->name(),
                               "': no flight model with a rigid body, so no speed is shown");
        }
        return;
    }
    // What the number is and in which unit, in whole metres per second: a raw float read as noise.
    char text[32] = "SPEED ";
    // Digits start after the six characters of the label, and the last four bytes are held back so
    // the unit fits. A speed of 83.6 gives "SPEED 84 m/s"; the length is passed on explicitly, so
    // no terminator is needed.
    char* end = std::to_chars(text + 6, text + sizeof text - 4, std::lround(body->velocity().magnitude())).ptr;
    std::memcpy(end, " m/s", 4);
    end += 4;
    GUI::Label(Rect(static_cast<float>(halfW - 170), static_cast<float>(halfH - 150), 400, 30),
               std::string_view(text, static_cast<std::size_t>(end - text)));
}

}  // namespace game
