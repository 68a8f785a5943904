/*
 * Implements the Vector3 operations that need square roots, trigonometry or branching; the plain
 * arithmetic is constexpr in the header. Slerp and RotateTowards share one scheme: split each
 * input into length and unit direction, turn within the plane of both directions, then put a
 * length back. Vectors too short to have a direction fall back to straight-line movement or a zero
 * result, so no division by a tiny length takes place. Apart from SmoothDamp, which updates the
 * caller's velocity, the static functions depend on their arguments alone and keep no state
 * between calls.
 */
#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr float kNormalizeThreshold = 1e-5f;
// Below this squared length a vector has no usable direction for angles and projections.
constexpr float kSqrLengthEpsilon = 1e-15f;

// Any unit vector at right angles to the unit vector v.
Vector3 AnyPerpendicular(const Vector3& v) {
    // Crossing with right fails when v lies along the x axis, as the result shrinks to zero; up is
    // then far from parallel to v. For v = (1, 0, 0) the first cross is zero and the second gives
    // (0, 0, 1).
    Vector3 axis = Vector3::Cross(v, Vector3::right);
    if (axis.sqrMagnitude() < 1e-6f) {
        axis = Vector3::Cross(v, Vector3::up);
    }
    return axis.normalized();
}

// Unit vector in the plane of the unit vectors a and b, at right angles to a, on b's side.
Vector3 PerpendicularTowards(const Vector3& a, const Vector3& b) {
    // Removing the part of b along a leaves the part at right angles. With a = (1, 0, 0) and b =
    // (0.6, 0.8, 0) the dot is 0.6, the remainder (0, 0.8, 0) and the result (0, 1, 0).
    const Vector3 perpendicular = b - a * Vector3::Dot(a, b);
    // Equal or opposite directions leave no remainder and define no plane. A half turn still needs
    // one to turn in, so an arbitrary perpendicular is picked.
    if (perpendicular.sqrMagnitude() < 1e-12f) {
        return AnyPerpendicular(a);
    }
    return perpendicular.normalized();
}

}  // namespace

float& Vector3::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Vector3 index must be 0, 1 or 2");
    }
}

float Vector3::operator[](int index) const {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Vector3 index must be 0, 1 or 2");
    }
}

float Vector3::magnitude() const { return std::sqrt(sqrMagnitude()); }

Vector3 Vector3::normalized() const {
    const float length = magnitude();
    // (3, 0, 4) has length 5 and gives (0.6, 0, 0.8). A NaN length fails the comparison and gives
    // zero too.
    return length > kNormalizeThreshold ? *this / length : zero;
}

void Vector3::Normalize() { *this = normalized(); }

Vector3 Vector3::Normalize(const Vector3& v) { return v.normalized(); }

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }

// The inputs need not be unit length: the cross length and the dot both scale with the product of
// the two lengths, which cancels in atan2. For (2, 0, 0) and (0, 3, 0) these are 6 and 0, giving
// 90 degrees.
float Vector3::Angle(const Vector3& from, const Vector3& to) {
    if (from.sqrMagnitude() < kSqrLengthEpsilon || to.sqrMagnitude() < kSqrLengthEpsilon) {
        return 0;
    }
    // atan2 keeps its precision for nearly parallel vectors, where acos of the dot product loses it.
    return std::atan2(Cross(from, to).magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The cross product is normal to the turning plane, and its side relative to axis picks the
    // sign. From right to up is +90 about forward and -90 about back.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::Min(const Vector3& a, const Vector3& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Vector3 Vector3::Max(const Vector3& a, const Vector3& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < kSqrLengthEpsilon) {
        return zero;
    }
    // Dividing by the squared length lets onNormal have any usable length. Projecting (3, 4, 0) on
    // (2, 0, 0) gives 6 / 4 = 1.5, times the normal (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    // inNormal must be unit length, as it is not normalised here. (1, -1, 0) off (0, 1, 0) has a
    // dot of -1 and becomes (1, 1, 0).
    return inDirection - inNormal * (2 * Dot(inNormal, inDirection));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    // Comparing squares saves the square root for vectors already within the limit. A zero vector
    // returns here, so the division below can't meet a zero length. (6, 8, 0) with a limit of 5 is
    // scaled by 5 / 10 to (3, 4, 0).
    if (sqrLength <= maxLength * maxLength) {
        return v;
    }
    return v * (maxLength / std::sqrt(sqrLength));
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f));
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float lengthA = a.magnitude();
    const float lengthB = b.magnitude();
    // A vector this short has no direction to turn from or to, so the blend is a straight line.
    if (lengthA < kNormalizeThreshold || lengthB < kNormalizeThreshold) {
        return LerpUnclamped(a, b, t);
    }
    const Vector3 dirA = a / lengthA;
    const Vector3 dirB = b / lengthB;
    const float angle = std::atan2(Cross(dirA, dirB).magnitude(), Dot(dirA, dirB));
    const Vector3 side = PerpendicularTowards(dirA, dirB);
    // dirA and side act as the x and y axes of the turning plane, so angle * t of 0 gives dirA and
    // the full angle gives dirB. From (2, 0, 0) to (0, 4, 0) at t = 0.5 the direction is at 45
    // degrees and the length is 3.
    const Vector3 direction = dirA * std::cos(angle * t) + side * std::sin(angle * t);
    return direction * (lengthA + (lengthB - lengthA) * t);
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 toTarget = target - current;
    const float distance = toTarget.magnitude();
    // The second test matters for a negative delta, which moves away from the target: at zero
    // distance the first test fails and the division below would be by zero.
    if (distance <= maxDistanceDelta || distance == 0) {
        return target;
    }
    return current + toTarget / distance * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float lengthCurrent = current.magnitude();
    const float lengthTarget = target.magnitude();
    if (lengthCurrent < kNormalizeThreshold || lengthTarget < kNormalizeThreshold) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const Vector3 dirCurrent = current / lengthCurrent;
    const Vector3 dirTarget = target / lengthTarget;
    // The angle is in radians from 0 to pi, so the turn limits below always enclose 0. At an angle
    // of pi / 2, a delta of 2 stops at pi / 2 on the target direction, and one of -3 stops at -pi
    // / 2, facing away from it.
    const float angle = std::atan2(Cross(dirCurrent, dirTarget).magnitude(), Dot(dirCurrent, dirTarget));
    // Turning away (a negative delta) stops once the vectors point opposite ways.
    const float turn = std::clamp(maxRadiansDelta, angle - Mathf::PI, angle);
    const Vector3 side = PerpendicularTowards(dirCurrent, dirTarget);
    const Vector3 direction = dirCurrent * std::cos(turn) + side * std::sin(turn);
    return direction * Mathf::MoveTowards(lengthCurrent, lengthTarget, maxMagnitudeDelta);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    // A critically damped spring, integrated with a Taylor approximation of its exponential decay.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float step = omega * deltaTime;
    // For smoothTime 0.2 and deltaTime 0.02, step is 0.2 and decay about 0.819, close to
    // exp(-0.2). A zero deltaTime gives a decay of 1 and leaves position and velocity as they
    // were, apart from rounding.
    const float decay = 1.0f / (1.0f + step + 0.48f * step * step + 0.235f * step * step * step);

    // Limiting the gap that the spring sees is what limits the speed. The spring then aims at
    // clampedTarget, a nearer point on the way to the real target.
    const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;
    // This must read the velocity from the previous call, before the next line replaces it.
    const Vector3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;

    // Never overshoot: past the target means we have arrived.
    if (Dot(target - current, output - target) > 0) {
        output = target;
        // A leftover velocity would carry the next call past the target again.
        velocity = zero;
    }
    return output;
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
