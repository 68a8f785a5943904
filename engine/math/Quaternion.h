#pragma once

#include <iosfwd>

#include "engine/math/Vector3.h"

namespace engine {

// A rotation. Positive angles follow the right-hand rule on the axis as written in x right, y up, z forward:
// AngleAxis(90, up) turns forward to right, AngleAxis(90, right) turns forward to down. Compares exactly; q and -q
// are the same rotation, so compare rotations with Angle or Dot.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    // Construction; the default is the identity.
    constexpr Quaternion() = default;
    constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

    static const Quaternion identity;

    // Degrees; roll about z first, then pitch about x, then yaw about y (q = yaw * pitch * roll).
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& angles);
    static Quaternion AngleAxis(float angle, const Vector3& axis);  // a zero axis gives the identity
    // Turns forward onto forward's direction, keeping the turned up in the plane of forward and up. A zero forward
    // gives the identity; with up parallel to forward (or zero), the smallest turn from forward is used.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
    // The smallest turn taking from's direction onto to's; opposite vectors turn half a circle about some
    // perpendicular.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    // Composition; a * b applies b first, then a.
    Quaternion operator*(const Quaternion& b) const;
    Vector3 operator*(const Vector3& v) const;
    constexpr bool operator==(const Quaternion&) const = default;

    // Queries
    // Each angle in [0, 360). At pitch +-90 all the turn about the vertical goes into y and z is 0.
    Vector3 eulerAngles() const;
    // Angle in degrees [0, 360]; the identity reports angle 0 about right.
    void ToAngleAxis(float& angle, Vector3& axis) const;
    Quaternion normalized() const;  // the identity for a zero quaternion
    void Normalize();

    // Operations
    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(const Quaternion& a, const Quaternion& b);  // degrees in [0, 180]
    static Quaternion Normalize(const Quaternion& q);

    // Interpolation along the shorter arc; the plain forms clamp t to [0, 1].
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);  // normalised linear
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);  // constant angular speed
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns at most maxDegreesDelta towards to without overshooting it; a negative delta turns away.
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
};

// "(x, y, z, w)", for the debug log and test failures.
std::ostream& operator<<(std::ostream& out, const Quaternion& q);

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

}  // namespace engine
