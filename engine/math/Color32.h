#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/math/Color.h"

namespace engine {

// A colour as 8-bit channels, as stored in images and vertex data. Compares exactly.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    // Construction; the default is opaque black.
    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) : r(r), g(g), b(b), a(a) {}
    // Each channel clamped to [0, 1], then rounded to the nearest of the 256 steps.
    Color32(const Color& c);  // implicit, both ways, so either form can be passed where the other is wanted
    operator Color() const;

    constexpr bool operator==(const Color32&) const = default;

    static Color32 Lerp(const Color32& from, const Color32& to, float t);  // t clamped to [0, 1]
};

// "RGBA(r, g, b, a)" with channels as numbers 0 to 255.
std::ostream& operator<<(std::ostream& out, const Color32& c);

}  // namespace engine
