/*
 * Builds, combines and applies 4x4 transforms, leaving products, inverses, transposes and
 * determinants to glm and working on the elements directly elsewhere. A matrix crosses to glm
 * through ToGlm, and a result that is a matrix comes back through FromGlm. Both are plain copies
 * of sixteen floats, since both sides store columns one after another. Calls share no changing
 * state, and only SetColumn and SetRow modify the matrix they are called on.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>
#include <ostream>
#include <stdexcept>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

glm::mat4 ToGlm(const Matrix4x4& matrix) { return glm::make_mat4(matrix.data()); }

Matrix4x4 FromGlm(const glm::mat4& matrix) {
    Matrix4x4 result;
    const float* source = glm::value_ptr(matrix);
    for (int i = 0; i < 16; ++i) {
        result.m[i] = source[i];
    }
    return result;
}

void CheckIndex(int index) {
    if (index < 0 || index > 3) {
        throw std::out_of_range("Matrix4x4 row or column must be 0 to 3");
    }
}

}  // namespace

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // Gives Translate * Rotate * Scale without the two products. Scaling whole columns of the
    // rotation stretches the input axes before they are turned; scaling rows would stretch the
    // result after the turn.
    Matrix4x4 result = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        result(row, 0) *= scale.x;
        result(row, 1) *= scale.y;
        result(row, 2) *= scale.z;
    }
    result(0, 3) = position.x;
    result(1, 3) = position.y;
    result(2, 3) = position.z;
    return result;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& offset) {
    Matrix4x4 result;
    result(0, 3) = offset.x;
    result(1, 3) = offset.y;
    result(2, 3) = offset.z;
    return result;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    // mat4_cast gives a pure rotation only for a unit quaternion. A zero quaternion normalizes to
    // the identity, so it yields the identity matrix.
    const Quaternion q = rotation.normalized();
    return FromGlm(glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z)));
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 result;
    result(0, 0) = scale.x;
    result(1, 1) = scale.y;
    result(2, 2) = scale.z;
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
    // Cotangent of half the vertical angle: 90 degrees gives 1 / tan(45) = 1.
    const float focal = 1.0f / std::tan(fovYDegrees * Mathf::Deg2Rad * 0.5f);
    const float depth = farPlane - nearPlane;
    // Starts from zero, not the identity, because element (3, 3) must be 0 for w to come out as z
    // alone.
    Matrix4x4 result = zero;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    // With planes at 1 and 3 these two elements are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3
    // gives 3 / 3 = 1. The planes must differ, as depth is a divisor.
    result(2, 2) = (farPlane + nearPlane) / depth;
    result(2, 3) = -2.0f * farPlane * nearPlane / depth;
    result(3, 2) = 1.0f;
    return result;
}

Vector4 Matrix4x4::GetColumn(int index) const {
    CheckIndex(index);
    // A column is four adjacent floats, so column 3, the translation, starts at m[12]. Row
    // elements lie four apart and go through operator() instead.
    const float* column = m + index * 4;
    return {column[0], column[1], column[2], column[3]};
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    CheckIndex(index);
    float* target = m + index * 4;
    target[0] = column.x;
    target[1] = column.y;
    target[2] = column.z;
    target[3] = column.w;
}

Vector4 Matrix4x4::GetRow(int index) const {
    CheckIndex(index);
    return {(*this)(index, 0), (*this)(index, 1), (*this)(index, 2), (*this)(index, 3)};
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    CheckIndex(index);
    (*this)(index, 0) = row.x;
    (*this)(index, 1) = row.y;
    (*this)(index, 2) = row.z;
    (*this)(index, 3) = row.w;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const { return FromGlm(ToGlm(*this) * ToGlm(b)); }

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    const glm::vec4 result = ToGlm(*this) * glm::vec4(v.x, v.y, v.z, v.w);
    return {result.x, result.y, result.z, result.w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    // The 1 lets the translation column take effect.
    const Vector4 result = *this * Vector4(point, 1.0f);
    return result.xyz() / result.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& point) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * point.x + a(0, 1) * point.y + a(0, 2) * point.z + a(0, 3),
            a(1, 0) * point.x + a(1, 1) * point.y + a(1, 2) * point.z + a(1, 3),
            a(2, 0) * point.x + a(2, 1) * point.y + a(2, 2) * point.z + a(2, 3)};
}

// Leaves out column 3, so moving an object does not alter its directions. Scale still changes the
// length of the result.
Vector3 Matrix4x4::MultiplyVector(const Vector3& vector) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * vector.x + a(0, 1) * vector.y + a(0, 2) * vector.z,
            a(1, 0) * vector.x + a(1, 1) * vector.y + a(1, 2) * vector.z,
            a(2, 0) * vector.x + a(2, 1) * vector.y + a(2, 2) * vector.z};
}

Matrix4x4 Matrix4x4::inverse() const {
    const glm::mat4 matrix = ToGlm(*this);
    // Inverting divides by the determinant. Only an exact 0 is caught here; a nearly singular
    // matrix is still inverted and can give very large elements.
    if (glm::determinant(matrix) == 0.0f) {
        return zero;
    }
    return FromGlm(glm::inverse(matrix));
}

Matrix4x4 Matrix4x4::transpose() const { return FromGlm(glm::transpose(ToGlm(*this))); }

float Matrix4x4::determinant() const { return glm::determinant(ToGlm(*this)); }

std::ostream& operator<<(std::ostream& out, const Matrix4x4& matrix) {
    for (int row = 0; row < 4; ++row) {
        out << (row == 0 ? "[" : " ") << matrix(row, 0) << ", " << matrix(row, 1) << ", " << matrix(row, 2) << ", "
            << matrix(row, 3) << (row == 3 ? "]" : "\n");
    }
    return out;
}

}  // namespace engine
