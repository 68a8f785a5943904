/*
 * Passes a collider's enabling, disabling and trigger changes to the PhysicsSystem when there is
 * one, and answers queries from the simulation or the object's transform. A set state_ is what
 * marks the collider as known to the system.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Normally gone through OnDisable already; this covers objects that end without it.
    if (state_ && PhysicsSystem::HasInstance()) PhysicsSystem::Instance().Remove(*this);
}

void Collider::OnEnable() {
    if (PhysicsSystem::HasInstance()) PhysicsSystem::Instance().Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem::HasInstance()) PhysicsSystem::Instance().Remove(*this);
}

void Collider::TriggerFlagChanged() {
    if (state_ && PhysicsSystem::HasInstance()) PhysicsSystem::Instance().TriggerChanged(*this);
}

// Without a simulation state the answer comes from the hierarchy instead.
Rigidbody* Collider::attachedRigidbody() const {
    if (PhysicsSystem::HasInstance() && state_) return PhysicsSystem::Instance().BodyOf(*this);
    return GetComponentInParent<Rigidbody>();
}

bool Collider::isSimulated() const {
    return PhysicsSystem::HasInstance() && PhysicsSystem::Instance().IsSimulated(*this);
}

// Only position and rotation are undone; the scale stays in the local point, because ContainsLocal
// scales the shape rather than the point.
bool Collider::ContainsPoint(const Vector3& worldPoint) const {
    const Transform* t = transform();
    const Vector3 local = Quaternion::Inverse(t->rotation()) * (worldPoint - t->position());
    return ContainsLocal(local, t->lossyScale());
}

}  // namespace engine
