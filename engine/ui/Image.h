#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

// How much of an Image shows, from which side.
enum class FillMethod {
    None,        // the whole rectangle
    Horizontal,  // origin 0 left, 1 right
    Vertical,    // origin 0 bottom, 1 top
    Radial,      // a sweep about the centre; origin 0 bottom, 1 right, 2 top, 3 left
};

// A rectangle of colour, or of a sprite tinted by the colour; optionally filled only in part.
class Image final : public Graphic {
public:
    static void Describe(TypeInfo<Image>& t);
    void Draw(const Frame& frame) override;

    std::shared_ptr<Texture> Sprite;  // nullptr: plain colour
    engine::FillMethod FillMethod = engine::FillMethod::None;
    int FillOrigin = 0;
    float FillAmount = 1.0f;  // 0..1
    bool FillClockwise = true;
};

}  // namespace engine
