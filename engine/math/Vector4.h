#pragma once

#include <iosfwd>

#include "engine/math/Vector3.h"

namespace engine {

// Four floats: homogeneous points, matrix columns and rows, packed shader parameters. Compares exactly.
struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    // Construction
    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // w = 1 makes a point, w = 0 a direction.
    constexpr Vector4(const Vector3& v, float w) : x(v.x), y(v.y), z(v.z), w(w) {}
    constexpr Vector3 xyz() const { return {x, y, z}; }

    static const Vector4 zero;
    static const Vector4 one;

    // Arithmetic
    constexpr Vector4 operator+(const Vector4& o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(const Vector4& o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr Vector4 operator/(float s) const { return {x / s, y / s, z / s, w / s}; }
    constexpr Vector4& operator+=(const Vector4& o) { return *this = *this + o; }
    constexpr Vector4& operator-=(const Vector4& o) { return *this = *this - o; }
    constexpr Vector4& operator*=(float s) { return *this = *this * s; }
    constexpr Vector4& operator/=(float s) { return *this = *this / s; }
    constexpr bool operator==(const Vector4&) const = default;

    // 0 is x up to 3 is w; any other index throws std::out_of_range.
    float& operator[](int index);
    float operator[](int index) const;

    // Queries
    float magnitude() const;
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // Unit length, or zero when shorter than 1e-5.
    Vector4 normalized() const;

    // Operations
    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t);  // t clamped to [0, 1]
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }
};

constexpr Vector4 operator*(float s, const Vector4& v) { return v * s; }
// "(x, y, z, w)", for the debug log and test failures.
std::ostream& operator<<(std::ostream& out, const Vector4& v);

inline constexpr Vector4 Vector4::zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::one{1, 1, 1, 1};

}  // namespace engine
