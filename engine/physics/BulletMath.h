/*
 * Copies vectors and quaternions component by component between the two libraries, and adds the
 * finite and absolute-value helpers with which collider code refuses bad fields and handles
 * mirrored scales.
 */
#pragma once

// Conversions between the engine's maths and Bullet's; the two share axes, units and quaternion
// layout, so values map one to one.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::bullet {

inline btVector3 To(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion To(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 From(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion From(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
// Bullet's constructor takes the rotation first, the reverse of the parameters here.
inline btTransform Pose(const Vector3& position, const Quaternion& rotation) {
    return btTransform(To(rotation), To(position));
}

inline bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
// fmax returns the other operand when one is NaN, so a NaN component is hidden unless all three
// are NaN; use IsFinite to find bad values.
inline float MaxAbs(const Vector3& v) { return std::fmax(std::fabs(v.x), std::fmax(std::fabs(v.y), std::fabs(v.z))); }
inline Vector3 Abs(const Vector3& v) { return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }

}  // namespace engine::bullet
