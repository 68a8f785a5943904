#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/ui/GUISkin.h"

namespace engine {

class Texture;

// The immediate-mode GUI for OnGUI: each call draws into this frame's overlay at once, on top of
// the canvases. Rectangles are GUI pixels, origin top left, y down. color tints everything drawn
// after it is set; matrix transforms every drawn quad (and the pointer, for buttons). color,
// matrix and skin go back to white, identity and the default skin when each frame's GUI begins.
class GUI {
public:
    static inline Color color = Color::white;
    static inline Matrix4x4 matrix;
    static inline GUISkin skin;

    static void Label(const Rect& position, std::string_view text);
    static void Label(const Rect& position, std::string_view text, const GUIStyle& style);
    // Stretched over the rectangle.
    static void DrawTexture(const Rect& position, const Texture* texture);
    static void DrawTexture(const Rect& position, const std::shared_ptr<Texture>& texture) {
        DrawTexture(position, texture.get());
    }
    // texCoords: the part of the texture shown, in 0..1 with the origin at its bottom left;
    // beyond 0..1 the texture repeats.
    static void DrawTextureWithTexCoords(const Rect& position, const Texture* texture, const Rect& texCoords);
    static void DrawTextureWithTexCoords(const Rect& position, const std::shared_ptr<Texture>& texture,
                                         const Rect& texCoords) {
        DrawTextureWithTexCoords(position, texture.get(), texCoords);
    }
    // True on the frame a click ends on the button: pressed and released inside its rectangle.
    static bool Button(const Rect& position, std::string_view text);
    static bool Button(const Rect& position, std::string_view text, const GUIStyle& style);
    static bool Button(const Rect& position, const Texture* image);
    static bool Button(const Rect& position, const Texture* image, const GUIStyle& style);
    static bool Button(const Rect& position, const std::shared_ptr<Texture>& image) {
        return Button(position, image.get());
    }

    // The interface system's: the start of a frame's GUI, and whether a GUI button took the click.
    static void BeginFrame();
    static bool clickTaken() { return clickTaken_; }
    // Where the buttons of the GUI pass since the last BeginFrame lie: screen corners in GUI pixels
    // (origin top left), the matrix applied. Touches that begin on one belong to the interface.
    using Corners = std::array<Vector2, 4>;
    static std::span<const Corners> buttonAreas() { return buttonAreas_; }

private:
    static void Quad(const Texture* texture, const Rect& position, float u0, float v0, float u1, float v1,
                     const Color& tint);
    static bool ButtonBehaviour(const Rect& position, bool& hovered, bool& held);
    static bool ButtonBox(const Rect& position, const GUIStyle& style);

    static inline bool clickTaken_ = false;
    static inline std::vector<Corners> buttonAreas_;  // kept, so a steady frame allocates nothing
};

}  // namespace engine
