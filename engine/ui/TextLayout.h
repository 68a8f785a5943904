#pragma once

#include <string_view>

#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class DrawList2D;
class Font;

// Lays text out in a box and draws it as glyph quads; shared by the Text widget and GUI labels.
// Box space: pixels of the baked size, origin at the box's top left, y down. Lines break at '\n'
// and, when wrapping, between words; a word longer than the box overflows it.
class TextLayout {
public:
    struct Settings {
        Font* font = nullptr;  // nullptr: the default font
        int pixelSize = 16;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 1.0f;  // times the font's line height
        Color32 color;
    };

    // boxToOverlay maps box space into overlay pixels (origin top left, y down).
    static void Draw(DrawList2D& list, std::string_view text, const Settings& settings, Vector2 boxSize,
                     const Matrix4x4& boxToOverlay);
    // Width of the widest line and height of all lines, in box pixels.
    static Vector2 Measure(std::string_view text, const Settings& settings, float maxWidth);
};

}  // namespace engine
