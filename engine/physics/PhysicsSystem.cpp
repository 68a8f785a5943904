/*
 * Builds and owns the Bullet world with its helpers, and is the front through which the rest of
 * the engine reaches them. Joining and leaving go to PhysicsBodies, rays and overlaps to
 * PhysicsQueries, while velocities and forces are applied here. A fixed step runs in a strict
 * order: sync, simulate, write back, gather contacts, dispatch them. A body's velocity may live in
 * its Rigidbody, its btRigidBody or the RayStepper, so the accessors first find out which one
 * holds it.
 */
#include "engine/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SystemInstance.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/RayStepper.h"

namespace engine {

using bullet::From;
using bullet::To;

// ---- construction ----

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {
    // Built in order of need: each object takes pointers or references to ones made before it.
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->m_deferedcollide = true;  // new pairs of moved bodies found in one pass per step, not one per move
    // Taken while the concrete type is still known, as RayStepper reads the broadphase's trees
    // directly. Moving the unique_ptr doesn't move the object, so the reference stays valid.
    const btDbvtBroadphase& dbvt = *broadphase;
    broadphase_ = std::move(broadphase);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    contacts_ = std::make_unique<ContactEvents>(engine_);
    filter_ = std::make_unique<PairFilter>(*contacts_);
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
    stepper_ = std::make_unique<RayStepper>(*world_, dbvt, *filter_);
    // Set afterwards because the two need each other: the stepper is built on the world, and the
    // world calls the stepper. The raw pointer holds, since the destructor ends the world before
    // the stepper.
    world_->rayStep = [stepper = stepper_.get()](btScalar seconds, bool settled) { stepper->Step(seconds, settled); };
    bodies_ = std::make_unique<PhysicsBodies>(engine_, *world_, *stepper_, *contacts_);
    queries_ = std::make_unique<PhysicsQueries>(*world_, *dispatcher_, *stepper_, *bodies_, *contacts_);
    // In place before anything can join, so no pair is made unfiltered.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(To(gravity_));
    world_->setForceUpdateAllAabbs(false);  // static objects are updated when they move
    if (instance_) Debug::LogWarning("A second PhysicsSystem was created; the newest one answers queries");
    instance_ = this;
    // Registered last, when all that a step uses exists.
    engine_.AddSystem(this);
}

PhysicsSystem& PhysicsSystem::Instance() { return RunningInstance(instance_, "No PhysicsSystem is running"); }

PhysicsSystem::~PhysicsSystem() {
    // The engine is touched only if it is still the current one.
    if (Engine::HasCurrent() && &Engine::Current() == &engine_) engine_.RemoveSystem(this);
    // Users go before what they use: the queries refer to the bodies, and the bodies to the world,
    // the stepper and the contacts.
    queries_.reset();
    bodies_.reset();  // out of the world before it goes
    world_.reset();
    // A replaced system that ends later leaves the newer one in place.
    if (instance_ == this) instance_ = nullptr;
}

// ---- the step ----

void PhysicsSystem::OnFixedStep(float seconds) {
    // Counted first, so the first step is number 1, and the sync and the gathering see the same
    // number.
    ++step_;
    bodies_->SyncForStep(step_, seconds);
    // With 0 substeps Bullet takes one step of exactly the given time, keeping no remainder: 0.02
    // in is one step of 0.02.
    world_->stepSimulation(seconds, 0, seconds);
    // Written back before the events go out, so their handlers see this step's poses.
    bodies_->WriteBack();
    // Ray-stepped bodies leave no manifolds in the dispatcher, so their contacts are passed in
    // separately.
    contacts_->Gather(*world_, *dispatcher_, stepper_->contacts(), step_);
    contacts_->Dispatch();
}

// ---- joining and leaving ----

void PhysicsSystem::Add(Collider& collider) { bodies_->Add(collider); }
void PhysicsSystem::Remove(Collider& collider) { bodies_->Remove(collider); }
void PhysicsSystem::Add(Rigidbody& body) { bodies_->Add(body); }
void PhysicsSystem::Remove(Rigidbody& body) { bodies_->Remove(body); }
void PhysicsSystem::TriggerChanged(Collider& collider) { bodies_->TriggerChanged(collider); }
void PhysicsSystem::Reject(Rigidbody& body, const char* problem) { bodies_->Reject(body, problem); }
BodyState* PhysicsSystem::StateOf(const Rigidbody& body) { return body.state_; }

// ---- bodies ----

Vector3 PhysicsSystem::Velocity(const Rigidbody& body) const {
    const BodyState* state = body.state_;
    // Bullet doesn't drive the body in these cases, so the value kept on the Rigidbody is the
    // answer.
    if (!state || !state->inWorld || state->kinematic) return body.velocity_;
    // A ray-stepped body's btRigidBody can lag behind the motion the stepper keeps.
    return From(state->rayStepped ? stepper_->Velocity(*state) : state->body->getLinearVelocity());
}

// Needs a body whose state_ is set, as do the other setters and AddForce and AddTorque.
void PhysicsSystem::SetVelocity(Rigidbody& body, const Vector3& value) {
    BodyState* state = body.state_;
    // A body still waiting to join is settled now, so that the value isn't lost; inWorld is tested
    // only afterwards because settling can change it.
    if (state->queued) bodies_->Settle();
    if (!state->inWorld || state->kinematic) return;
    // No waking here: outside Bullet's world the body never sleeps.
    if (state->rayStepped) return stepper_->SetVelocity(*state, To(value));
    state->body->setLinearVelocity(To(value));
    // Setting a velocity doesn't wake a btRigidBody, and a sleeping one wouldn't move.
    state->body->activate(true);
}

Vector3 PhysicsSystem::AngularVelocity(const Rigidbody& body) const {
    const BodyState* state = body.state_;
    // Ray-stepped bodies need no case of their own: the motion kept apart from the btRigidBody is
    // only used without spin.
    return state && state->inWorld && !state->kinematic ? From(state->body->getAngularVelocity())
                                                        : body.angularVelocity_;
}

void PhysicsSystem::SetAngularVelocity(Rigidbody& body, const Vector3& value) {
    BodyState* state = body.state_;
    if (state->queued) bodies_->Settle();
    if (!state->inWorld || state->kinematic) return;
    // Asked of PhysicsBodies rather than taken from state->body, since a ray-stepped body's
    // btRigidBody can be behind its motion.
    btRigidBody& b = bodies_->Editable(*state);
    b.setAngularVelocity(To(value));
    b.activate(true);
}

// Force and Acceleration act over the next step, Impulse and VelocityChange at once. For a mass of
// 2 and a value of 10, a step of 0.02 adds 0.1 to the speed with Force and 0.2 with Acceleration;
// Impulse adds 5 and VelocityChange 10.
void PhysicsSystem::AddForce(Rigidbody& body, const Vector3& force, ForceMode mode) {
    BodyState* state = body.state_;
    if (state->queued) bodies_->Settle();
    if (!state->inWorld || state->kinematic) return;
    btRigidBody& b = bodies_->Editable(*state);
    // Bullet keeps the inverse, where 0 means immovable; mass then becomes 0 instead of a division
    // by zero.
    const btScalar mass = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(To(force));
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(To(force) * mass);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(To(force));
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + To(force));
            break;
    }
    b.activate(true);
}

void PhysicsSystem::AddTorque(Rigidbody& body, const Vector3& torque, ForceMode mode) {
    BodyState* state = body.state_;
    if (state->queued) bodies_->Settle();
    if (!state->inWorld || state->kinematic) return;
    btRigidBody& b = bodies_->Editable(*state);
    const btMatrix3x3& inverseInertia = b.getInvInertiaTensorWorld();
    // An axis that can't turn has inverse inertia 0, which makes the tensor singular. It has no
    // inverse then, and an Acceleration torque is dropped.
    const bool invertible = std::fabs(inverseInertia.determinant()) > 1e-20f;
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(To(torque));
            break;
        case ForceMode::Acceleration:
            // Torque is inertia times angular acceleration: with inverse inertia 0.5 on each axis,
            // an acceleration of 3 needs a torque of 6.
            if (invertible) b.applyTorque(inverseInertia.inverse() * To(torque));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(To(torque));
            break;
        case ForceMode::VelocityChange:
            // Added directly, so neither inertia nor step length plays a part.
            b.setAngularVelocity(b.getAngularVelocity() + To(torque));
            break;
    }
    b.activate(true);
}

void PhysicsSystem::WakeUp(Rigidbody& body) {
    if (body.state_ && body.state_->inWorld) body.state_->body->activate(true);
}

// Null for a collider without a state or a body.
Rigidbody* PhysicsSystem::BodyOf(const Collider& collider) const {
    const ColliderState* state = collider.state_;
    return state && state->body ? state->body->rigidbody : nullptr;
}

bool PhysicsSystem::IsSimulated(const Collider& collider) const {
    const ColliderState* state = collider.state_;
    if (!state || state->failed) return false;
    if (state->inWorld) return true;
    // A collider that is part of a body has no object of its own in the world, so it counts when
    // the body is in.
    return state->part >= 0 && state->body && state->body->inWorld;
}

bool PhysicsSystem::IsSimulated(const Rigidbody& body) const { return body.state_ && body.state_->inWorld; }

std::size_t PhysicsSystem::colliderCount() const {
    // Walks all registered colliders on each call, since being in the world can depend on the
    // body.
    return static_cast<std::size_t>(std::count_if(bodies_->colliders().begin(), bodies_->colliders().end(),
                                                  [&](const auto& s) { return IsSimulated(*s->collider); }));
}

// Counts registered bodies, whether or not they are in the world now.
std::size_t PhysicsSystem::bodyCount() const { return bodies_->bodies().size(); }

std::size_t PhysicsSystem::raySteppedCount() const { return stepper_->bodies().size(); }

// ---- queries ----

std::optional<RaycastHit> PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) {
    return queries_->Raycast(origin, direction, maxDistance);
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vector3& centre, float radius) {
    // Allocates for each call; frequent callers can keep a list and use the other overload.
    std::vector<Collider*> out;
    OverlapSphere(centre, radius, out);
    return out;
}

void PhysicsSystem::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out) {
    queries_->OverlapSphere(centre, radius, out);
}

void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) { queries_->IgnoreCollision(a, b, ignore); }

bool PhysicsSystem::IsIgnored(const Collider* a, const Collider* b) const { return contacts_->IsIgnored(a, b); }

void PhysicsSystem::SetGravity(const Vector3& value) {
    // Checked before anything changes, since one NaN here would spread into the velocity of each
    // falling body.
    if (!bullet::IsFinite(value)) {
        Debug::LogWarning("Physics.gravity: (", value.x, ", ", value.y, ", ", value.z, ") is not a number; unchanged");
        return;
    }
    gravity_ = value;
    world_->setGravity(To(value));
    for (const auto& body : bodies_->bodies()) {
        if (!body->inWorld) continue;
        body->body->activate(true);
        // Ray-stepped bodies are out of Bullet's world, so its setGravity doesn't reach them;
        // those with gravity off are left alone.
        if (body->rayStepped && body->gravity)
            bodies_->Editable(*body).setGravity(To(value));  // the world sets its own
    }
}

}  // namespace engine
