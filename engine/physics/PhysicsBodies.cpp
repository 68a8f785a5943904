/*
 * Turns collider and rigidbody components into Bullet objects and carries poses both ways between
 * them and the transforms. Components joining are queued, and Settle first places colliders, then
 * builds the bodies they belong to. Solids on a body become parts of its shape, while triggers and
 * static colliders get collision objects of their own. Around a step, SyncForStep reads changed
 * fields and transforms and WriteBack stores the results; SyncOnce does the reading for queries.
 * Trigger exits can run scripts, so they are gathered first and delivered once the states are
 * consistent again.
 */
#include "engine/physics/PhysicsBodies.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/Transform.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PhysicsObjectKind.h"
#include "engine/physics/RayStepper.h"

namespace engine {

using bullet::From;
using bullet::To;

namespace {

// Continuous bodies this small (bounding sphere radius, metres) are ray-stepped while they move at
// least their own diameter per step and touch no solid, and rejoin Bullet's world below half of that
// speed or once they hit something.
constexpr btScalar kRayStepRadius = 1.0f;

// Compares exactly, without tolerance. A NaN equals nothing, so such a pose counts as changed and
// goes on to the finite checks.
bool SamePose(const Vector3& p, const Quaternion& q, const Vector3& p2, const Quaternion& q2) {
    return p.x == p2.x && p.y == p2.y && p.z == p2.z && q.x == q2.x && q.y == q2.y && q.z == q2.z && q.w == q2.w;
}

bool SameScale(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Asked when a queued collider is placed, as it may have been disabled or marked for destruction
// since it was queued.
bool Eligible(const Collider& c) {
    const GameObject* object = c.gameObject();
    return c.enabled() && !c.IsDestroyPending() && object && object->activeInHierarchy() && !object->IsDestroyPending();
}

// The pose of a transform in an ancestor's frame (position scaled by the ancestor's scale), built from
// local values only so that it stays exactly the same while only the ancestor moves.
void PoseInAncestor(const Transform* t, const Transform* ancestor, Vector3& position, Quaternion& rotation) {
    position = Vector3::zero;
    rotation = Quaternion::identity;
    // Goes from t upwards, wrapping the result in one parent after another. For t at (1,0,0) under
    // a parent at (0,3,0) with scale 2, position is (1,0,0) and then (0,3,0) + (2,0,0) = (2,3,0).
    for (const Transform* x = t; x && x != ancestor; x = x->parent()) {
        position = x->localPosition() + x->localRotation() * Vector3::Scale(x->localScale(), position);
        rotation = x->localRotation() * rotation;
    }
    // A Bullet body's pose has no scale, so the ancestor's goes into the position: with scale 2,
    // (2,3,0) becomes (4,6,0).
    if (ancestor && t != ancestor) position = Vector3::Scale(ancestor->lossyScale(), position);
}

const char* TypeNameOf(const Component& c) { return c.type().name().c_str(); }

// Takes a state out of a list into the spares, reset as new (a body's lists keep their storage).
template <class S>
void Retire(std::vector<std::unique_ptr<S>>& list, std::vector<std::unique_ptr<S>>& spares, const S* state) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == state; });
    // A state that is not in the list is left alone.
    if (it == list.end()) return;
    if constexpr (std::is_same_v<S, BodyState>) {
        // Lists keep their room for the next body.
        auto parts = std::move((*it)->parts);
        auto triggers = std::move((*it)->triggers);
        **it = S();
        // Clearing drops the old pointers but keeps the capacity.
        parts.clear();
        triggers.clear();
        (*it)->parts = std::move(parts);
        (*it)->triggers = std::move(triggers);
    } else {
        **it = S();
    }
    // The object stays allocated and TakeSpare hands it out again, so a pointer to it left in
    // rebuild_ would later mean another body.
    spares.push_back(std::move(*it));
    list.erase(it);
}

// The list holds pointers, so the returned address stays valid while the list grows or shifts.
template <class S>
S* TakeSpare(std::vector<std::unique_ptr<S>>& list, std::vector<std::unique_ptr<S>>& spares) {
    if (spares.empty()) {
        list.push_back(std::make_unique<S>());
    } else {
        list.push_back(std::move(spares.back()));
        spares.pop_back();
    }
    return list.back().get();
}

}  // namespace

PhysicsBodies::PhysicsBodies(Engine& engine, DynamicsWorld& world, RayStepper& stepper, ContactEvents& contacts)
    : engine_(engine), world_(world), stepper_(stepper), contacts_(contacts) {}

PhysicsBodies::~PhysicsBodies() {
    for (auto& body : bodies_) {
        // A ray-stepped body is not in Bullet's dynamics world, so there is nothing to remove.
        if (body->inWorld && !body->rayStepped) world_.removeRigidBody(body->body.get());
        // The btRigidBody points at its shape without owning it, so it goes first. A shape
        // borrowed from a part is still alive here, because the collider states are handled after
        // the bodies.
        body->body.reset();
        body->ownShape.reset();
        // The component can outlive this object and must not keep a pointer to a freed state.
        body->rigidbody->state_ = nullptr;
    }
    for (auto& state : colliders_) {
        if (state->inWorld) world_.removeCollisionObject(state->object.get());
        if (state->watching) state->transform->Unwatch();
        state->object.reset();
        state->collider->state_ = nullptr;
    }
    // These transforms still count as listed in moved_, which is about to go.
    for (Transform* t : moved_) t->Unlist();
}

// ---- joining and leaving ----

void PhysicsBodies::Add(Collider& collider) { joining_.emplace_back(&collider); }

void PhysicsBodies::Remove(Collider& collider) {
    // Comes before the state check, so ignored pairs are forgotten for a collider that was never
    // placed too.
    contacts_.ForgetIgnores(collider);
    ColliderState* state = collider.state_;
    if (!state) return;
    Scratch<Event> exits;
    Detach(*state, *exits);
    collider.state_ = nullptr;
    Retire(colliders_, spareColliders_, state);
    // Delivered last, when the collider no longer has a state, so a script called from here finds
    // it fully gone.
    contacts_.DeliverExits(*exits);
}

void PhysicsBodies::TriggerChanged(Collider& collider) {
    const auto listed = [&](const Ref<Collider>& c) { return c.get() == &collider; };
    // Lists a collider once however often it flips. The sync compares the final value with the
    // placed one, so flipping there and back changes nothing.
    if (std::find_if(flipped_.begin(), flipped_.end(), listed) == flipped_.end()) flipped_.emplace_back(&collider);
}

void PhysicsBodies::Add(Rigidbody& body) {
    // Adding a body that already has a state does nothing.
    if (body.state_) return;
    BodyState* state = TakeSpare(bodies_, spareBodies_);
    state->rigidbody = &body;
    state->transform = body.transform();
    body.state_ = state;
    // Whoever puts a body into rebuild_ sets queued, and checks it first if the body may be listed
    // already; BuildBody clears it.
    state->queued = true;
    rebuild_.push_back(state);
    // Colliders below it that were static (or on another body) now belong to it.
    Scratch<Collider*> below;
    body.gameObject()->GetComponentsInChildren<Collider>(*below);
    for (Collider* c : *below) {
        // A collider without a state is skipped: if it is still waiting to join, Place will find
        // this body by itself.
        if (c->state_) joining_.emplace_back(c);
    }
}

void PhysicsBodies::Remove(Rigidbody& body) {
    BodyState* state = body.state_;
    if (!state) return;
    // Saves the velocities into the component while the btRigidBody still exists.
    RemoveBodyObject(*state);
    Scratch<Event> exits;
    Scratch<ColliderState*> attached;
    // Works on a copy, because Detach erases from parts and triggers.
    attached->assign(state->parts.begin(), state->parts.end());
    attached->insert(attached->end(), state->triggers.begin(), state->triggers.end());
    for (ColliderState* c : *attached) {
        Detach(*c, *exits);
        joining_.emplace_back(c->collider);  // they stay, as static colliders or on a body above
    }
    // Detaching parts may have queued this body for a rebuild, and its state is about to be
    // reused.
    std::erase(rebuild_, state);
    body.state_ = nullptr;
    Retire(bodies_, spareBodies_, state);
    contacts_.DeliverExits(*exits);
}

// Undoes Place, but leaves the state in the list with its order. The exits are only added to the
// caller's list, so no script runs while the state is half taken apart.
void PhysicsBodies::Detach(ColliderState& state, std::vector<Event>& exits) {
    if (state.object && state.inWorld) {
        world_.removeCollisionObject(state.object.get());
        stepper_.ObjectLeft(*state.object);
    }
    state.inWorld = false;
    state.object.reset();
    if (state.watching) {
        state.transform->Unwatch();
        state.watching = false;
    }
    if (BodyState* body = state.body) {
        if (state.part >= 0) {
            RemoveBodyObject(*body);  // its compound refers to this shape
            body->parts.erase(body->parts.begin() + state.part);
            // part is the index used for erasing, so it must match the position: after removing
            // part 1 of 0, 1, 2, the old part 2 becomes 1.
            for (std::size_t i = 0; i < body->parts.size(); ++i) body->parts[i]->part = static_cast<int>(i);
            if (!body->queued) {
                body->queued = true;
                rebuild_.push_back(body);
            }
        } else {
            // A trigger is not in the body's shape, so the body needs no rebuild.
            std::erase(body->triggers, &state);
        }
    }
    state.body = nullptr;
    state.part = -1;
    // Frees the shape, which is possible now that neither the collider's own object nor the body's
    // refers to it.
    state.shape = ColliderShape();
    contacts_.DropPairs(*state.collider, exits);
}

// Finds the nearest joined, enabled body on the collider's own object or above it. A rejected body
// still has its state and is found too, so its solids stay out of the world with it instead of
// turning static.
BodyState* PhysicsBodies::FindBodyOf(const Collider& collider) {
    for (const Transform* t = collider.transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->enabled()) {
            if (BodyState* state = rb->state_) return state;
        }
    }
    return nullptr;
}

// Takes a collider in, or takes it in again after a change of scale, trigger flag, body or place
// within the body. It ends up as a part of a body, as a body's trigger or as a static object, or
// is marked failed.
void PhysicsBodies::Place(Collider& collider) {
    Scratch<Event> scratch;
    std::vector<Event>& exits = *scratch;
    ColliderState* state = collider.state_;
    if (!state) {
        state = TakeSpare(colliders_, spareColliders_);
        state->collider = &collider;
        state->transform = collider.transform();
        // Given once, so a static collider that is placed again keeps its rank when moved ones are
        // sorted.
        state->order = nextOrder_++;
        collider.state_ = state;
    } else {
        // Clears the previous shape, object and body link, so the code below starts from the same
        // state as for a new collider.
        Detach(*state, exits);
    }
    state->failed = false;
    Transform* t = collider.transform();
    state->scale = t->lossyScale();
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    BodyState* body = FindBodyOf(collider);
    // The scale is built into the shape, so a later change of scale means placing the collider
    // again.
    ColliderShape shape = collider.BuildShape(state->scale);
    // On failure the collider keeps its state but has no object and no body. Exits from its
    // earlier placement are still delivered.
    auto fail = [&](const std::string& problem) {
        Debug::LogWarning(TypeNameOf(collider), " on '", collider.name(), "': ", problem,
                          "; left out of the simulation");
        state->failed = true;
        contacts_.DeliverExits(exits);
    };
    if (!shape.problem.empty()) return fail(shape.problem);
    if (!bullet::IsFinite(position) || !bullet::IsFinite(rotation)) return fail("its position is not a number");
    if (collider.IsConcave() && body && !body->rigidbody->isKinematic) {
        return fail("this shape can't be part of a moving body, only of a static or kinematic one");
    }
    state->shape = std::move(shape);
    state->trigger = collider.isTrigger;
    state->body = body;
    const btTransform offset(btQuaternion::getIdentity(), To(state->shape.offset));
    if (body) {
        const Transform* bodyTransform = body->rigidbody->transform();
        PoseInAncestor(t, bodyTransform, state->localPosition, state->localRotation);
        // The shape's pose within the body: a child at (0,1,0), unrotated, with a shape offset of
        // (0,0.5,0) gives (0,1.5,0).
        state->local = bullet::Pose(state->localPosition, state->localRotation) * offset;
        if (!state->trigger) {
            state->part = static_cast<int>(body->parts.size());
            body->parts.push_back(state);
            // The body leaves the world until Settle rebuilds it with the new part. Its velocity
            // and pending forces are kept for that.
            RemoveBodyObject(*body);
            if (!body->queued) {
                body->queued = true;
                rebuild_.push_back(body);
            }
        } else {
            // The trigger follows the body as a separate object, so the body itself can stay as it
            // is.
            body->triggers.push_back(state);
        }
    }
    if (!body || state->trigger) {
        state->object = std::make_unique<btCollisionObject>();
        btCollisionObject& object = *state->object;
        object.setCollisionShape(state->shape.shape.get());
        // The user index tells which type the user pointer has: ColliderState here, BodyState for
        // the objects made in BuildBody.
        object.setUserPointer(state);
        object.setUserIndex(kColliderObject);
        int flags = state->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (body) {
            object.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            object.setActivationState(DISABLE_DEACTIVATION);
            // If the body is out of the world, BuildBody adds this trigger when the body goes in.
            if (body->inWorld) {
                // Brings the btRigidBody up to date, as its pose is read on the next line.
                if (body->rayStepped) stepper_.Flush(*body);
                object.setWorldTransform(body->body->getWorldTransform() * state->local);
                world_.addCollisionObject(&object, btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
                state->inWorld = true;
            }
        } else {
            object.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            // Set before the object is added, because Bullet takes its first bounding box from
            // this pose.
            object.setWorldTransform(bullet::Pose(position, rotation) * offset);
            // Static objects are not paired with each other, triggers among them included.
            world_.addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            object.setActivationState(ISLAND_SLEEPING);  // not refreshed every step
            state->inWorld = true;
            // From here on its transform's changes are listed, one not yet read included.
            t->Watch(moved_);
            state->watching = true;
        }
    }
    contacts_.DeliverExits(exits);
}

// Takes a body and its triggers out of the world and saves what BuildBody needs to carry on:
// velocities in the component, forces not yet applied in the state. Without a btRigidBody it does
// nothing.
void PhysicsBodies::RemoveBodyObject(BodyState& body) {
    if (!body.body) return;
    if (body.inWorld) {
        if (body.rayStepped) stepper_.Flush(body);
        Rigidbody& rb = *body.rigidbody;
        // A kinematic body's component velocities are left as they are.
        if (!body.kinematic) {
            rb.velocity_ = From(body.body->getLinearVelocity());
            rb.angularVelocity_ = From(body.body->getAngularVelocity());
        }
        body.pendingForce = body.body->getTotalForce();
        body.pendingTorque = body.body->getTotalTorque();
        if (body.rayStepped) {
            stepper_.Leave(body, false);
        } else {
            // Both steps need the btRigidBody, which is destroyed further down.
            world_.removeRigidBody(body.body.get());
            stepper_.ObjectLeft(*body.body);
        }
    }
    body.inWorld = false;
    body.body.reset();
    body.ownShape.reset();
    // Triggers keep their collision objects, so BuildBody can put the same ones back.
    for (ColliderState* trigger : body.triggers) {
        if (trigger->inWorld) {
            world_.removeCollisionObject(trigger->object.get());
            stepper_.ObjectLeft(*trigger->object);
        }
        trigger->inWorld = false;
    }
}

// Makes a new btRigidBody from the component's fields and the current parts. It may be called on a
// live body, whose motion is then carried over.
void PhysicsBodies::BuildBody(BodyState& body) {
    RemoveBodyObject(body);
    body.queued = false;
    // A rejected body stays out until its state is retired and reset, which happens when the
    // component is removed.
    if (body.rejected) return;
    Rigidbody& rb = *body.rigidbody;
    const Transform* t = rb.transform();
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    if (!bullet::IsFinite(position) || !bullet::IsFinite(rotation)) return Reject(rb, "position is not a number");
    // Written as a negated test so that a NaN mass fails too. A kinematic body's mass is not used.
    if (!rb.isKinematic && !(rb.mass > 0 && std::isfinite(rb.mass))) return Reject(rb, "mass is not a positive number");
    btCollisionShape* shape = nullptr;
    body.compound = false;
    // One part exactly at the body's origin lends its own shape. No parts give an empty shape, and
    // anything else a compound: a single collider offset by (0,1,0) already needs one.
    if (body.parts.size() == 1 && body.parts[0]->local == btTransform::getIdentity()) {
        shape = body.parts[0]->shape.shape.get();
    } else if (body.parts.empty()) {
        body.ownShape = std::make_unique<btEmptyShape>();
        shape = body.ownShape.get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.parts.size()));
        for (ColliderState* part : body.parts) compound->addChildShape(part->local, part->shape.shape.get());
        shape = compound.get();
        body.ownShape = std::move(compound);
        body.compound = true;
    }
    // Also true without parts. It lets the sync skip the parts of a body that has not moved.
    body.partsOnOwnObject = std::all_of(body.parts.begin(), body.parts.end(),
                                        [&](const ColliderState* part) { return part->transform == body.transform; });
    // Bullet takes mass 0 to mean that forces don't move the body.
    const btScalar mass = rb.isKinematic ? 0.0f : rb.mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && !body.parts.empty()) shape->calculateLocalInertia(mass, inertia);
    // An empty shape has no inertia to calculate, so the mass is used on each axis, e.g. (2,2,2)
    // for mass 2. Torque can then still turn the body.
    if (mass > 0 && body.parts.empty()) inertia = btVector3(1, 1, 1) * mass;
    // No motion state is passed; poses are set directly and read back by WritePose.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bullet::Pose(position, rotation);
    // Bullet's default thresholds put slow bodies to sleep; keep them going.
    info.m_linearSleepingThreshold = 0.01f;
    info.m_angularSleepingThreshold = 0.01f;
    body.body = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *body.body;
    b.setUserPointer(&body);
    b.setUserIndex(kBodyObject);
    if (rb.isKinematic) {
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setActivationState(DISABLE_DEACTIVATION);
    }
    // Set before the body is added, since Bullet gives a body world gravity on adding unless this
    // flag is there.
    if (!rb.useGravity) b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const bool continuous = rb.collisionDetectionMode != CollisionDetectionMode::Discrete;
    body.rayEligible = false;
    // A compound is not convex in Bullet, so a body with several parts gets neither the sweep nor
    // ray stepping.
    if (continuous && shape->isConvex()) {
        btVector3 low, high;
        shape->getAabb(btTransform::getIdentity(), low, high);
        // The shortest side of the bounding box. At 0.2, the sweep starts once a step moves the
        // body more than 0.05, with a sphere of radius 0.08, which is less than half that side.
        const btScalar inner = (high - low).minAxis() == 0 ? (high - low).x() : (high - low)[(high - low).minAxis()];
        b.setCcdMotionThreshold(inner * 0.25f);
        b.setCcdSweptSphereRadius(inner * 0.4f);
        btVector3 centre;
        btScalar radius = 0;
        shape->getBoundingSphere(centre, radius);
        body.rayRadius = radius;
        // Ray stepping is for dynamic bodies with one small shape at their origin.
        body.rayEligible =
            !rb.isKinematic && body.parts.size() == 1 && !body.compound && radius > 0 && radius <= kRayStepRadius;
        body.rayCheckStart = true;
    }
    world_.addRigidBody(&b, rb.isKinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter,
                        btBroadphaseProxy::AllFilter);
    if (!rb.useGravity) b.setGravity(btVector3(0, 0, 0));
    body.inWorld = true;
    // The values just used must be recorded before ApplyBodyFields runs. It would otherwise see a
    // difference and call BuildBody again, without end.
    body.kinematic = rb.isKinematic;
    body.mass = rb.mass;
    body.gravity = rb.useGravity;
    body.detection = rb.collisionDetectionMode;
    // Usually differs from the component's drag, so the call below sets the damping.
    body.drag = body.angularDrag = -1;
    ApplyBodyFields(body);
    if (!rb.isKinematic) {
        b.setLinearVelocity(To(rb.velocity_));
        b.setAngularVelocity(To(rb.angularVelocity_));
        // Hands back the forces saved when the previous btRigidBody was removed, so a rebuild
        // between steps does not lose them.
        b.applyCentralForce(body.pendingForce);
        b.applyTorque(body.pendingTorque);
    }
    body.pendingForce = body.pendingTorque = btVector3(0, 0, 0);
    // The pose the body was built from, so the next sync does not take it for a move.
    body.position = position;
    body.rotation = rotation;
    for (ColliderState* trigger : body.triggers) {
        if (!trigger->object) continue;
        // Triggers may be new or may have waited outside the world, so they are put at the body's
        // pose before they are added.
        trigger->object->setWorldTransform(b.getWorldTransform() * trigger->local);
        if (!trigger->inWorld) {
            world_.addCollisionObject(trigger->object.get(), btBroadphaseProxy::KinematicFilter,
                                      btBroadphaseProxy::AllFilter);
            trigger->inWorld = true;
        }
    }
}

// Compares the component's fields with the values last applied. Kinematic state, detection mode
// and a dynamic body's mass need a new btRigidBody; gravity and drag are changed in place.
void PhysicsBodies::ApplyBodyFields(BodyState& body) {
    Rigidbody& rb = *body.rigidbody;
    if (rb.isKinematic != body.kinematic || rb.collisionDetectionMode != body.detection ||
        (!rb.isKinematic && rb.mass != body.mass)) {
        return BuildBody(body);
    }
    if (rb.useGravity != body.gravity) {
        btRigidBody& b = Editable(body);
        body.gravity = rb.useGravity;
        b.setFlags(rb.useGravity ? b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (!body.kinematic) b.setGravity(rb.useGravity ? world_.getGravity() : btVector3(0, 0, 0));
        // A sleeping body would not react to the new gravity.
        b.activate(true);
    }
    if (rb.drag != body.drag || rb.angularDrag != body.angularDrag) {
        btRigidBody& b = Editable(body);
        body.drag = rb.drag;
        body.angularDrag = rb.angularDrag;
        // Velocity decays as e^(-drag t).
        auto damping = [](float drag) { return std::isfinite(drag) && drag > 0 ? 1.0f - std::exp(-drag) : 0.0f; };
        // Bullet scales velocity by (1 - damping)^t, so 1 - e^(-drag) gives the decay above: drag
        // 1 means damping 0.632, leaving 0.368 of the speed after one second. Zero, negative,
        // infinite or NaN drag gives no damping.
        b.setDamping(damping(rb.drag), damping(rb.angularDrag));
    }
}

btRigidBody& PhysicsBodies::Editable(BodyState& body) { return body.rayStepped ? stepper_.Edit(body) : *body.body; }

void PhysicsBodies::Reject(Rigidbody& body, const char* problem) {
    // SyncForStep compares this count to notice that scripts may have run during its pass.
    ++rejections_;
    Debug::LogWarning("Rigidbody on '", body.name(), "': the ", problem, "; left out of the simulation");
    BodyState* state = body.state_;
    if (!state) return;
    state->rejected = true;
    RemoveBodyObject(*state);
    // Comes after RemoveBodyObject, which writes the old velocities into the component.
    body.velocity_ = Vector3::zero;
    body.angularVelocity_ = Vector3::zero;
    Scratch<Event> exits;
    // Parts and triggers stay attached to the rejected body; just their pairs end.
    for (ColliderState* c : state->parts) contacts_.DropPairs(*c->collider, *exits);
    for (ColliderState* c : state->triggers) contacts_.DropPairs(*c->collider, *exits);
    contacts_.DeliverExits(*exits);
}

void PhysicsBodies::Settle() {
    // Repeats because each half can cause more work: placing queues bodies for a rebuild, and a
    // rejection's exits may run scripts that add colliders.
    while (!joining_.empty() || !rebuild_.empty()) {
        while (!joining_.empty()) {
            Scratch<Ref<Collider>> joining;
            // Swapped out first, so that whatever joins during the loop goes into a fresh list.
            joining->swap(joining_);
            for (const Ref<Collider>& ref : *joining) {
                Collider* c = ref.get();
                // The reference is null once its collider is gone.
                if (c && Eligible(*c)) Place(*c);
            }
        }
        Scratch<BodyState*> rebuild;
        rebuild->swap(rebuild_);
        // Runs after the queued colliders are placed, so a body that gains three of them is built
        // once, not three times.
        for (BodyState* body : *rebuild) BuildBody(*body);
    }
}

// ---- poses ----

void PhysicsBodies::SyncForStep(std::int64_t step, float seconds) {
    Settle();
    const std::uint64_t rejections = rejections_;
    switching_.clear();
    const StepTime time{step, seconds};
    SyncFromTransforms(&time);
    // A join, rebuild or rejection (whose exits call scripts) may change bodies already passed.
    if (joining_.empty() && rebuild_.empty() && rejections_ == rejections) {
        // Nothing joined or left during the pass, so the pointers gathered in it still hold.
        for (BodyState* body : switching_) stepper_.Switch(*body);
        return;
    }
    // The gathered list may be out of date, so it is not used. The stepper goes over the bodies
    // again once they are settled.
    Settle();
    stepper_.Update(bodies_, step, seconds);
}

// Colliders whose isTrigger changed are taken in again; one pass over the bodies reads their fields
// and transforms; static colliders are read only when their transforms changed.
void PhysicsBodies::SyncFromTransforms(const StepTime* time) {
    for (const Ref<Collider>& ref : flipped_) {
        Collider* c = ref.get();
        const ColliderState* state = c ? c->state_ : nullptr;
        if (state && !state->failed && c->isTrigger != state->trigger) joining_.emplace_back(c);
    }
    flipped_.clear();
    for (auto& up : bodies_) {
        BodyState& body = *up;
        if (!body.inWorld) continue;
        ApplyBodyFields(body);
        // Changed fields can lead to a rebuild, and that to a rejection.
        if (!body.inWorld) continue;
        Transform* t = body.transform;
        const bool moved = t->hasChanged;
        if (moved) {
            t->hasChanged = false;
            const Vector3 p = t->position();
            const Quaternion q = t->rotation();
            // The flag can be set without a real change, and moving the body for nothing would
            // wake it and reset its contact step.
            if (!SamePose(p, q, body.position, body.rotation)) {
                if (!bullet::IsFinite(p) || !bullet::IsFinite(q)) {
                    Reject(*body.rigidbody, "position is not a number");
                    continue;
                }
                const btTransform pose = bullet::Pose(p, q);
                btRigidBody& b = Editable(body);
                b.setWorldTransform(pose);
                // Both poses are set, so Bullet sees a jump and no travel in between.
                b.setInterpolationWorldTransform(pose);
                b.activate(true);
                // Bullet's world has no bounding box to refresh for a ray-stepped body.
                if (!body.rayStepped) world_.updateSingleAabb(body.body.get());
                body.contactStep = -2;  // moved away from what it touched
                body.rayCheckStart = true;
                body.position = p;
                body.rotation = q;
                MoveBodyTriggers(body);
            }
        }
        // Parts whose object was scaled, or moved within the body, are placed again.
        auto check = [&](ColliderState* part) {
            Transform* pt = part->transform;
            if (pt != t && !pt->hasChanged) return;
            // The body's own flag was cleared above, so moved stands in for it when a part sits on
            // the same object.
            if (pt == t && !moved) return;
            pt->hasChanged = false;
            Vector3 lp;
            Quaternion lq;
            // Built from local values, so a child that was merely carried along by its body
            // compares equal and is not placed again.
            PoseInAncestor(pt, t, lp, lq);
            if (!SameScale(pt->lossyScale(), part->scale) ||
                !SamePose(lp, lq, part->localPosition, part->localRotation)) {
                joining_.emplace_back(part->collider);
            }
        };
        if (moved || !body.partsOnOwnObject) {
            for (ColliderState* part : body.parts) check(part);
        }
        for (ColliderState* trigger : body.triggers) check(trigger);
        if (!body.rayStepped) body.velocityBefore = From(body.body->getLinearVelocity());  // a ray step keeps its own
        // Bodies are listed, not switched here, because a later body in the pass may still cause a
        // change that makes the list useless.
        if (time && stepper_.Wants(body, time->step, time->seconds) != body.rayStepped) switching_.push_back(&body);
    }
    // Static colliders are read only when their transform changed, in the order they joined.
    Scratch<Transform*> moved;
    moved->swap(moved_);
    Scratch<ColliderState*> statics;
    for (Transform* t : *moved) {
        // Lets the transform be listed again at its next change.
        t->Unlist();
        if (!t->hasChanged) continue;
        for (const auto& component : t->gameObject()->components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            // watching is set for static colliders, so a body's triggers on the same object are
            // passed over.
            if (collider && collider->state_ && collider->state_->watching) statics->push_back(collider->state_);
        }
    }
    // The order in which the transforms changed therefore has no effect on the order of the
    // updates.
    std::sort(statics->begin(), statics->end(), [](const auto* a, const auto* b) { return a->order < b->order; });
    for (ColliderState* state : *statics) {
        state->transform->hasChanged = false;
        MoveStatic(*state);
    }
}

void PhysicsBodies::MoveStatic(ColliderState& state) {
    const Transform* t = state.transform;
    if (!SameScale(t->lossyScale(), state.scale)) {
        // The shape was built for the old scale, so Place has to make a new one.
        joining_.emplace_back(state.collider);
        return;
    }
    const Vector3 p = t->position();
    const Quaternion q = t->rotation();
    if (!bullet::IsFinite(p) || !bullet::IsFinite(q)) {
        joining_.emplace_back(state.collider);  // Place reports it and leaves it out
        return;
    }
    state.object->setWorldTransform(bullet::Pose(p, q) *
                                    btTransform(btQuaternion::getIdentity(), To(state.shape.offset)));
    // The object is set as sleeping, so Bullet does not refresh its bounding box by itself.
    world_.updateSingleAabb(state.object.get());
}

void PhysicsBodies::SyncOnce() {
    // Runs on each call, so a collider added between two queries of one frame is found by the
    // second.
    Settle();
    const std::int64_t frame = engine_.clock().frameCount;
    const double fixedTime = engine_.clock().fixedTime;
    // Both values are compared because several steps can fall within one frame.
    if (frame == syncedFrame_ && fixedTime == syncedFixedTime_) return;
    // Noted before the sync, so a query made by a script during it returns above instead of
    // starting another.
    syncedFrame_ = frame;
    syncedFixedTime_ = fixedTime;
    SyncFromTransforms(nullptr);
    // The sync may have queued colliders or bodies again.
    Settle();
}

void PhysicsBodies::MoveBodyTriggers(BodyState& body) {
    if (!body.body) return;
    for (ColliderState* trigger : body.triggers) {
        if (!trigger->inWorld) continue;
        trigger->object->setWorldTransform(body.body->getWorldTransform() * trigger->local);
        world_.updateSingleAabb(trigger->object.get());
    }
}

// Needs an up-to-date btRigidBody; for a ray-stepped body, WriteBack flushes first.
void PhysicsBodies::WritePose(BodyState& body) {
    const btTransform& pose = body.body->getWorldTransform();
    const Vector3 p = From(pose.getOrigin());
    // The rotation is left alone when the body did not turn.
    if (body.rayStepped && !body.rayTurned) return WritePosition(body, p);
    body.transform->SetPositionAndRotation(p, From(pose.getRotation()));
    PoseWritten(body);
}

void PhysicsBodies::WritePosition(BodyState& body, const Vector3& p) {
    body.transform->SetPosition(p);
    PoseWritten(body);
}

void PhysicsBodies::PoseWritten(BodyState& body) {
    Transform* t = body.transform;
    // Writing the pose is not a script's move; a flag left set would have the next sync check it
    // as one.
    t->hasChanged = false;
    // Read back from the transform, since its value may differ by rounding from what was written
    // and SamePose compares exactly.
    body.position = t->position();
    body.rotation = t->rotation();
    if (!body.partsOnOwnObject) {
        for (ColliderState* part : body.parts) part->transform->hasChanged = false;
    }
    for (ColliderState* trigger : body.triggers) trigger->transform->hasChanged = false;
}

void PhysicsBodies::WriteBack() {
    for (auto& up : bodies_) {
        BodyState& body = *up;
        // A body with this flag set is passed over once, its triggers included.
        if (body.poseWritten) {
            body.poseWritten = false;
            continue;
        }
        // Kinematic bodies follow their transforms, and a sleeping body has no new pose to write.
        if (!body.inWorld || body.kinematic || !body.body->isActive()) continue;
        if (body.rayStepped) stepper_.Flush(body);
        WritePose(body);
        MoveBodyTriggers(body);
    }
    // Queries later in this frame can then skip reading the transforms just written.
    syncedFrame_ = engine_.clock().frameCount;
    syncedFixedTime_ = engine_.clock().fixedTime;
}

}  // namespace engine
