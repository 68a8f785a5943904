/*
 * Converts between float and 8-bit colours and blends the latter by way of floats, so a blend is
 * rounded once, at the end.
 */
#include "engine/math/Color32.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace engine {

namespace {

std::uint8_t ToByte(float channel) {
    // The negated test also sends NaN to 0.
    if (!(channel > 0.0f)) {
        return 0;
    }
    // The cap at 1 keeps the product within a byte; halves round up, so 0.5 gives 127.5 and then
    // 128.
    return static_cast<std::uint8_t>(std::lround(std::min(channel, 1.0f) * 255.0f));
}

}  // namespace

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32::operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Color32 Color32::Lerp(const Color32& from, const Color32& to, float t) {
    return Color::Lerp(static_cast<Color>(from), static_cast<Color>(to), t);
}

std::ostream& operator<<(std::ostream& out, const Color32& c) {
    return out << "RGBA(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ')';
}

}  // namespace engine
