/*
 * Defines a four-channel float colour whose arithmetic works channel by channel, alpha included,
 * and can run at compile time. The compound operators and LerpUnclamped are built on the plain
 * ones, so a change to those reaches them all. Results may leave the nominal range, which lets
 * sums and differences pass through intermediate values unharmed.
 */
#pragma once

#include <iosfwd>

namespace engine {

// An RGBA colour, components nominally in [0, 1]; arithmetic does not clamp. Compares exactly.
struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    // Construction; the default is opaque black.
    constexpr Color() = default;
    // Alpha keeps its member default of 1, so three components give an opaque colour.
    constexpr Color(float r, float g, float b) : r(r), g(g), b(b) {}
    constexpr Color(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}

    // Only declared here, because Color is still incomplete inside its own body; the constexpr
    // definitions follow the class.
    static const Color white;
    static const Color black;
    static const Color red;
    static const Color green;
    static const Color blue;
    static const Color yellow;
    static const Color cyan;
    static const Color magenta;
    static const Color gray;
    static const Color grey;
    static const Color clear;  // transparent black

    // Arithmetic, on all four channels
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha too: opaque white times 0.5 is half-grey at alpha 0.5, not an opaque grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    constexpr Color& operator+=(const Color& o) { return *this = *this + o; }
    constexpr Color& operator-=(const Color& o) { return *this = *this - o; }
    constexpr Color& operator*=(const Color& o) { return *this = *this * o; }
    constexpr Color& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Color&) const = default;

    // Interpolation; Lerp clamps t to [0, 1].
    static Color Lerp(const Color& from, const Color& to, float t);
    // Outside [0, 1] t extrapolates: a channel going from 0.2 to 0.6 reaches 0.8 at t = 1.5.
    static constexpr Color LerpUnclamped(const Color& from, const Color& to, float t) {
        return from + (to - from) * t;
    }
};

constexpr Color operator*(float s, const Color& c) { return c * s; }
// "RGBA(r, g, b, a)", for the debug log and test failures.
std::ostream& operator<<(std::ostream& out, const Color& c);

// Inline, so each source file that includes the header shares one definition.
inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 1, 0, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::clear{0, 0, 0, 0};

}  // namespace engine
