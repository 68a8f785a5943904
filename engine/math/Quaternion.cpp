#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Below this cos(pitch), yaw and roll turn about nearly the same axis and float rounding decides how the turn splits
// between them. Folding the roll into yaw there moves the rotation by less than 0.0002 degrees, and the threshold
// is a dozen times the cos(pitch) that float products aimed exactly at a pole come out with.
constexpr double kGimbalPoleCos = 1e-6;

glm::quat ToGlm(const Quaternion& q) { return glm::quat(q.w, q.x, q.y, q.z); }
glm::dquat ToGlmDouble(const Quaternion& q) { return glm::dquat(q.w, q.x, q.y, q.z); }
glm::vec3 ToGlm(const Vector3& v) { return glm::vec3(v.x, v.y, v.z); }
glm::dvec3 ToGlmDouble(const Vector3& v) { return glm::dvec3(v.x, v.y, v.z); }

Quaternion FromGlm(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromGlm(const glm::dquat& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z), static_cast<float>(q.w)};
}
Vector3 FromGlm(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// Degrees into [0, 360) as a float, with no -0 and nothing that rounds up to 360.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0) {
        wrapped += 360.0;
    }
    const auto result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result + 0.0f;
}

// Some unit vector at right angles to the unit vector v.
glm::dvec3 AnyPerpendicular(const glm::dvec3& v) {
    glm::dvec3 axis = glm::cross(v, glm::dvec3(1, 0, 0));
    if (glm::dot(axis, axis) < 1e-6) {
        axis = glm::cross(v, glm::dvec3(0, 1, 0));
    }
    return glm::normalize(axis);
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // Built in double so that large or repeated angles do not drift.
    const glm::dquat yaw = glm::angleAxis(glm::radians(static_cast<double>(y)), glm::dvec3(0, 1, 0));
    const glm::dquat pitch = glm::angleAxis(glm::radians(static_cast<double>(x)), glm::dvec3(1, 0, 0));
    const glm::dquat roll = glm::angleAxis(glm::radians(static_cast<double>(z)), glm::dvec3(0, 0, 1));
    return FromGlm(yaw * pitch * roll);
}

Quaternion Quaternion::Euler(const Vector3& angles) { return Euler(angles.x, angles.y, angles.z); }

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    const glm::dvec3 direction = ToGlmDouble(axis);
    const double length = glm::length(direction);
    if (length < 1e-12) {
        return identity;
    }
    return FromGlm(glm::angleAxis(glm::radians(static_cast<double>(angle)), direction / length));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 newForward = forward.normalized();
    if (newForward == Vector3::zero) {
        return identity;
    }
    const Vector3 newRight = Vector3::Cross(up.normalized(), newForward);
    if (newRight.sqrMagnitude() < 1e-12f) {
        return FromToRotation(Vector3::forward, newForward);
    }
    const Vector3 right = newRight.normalized();
    const Vector3 newUp = Vector3::Cross(newForward, right);
    // The columns are where right, up and forward end up.
    const glm::mat3 basis(ToGlm(right), ToGlm(newUp), ToGlm(newForward));
    return FromGlm(glm::normalize(glm::quat_cast(basis)));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    // In double: nearly opposite vectors leave only a tiny w, which float would swamp.
    const glm::dvec3 a = ToGlmDouble(from);
    const glm::dvec3 b = ToGlmDouble(to);
    const double lengthA = glm::length(a);
    const double lengthB = glm::length(b);
    if (lengthA < 1e-12 || lengthB < 1e-12) {
        return identity;
    }
    const glm::dvec3 unitA = a / lengthA;
    const glm::dvec3 unitB = b / lengthB;
    // Half way between the identity and the full turn: axis cross(a, b), w = 1 + cos(angle).
    const glm::dvec3 axis = glm::cross(unitA, unitB);
    const glm::dquat half(1.0 + glm::dot(unitA, unitB), axis.x, axis.y, axis.z);
    const double length = glm::length(half);
    if (length < 1e-12) {
        const glm::dvec3 perpendicular = AnyPerpendicular(unitA);
        return FromGlm(glm::dquat(0.0, perpendicular.x, perpendicular.y, perpendicular.z));
    }
    return FromGlm(half / length);
}

Quaternion Quaternion::operator*(const Quaternion& b) const { return FromGlm(ToGlm(*this) * ToGlm(b)); }

Vector3 Quaternion::operator*(const Vector3& v) const { return FromGlm(ToGlm(*this) * ToGlm(v)); }

Vector3 Quaternion::eulerAngles() const {
    glm::dquat q = ToGlmDouble(*this);
    const double length = glm::length(q);
    if (length < 1e-12) {
        return Vector3::zero;
    }
    q /= length;

    // The rotation matrix of yaw * pitch * roll, by element (row, column).
    const double m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const double m02 = 2 * (q.x * q.z + q.w * q.y);
    const double m10 = 2 * (q.x * q.y + q.w * q.z);
    const double m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const double m12 = 2 * (q.y * q.z - q.w * q.x);
    const double m20 = 2 * (q.x * q.z - q.w * q.y);
    const double m22 = 1 - 2 * (q.x * q.x + q.y * q.y);

    // cos(pitch) from two elements rather than from asin, which loses half its digits near the poles.
    const double sinPitch = -m12;
    const double cosPitch = std::hypot(m02, m22);
    const double pitch = std::atan2(sinPitch, cosPitch);
    double yaw = 0;
    double roll = 0;
    if (cosPitch > kGimbalPoleCos) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        yaw = std::atan2(-m20, m00);
    }
    return {WrapDegrees(glm::degrees(pitch)), WrapDegrees(glm::degrees(yaw)), WrapDegrees(glm::degrees(roll))};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    const Quaternion q = normalized();
    const Vector3 vector(q.x, q.y, q.z);
    const float sinHalf = vector.magnitude();
    if (sinHalf < 1e-7f) {
        angle = 0;
        axis = Vector3::right;
        return;
    }
    angle = 2 * std::atan2(sinHalf, q.w) * Mathf::Rad2Deg;
    axis = vector / sinHalf;
}

Quaternion Quaternion::normalized() const { return Normalize(*this); }

void Quaternion::Normalize() { *this = Normalize(*this); }

Quaternion Quaternion::Normalize(const Quaternion& q) {
    const float length = std::sqrt(Dot(q, q));
    if (length < 1e-12f) {
        return identity;
    }
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float sqrLength = Dot(q, q);
    if (sqrLength == 0) {
        return identity;
    }
    return {-q.x / sqrLength, -q.y / sqrLength, -q.z / sqrLength, q.w / sqrLength};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The angle of the turn from a to b; atan2 stays precise for small angles, where acos of the dot does not.
    const Quaternion delta = Inverse(a.normalized()) * b.normalized();
    const float sinHalf = Vector3(delta.x, delta.y, delta.z).magnitude();
    return 2 * std::atan2(sinHalf, std::fabs(delta.w)) * Mathf::Rad2Deg;
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float side = Dot(a, b) < 0 ? -1.0f : 1.0f;
    const float wa = 1 - t;
    const float wb = t * side;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const Quaternion from = a.normalized();
    Quaternion to = b.normalized();
    float cosAngle = Dot(from, to);
    if (cosAngle < 0) {
        to = {-to.x, -to.y, -to.z, -to.w};
        cosAngle = -cosAngle;
    }
    float wa = 1 - t;
    float wb = t;
    // Nearly equal rotations: the arc is a straight line to float precision and sin(angle) would divide by ~0.
    if (cosAngle < 0.9995f) {
        const float angle = std::acos(cosAngle);
        const float sinAngle = std::sin(angle);
        wa = std::sin((1 - t) * angle) / sinAngle;
        wb = std::sin(t * angle) / sinAngle;
    }
    return Normalize(
        {from.x * wa + to.x * wb, from.y * wa + to.y * wb, from.z * wa + to.z * wb, from.w * wa + to.w * wb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0 || maxDegreesDelta >= angle) {
        return to;
    }
    return SlerpUnclamped(from, to, maxDegreesDelta / angle);
}

std::ostream& operator<<(std::ostream& out, const Quaternion& q) {
    return out << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
