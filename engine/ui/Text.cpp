/*
 * Turns a text component's settings into a TextLayout call, for drawing and for measuring. Both
 * paths skip TextLayout's own scaling concerns by converting between canvas units and pixels here:
 * Draw bakes for the screen size and scales back, while preferredSize measures at FontSize itself.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/FontLoader.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIEnums.h"

namespace engine {

void Text::Describe(TypeInfo<Text>& t) {
    t.Field("Color", &Text::Color)
        .Field("RaycastTarget", &Text::RaycastTarget)
        .Field("Content", &Text::Content)
        .Field("FontSize", &Text::FontSize)
        .Field("Alignment", &Text::Alignment)
        .Field("Wrap", &Text::Wrap)
        .Field("LineSpacing", &Text::LineSpacing)
        .Field("Font", &Text::Font);
}

void Text::Draw(const Frame& frame) {
    if (Content.empty() || FontSize <= 0) return;
    const float s = frame.canvasScale;
    TextLayout::Settings settings;
    settings.font = Font.get();
    // FontSize 10 at scale 1.33 asks for 13.3 and bakes 13, so one baked pixel is 10/13 of a
    // canvas unit; the minimum of 1 keeps the division below defined.
    settings.pixelSize = std::max(1, Mathf::RoundToInt(static_cast<float>(FontSize) * s));
    // The atlas is baked at a whole pixel size; the box is scaled so the text keeps FontSize.
    const float unitsPerPixel = static_cast<float>(FontSize) / static_cast<float>(settings.pixelSize);
    settings.alignment = Alignment;
    settings.wrap = Wrap;
    settings.lineSpacing = LineSpacing;
    settings.color = drawColor();
    const Rect& r = frame.rect;
    // Box space starts at the top left with y down, hence the move to yMax and the negative y
    // scale.
    const Matrix4x4 boxToLocal = Matrix4x4::Translate(Vector3(r.xMin(), r.yMax(), 0)) *
                                 Matrix4x4::Scale(Vector3(unitsPerPixel, -unitsPerPixel, 1));
    TextLayout::Draw(*frame.list, Content, settings, Vector2(r.width, r.height) / unitsPerPixel,
                     frame.localToOverlay * boxToLocal);
}

Vector2 Text::preferredSize(float maxWidth) const {
    TextLayout::Settings settings;
    settings.font = Font.get();
    settings.pixelSize = std::max(1, FontSize);
    settings.wrap = Wrap;
    settings.lineSpacing = LineSpacing;
    return TextLayout::Measure(Content, settings, maxWidth);
}

}  // namespace engine
