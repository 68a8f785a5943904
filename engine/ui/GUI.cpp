/*
 * Draws labels, images and buttons into the overlay list at the moment of each call and answers
 * clicks from the same call. Drawing ends in Quad or TextLayout, both of which apply the current
 * matrix, so call order is drawing order. Buttons take the pointer back through the inverse matrix
 * and test it against the untransformed rectangle. They also leave their corners and a click flag
 * in static state, which BeginFrame clears.
 */
#include "engine/ui/GUI.h"

#include <algorithm>

#include "engine/render/DrawList2D.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIPointer.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

Vector2 ToGuiLocal(const Matrix4x4& inverse, const Vector2& point) {
    const Vector3 p = inverse.MultiplyPoint3x4(Vector3(point.x, point.y, 0));
    return {p.x, p.y};
}

}  // namespace

// Must run before the frame's first GUI call: the click flag and button areas only build up during
// a pass.
void GUI::BeginFrame() {
    color = Color::white;
    matrix = Matrix4x4::identity;
    skin = GUISkin();
    clickTaken_ = false;
    buttonAreas_.clear();
}

void GUI::Label(const Rect& position, std::string_view text) { Label(position, text, skin.label); }

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    if (text.empty() || style.fontSize <= 0) return;
    TextLayout::Settings settings;
    settings.font = style.font.get();
    settings.pixelSize = style.fontSize;
    settings.alignment = style.alignment;
    settings.wrap = style.wordWrap;
    settings.color = style.textColor * color;
    if (style.plate.a > 0) {
        const Vector2 ink = TextLayout::Measure(text, settings, position.width);
        // The arithmetic relies on alignment values running row by row, three to a row. Each step
        // adds half the spare space: 40 wide ink in a 100 wide rectangle starts at 0, 30 or 60.
        const auto column = static_cast<int>(style.alignment) % 3;  // left, centre, right
        const auto row = static_cast<int>(style.alignment) / 3;     // upper, middle, lower
        const float x = position.x + (position.width - ink.x) * 0.5f * static_cast<float>(column);
        const float y = position.y + (position.height - ink.y) * 0.5f * static_cast<float>(row);
        const float pad = static_cast<float>(style.fontSize) * 0.15f;
        Color plate = style.plate;
        plate.a *= color.a;
        // Drawn before the text so that it lies behind it.
        Quad(nullptr, Rect(x - pad, y - pad * 0.5f, ink.x + 2 * pad, ink.y + pad), 0, 0, 1, 1, plate);
    }
    TextLayout::Draw(Overlay::List(), text, settings, position.size(),
                     matrix * Matrix4x4::Translate(Vector3(position.x, position.y, 0)));
}

void GUI::Quad(const Texture* texture, const Rect& position, float u0, float v0, float u1, float v1,
               const Color& tint) {
    const Color32 c = tint;
    if (!texture) {
        // Plain colour: on the texture drawn just before, when it has a solid texel, to share its call.
        Vector2 solid;
        texture = Font::SolidTextureAfter(Overlay::List(), solid);
        // All four corners get the same point, so the whole quad samples solid white and shows
        // just the tint. Otherwise texture stays null.
        if (texture) u0 = u1 = solid.x, v0 = v1 = solid.y;
    }
    auto corner = [&](float x, float y, float u, float v) {
        const Vector3 p = matrix.MultiplyPoint3x4(Vector3(x, y, 0));
        return Vertex2D{Vector2(p.x, p.y), Vector2(u, v), c};
    };
    Overlay::List().AddQuad(
        texture, corner(position.xMin(), position.yMin(), u0, v0), corner(position.xMax(), position.yMin(), u1, v0),
        corner(position.xMax(), position.yMax(), u1, v1), corner(position.xMin(), position.yMax(), u0, v1));
}

void GUI::DrawTexture(const Rect& position, const Texture* texture) {
    if (!texture) return;
    Quad(texture, position, 0, 0, 1, 1, color);
}

// Flipping v swaps the two edges: a bottom quarter, y 0 to 0.25, becomes v 0.75 at the top and 1
// at the bottom.
void GUI::DrawTextureWithTexCoords(const Rect& position, const Texture* texture, const Rect& texCoords) {
    if (!texture) return;
    // texCoords count from the bottom left; the overlay's uv from the top left.
    Quad(texture, position, texCoords.xMin(), 1.0f - texCoords.yMax(), texCoords.xMax(), 1.0f - texCoords.yMin(),
         color);
}

// Records the button's area, then derives hover, hold and click from the pointer's current and
// press positions. No button identity is stored between frames; the press position alone ties a
// release to the button where it began.
bool GUI::ButtonBehaviour(const Rect& position, bool& hovered, bool& held) {
    Corners& area = buttonAreas_.emplace_back();
    const Vector2 local[4] = {{position.xMin(), position.yMin()},
                              {position.xMax(), position.yMin()},
                              {position.xMax(), position.yMax()},
                              {position.xMin(), position.yMax()}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = matrix.MultiplyPoint3x4(Vector3(local[i].x, local[i].y, 0));
        area[static_cast<std::size_t>(i)] = Vector2(p.x, p.y);
    }
    // Testing in local space keeps the rectangle axis-aligned, so Contains works under a rotating
    // matrix too.
    const Matrix4x4 inverse = matrix.inverse();
    hovered = position.Contains(ToGuiLocal(inverse, UIPointer::guiPosition()));
    const bool pressedInside = position.Contains(ToGuiLocal(inverse, UIPointer::guiPressPosition())) &&
                               !(UISystem::HasInstance() && UISystem::Instance().Covered(UIPointer::pressPosition()));
    held = UIPointer::held() && pressedInside;
    // Releasing outside cancels the click, while sliding off and back before release still counts.
    const bool clicked = UIPointer::releasedThisFrame() && pressedInside && hovered;
    // Set but not cleared here, so a later button that wasn't clicked can't undo it.
    if (clicked) clickTaken_ = true;
    return clicked;
}

bool GUI::ButtonBox(const Rect& position, const GUIStyle& style) {
    bool hovered = false, held = false;
    const bool clicked = ButtonBehaviour(position, hovered, held);
    const Color& back = held ? style.activeBackground : hovered ? style.hoverBackground : style.normalBackground;
    if (style.background) {
        // A fully transparent state colour counts as unset for an image, which then shows with
        // only the global tint.
        Quad(style.background.get(), position, 0, 0, 1, 1, (back.a > 0 ? back : Color::white) * color);
    } else if (back.a > 0) {
        Quad(nullptr, position, 0, 0, 1, 1, back * color);
    }
    return clicked;
}

bool GUI::Button(const Rect& position, std::string_view text) { return Button(position, text, skin.button); }

bool GUI::Button(const Rect& position, std::string_view text, const GUIStyle& style) {
    // The box goes first so that the label lands on top of it.
    const bool clicked = ButtonBox(position, style);
    Label(position, text, style);
    return clicked;
}

bool GUI::Button(const Rect& position, const Texture* image) { return Button(position, image, skin.button); }

bool GUI::Button(const Rect& position, const Texture* image, const GUIStyle& style) {
    const bool clicked = ButtonBox(position, style);
    if (image) {
        // Fitted inside, keeping the image's proportions.
        const float scale = std::min(position.width / static_cast<float>(image->width()),
                                     position.height / static_cast<float>(image->height()));
        // A 200x100 image in a 100x100 button scales by 0.5 to 100x50 and is centred.
        const float w = static_cast<float>(image->width()) * scale, h = static_cast<float>(image->height()) * scale;
        DrawTexture(Rect(position.center().x - w * 0.5f, position.center().y - h * 0.5f, w, h), image);
    }
    return clicked;
}

}  // namespace engine
