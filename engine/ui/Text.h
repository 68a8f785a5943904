#pragma once

#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A text in its element's rectangle. FontSize is in canvas units, so text scales with the canvas;
// each on-screen pixel size bakes its glyph atlas once.
class Text final : public Graphic {
public:
    static void Describe(TypeInfo<Text>& t);
    Text() { RaycastTarget = false; }  // labels on buttons should not hide their button's area
    void Draw(const Frame& frame) override;

    std::string Content;
    int FontSize = 32;
    TextAnchor Alignment = TextAnchor::UpperLeft;
    bool Wrap = true;
    float LineSpacing = 1.0f;
    std::shared_ptr<engine::Font> Font;  // nullptr: DejaVu Sans

    // Width and height the content takes in canvas units, wrapped at maxWidth (0: no limit).
    Vector2 preferredSize(float maxWidth) const;
};

}  // namespace engine
