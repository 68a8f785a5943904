/*
 * Holds the 2D vector operations that need a square root, a bounds check or the standard library.
 * Lengths derive from sqrMagnitude, and code that divides by a length first returns early or picks
 * another result when it is zero.
 */
#include "engine/math/Vector2.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

namespace engine {

namespace {

constexpr float kNormalizeThreshold = 1e-5f;

}  // namespace

float& Vector2::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Vector2 index must be 0 or 1");
    }
}

float Vector2::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Vector2 index must be 0 or 1");
    }
}

float Vector2::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector2 Vector2::normalized() const {
    const float length = magnitude();
    // A NaN length fails this comparison too, so it also gives zero.
    return length > kNormalizeThreshold ? *this / length : zero;
}

void Vector2::Normalize() { *this = normalized(); }

float Vector2::Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 toTarget = target - current;
    const float distance = toTarget.magnitude();
    // The zero test matters for a negative maxDistanceDelta, which gets past the first test and
    // would divide 0 by 0.
    if (distance <= maxDistanceDelta || distance == 0) {
        return target;
    }
    // From (0, 0) towards (3, 4) by 2: distance 5, direction (0.6, 0.8), result (1.2, 1.6).
    return current + toTarget / distance * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    // Comparing squares saves the root for vectors that need shortening. (3, 4) limited to 2.5 has
    // 25 > 6.25, so it is scaled by 0.5 to (1.5, 2).
    if (sqrLength <= maxLength * maxLength) {
        return v;
    }
    return v * (maxLength / std::sqrt(sqrLength));
}

// Works per component, so the result may equal neither input: (1, 5) and (3, 2) give (1, 2).
Vector2 Vector2::Min(const Vector2& a, const Vector2& b) { return {std::min(a.x, b.x), std::min(a.y, b.y)}; }

Vector2 Vector2::Max(const Vector2& a, const Vector2& b) { return {std::max(a.x, b.x), std::max(a.y, b.y)}; }

std::ostream& operator<<(std::ostream& out, const Vector2& v) { return out << '(' << v.x << ", " << v.y << ')'; }

}  // namespace engine
