/*
 * Holds the clamped blend, which limits t and leaves the mixing to LerpUnclamped, and the text
 * form for streams.
 */
#include "engine/math/Color.h"

#include <algorithm>
#include <ostream>

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
    return LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
}

std::ostream& operator<<(std::ostream& out, const Color& c) {
    return out << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace engine
