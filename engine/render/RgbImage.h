#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color32.h"

namespace engine {

// 24-bit pixels, red, green, blue, row 0 at the top: what a screen capture reads.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 3

    // x from the left, y from the top; opaque.
    Color32 GetPixel(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return Color32(pixels[at], pixels[at + 1], pixels[at + 2], 255);
    }
};

}  // namespace engine
