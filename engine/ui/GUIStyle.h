#pragma once

#include <memory>

#include "engine/core/TypeInfo.h"
#include "engine/math/Color.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// How the immediate-mode GUI draws a label or a button. Sizes in GUI pixels.
struct GUIStyle {
    static void Describe(TypeInfo<GUIStyle>& t);

    TextAnchor alignment = TextAnchor::UpperLeft;
    int fontSize = 16;
    Color textColor = Color::white;
    bool wordWrap = false;
    std::shared_ptr<Font> font;  // nullptr: DejaVu Sans
    // Buttons: the box behind the text, by state; a background texture is tinted by these.
    Color normalBackground = Color(0, 0, 0, 0);
    Color hoverBackground = Color(0, 0, 0, 0);
    Color activeBackground = Color(0, 0, 0, 0);
    std::shared_ptr<Texture> background;
    // Labels: a plate behind the text's extent, in its own colour (GUI::color lends it only its
    // alpha), so text tinted dark still reads over a dark sky. Transparent: no plate.
    Color plate = Color(0, 0, 0, 0);
};

}  // namespace engine
