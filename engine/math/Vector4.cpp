/*
 * Implements the Vector4 operations that need a square root, a bounds check or stream output; the
 * remaining arithmetic is constexpr in the header. Length and normalisation treat w like the other
 * three components.
 */
#include "engine/math/Vector4.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

namespace engine {

float& Vector4::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Vector4 index must be 0 to 3");
    }
}

float Vector4::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        case 3: return w;
        default: throw std::out_of_range("Vector4 index must be 0 to 3");
    }
}

float Vector4::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector4 Vector4::normalized() const {
    const float length = magnitude();
    // w is divided too, so (0, 3, 0, 4) becomes (0, 0.6, 0, 0.8). A NaN length fails the test and
    // gives zero.
    return length > 1e-5f ? *this / length : zero;
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

std::ostream& operator<<(std::ostream& out, const Vector4& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace engine
