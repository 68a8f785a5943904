/*
 * Passes velocities, forces and torques on to the physics system while the body holds a state_,
 * and answers from its own fields otherwise. Enabling adds the body to that system; disabling or
 * destroying it takes it out. A velocity, force or torque must first get past Rejects, while
 * position and rotation go straight to the object's transform.
 */
#include "engine/physics/Rigidbody.h"

#include <string>

#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// The numbers repeat the enumerators' order in the header, so a mode inserted there must be
// entered here with its own value.
template <>
struct EnumNames<CollisionDetectionMode> {
    static constexpr std::pair<const char*, int> values[] = {
        {"Discrete", 0}, {"Continuous", 1}, {"ContinuousDynamic", 2}};
};

void Rigidbody::Describe(TypeInfo<Rigidbody>& t) {
    t.Field("mass", &Rigidbody::mass);
    t.Field("drag", &Rigidbody::drag);
    t.Field("angularDrag", &Rigidbody::angularDrag);
    t.Field("useGravity", &Rigidbody::useGravity);
    t.Field("isKinematic", &Rigidbody::isKinematic);
    t.Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode);
    // Bound to the stored field, not to SetVelocity, so a value that comes in this way skips
    // Rejects.
    t.Field("velocity", &Rigidbody::velocity_);
    t.Field("angularVelocity", &Rigidbody::angularVelocity_);
}

Rigidbody::~Rigidbody() {
    if (state_ && PhysicsSystem::HasInstance()) PhysicsSystem::Instance().Remove(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem::HasInstance()) PhysicsSystem::Instance().Add(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsSystem::HasInstance()) PhysicsSystem::Instance().Remove(*this);
}

// True means the caller must drop the value. Without a state_ the value is dropped with no report.
bool Rigidbody::Rejects(const Vector3& value, const char* what) {
    if (bullet::IsFinite(value)) return false;
    if (PhysicsSystem::HasInstance() && state_) {
        PhysicsSystem::Instance().Reject(*this, (std::string(what) + " is not a number").c_str());
    }
    return true;
}

Vector3 Rigidbody::velocity() const {
    return PhysicsSystem::HasInstance() && state_ ? PhysicsSystem::Instance().Velocity(*this) : velocity_;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (Rejects(value, "velocity")) return;
    // Stored even while simulated, so the getter has a value to return once state_ is null.
    velocity_ = value;
    if (PhysicsSystem::HasInstance() && state_) PhysicsSystem::Instance().SetVelocity(*this, value);
}

Vector3 Rigidbody::angularVelocity() const {
    return PhysicsSystem::HasInstance() && state_ ? PhysicsSystem::Instance().AngularVelocity(*this) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (Rejects(value, "angular velocity")) return;
    angularVelocity_ = value;
    if (PhysicsSystem::HasInstance() && state_) PhysicsSystem::Instance().SetAngularVelocity(*this, value);
}

Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::SetPosition(const Vector3& value) { transform()->SetPosition(value); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::SetRotation(const Quaternion& value) { transform()->SetRotation(value); }

bool Rigidbody::isSimulated() const {
    return PhysicsSystem::HasInstance() && PhysicsSystem::Instance().IsSimulated(*this);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (Rejects(force, "force")) return;
    // Outside the system a force is lost, not saved for later as a velocity is.
    if (PhysicsSystem::HasInstance() && state_) PhysicsSystem::Instance().AddForce(*this, force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (Rejects(torque, "torque")) return;
    if (PhysicsSystem::HasInstance() && state_) PhysicsSystem::Instance().AddTorque(*this, torque, mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    const Vector3 bodyPosition = position();
    const float distance = Vector3::Distance(bodyPosition, explosionPosition);
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // With force 100, radius 10 and distance 4 the falloff is 0.6, a push of 60; at exactly the
    // radius it is 0.
    const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    // Only the direction uses the lowered origin. A body at (3, 0, 0), an explosion at zero and a
    // modifier of 4 give (3, 4, 0), so (0.6, 0.8, 0), with the distance still 3.
    Vector3 direction = bodyPosition - (explosionPosition - Vector3::up * upwardsModifier);
    // A body within a millionth of the lowered origin has no usable direction and is pushed
    // straight up.
    direction = direction.sqrMagnitude() > 1e-12f ? direction.normalized() : Vector3::up;
    AddForce(direction * (explosionForce * falloff), mode);
}

}  // namespace engine
