#pragma once

#include <iosfwd>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

// A 4x4 transform acting on column vectors (p' = M * p), stored column-major as OpenGL expects.
struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[column * 4 + row]

    // Construction; the default is the identity.
    constexpr Matrix4x4() = default;
    // From columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& offset);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    // OpenGL clip space for a camera looking down +z: w is the distance ahead, NDC z runs from -1 at nearPlane to
    // +1 at farPlane.
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);

    // Element access
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr float* data() { return m; }
    constexpr const float* data() const { return m; }
    // Columns and rows 0 to 3; any other index throws std::out_of_range.
    Vector4 GetColumn(int index) const;
    void SetColumn(int index, const Vector4& column);
    Vector4 GetRow(int index) const;
    void SetRow(int index, const Vector4& row);

    // Operations
    Matrix4x4 operator*(const Matrix4x4& b) const;  // applies b first
    Vector4 operator*(const Vector4& v) const;
    constexpr bool operator==(const Matrix4x4&) const = default;
    // Full transform including the divide by w, for projections.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine transform: ignores the bottom row, cheaper when the matrix has no projection.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Rotation and scale only, for directions.
    Vector3 MultiplyVector(const Vector3& vector) const;

    // Queries
    Matrix4x4 inverse() const;  // all zeros for a singular matrix
    Matrix4x4 transpose() const;
    float determinant() const;
};

// Four rows of four, for the debug log and test failures.
std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix);

inline constexpr Matrix4x4 Matrix4x4::identity{};
inline constexpr Matrix4x4 Matrix4x4::zero{Vector4::zero, Vector4::zero, Vector4::zero, Vector4::zero};

}  // namespace engine
