#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactEvents.h"

class btRigidBody;

namespace engine {

class Collider;
class DynamicsWorld;
class Engine;
class RayStepper;
class Rigidbody;
class Transform;
struct BodyState;
struct ColliderState;

// The colliders and bodies in the world, built from their components and kept in step with them.
// Joining is settled at the next step or query, leaving happens at once (with the trigger exits it
// causes). Before a step, transforms that changed move their bodies and changed fields rebuild them;
// after it, dynamic bodies write their poses back.
class PhysicsBodies {
public:
    PhysicsBodies(Engine& engine, DynamicsWorld& world, RayStepper& stepper, ContactEvents& contacts);
    ~PhysicsBodies();  // takes everything out of the world
    PhysicsBodies(const PhysicsBodies&) = delete;
    PhysicsBodies& operator=(const PhysicsBodies&) = delete;

    // Joining and leaving
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Reject(Rigidbody& body, const char* problem);
    void TriggerChanged(Collider& collider);  // taken in again at the next step if it differs
    void Settle();                            // adds what joined since, rebuilds changed bodies

    // Poses
    // Before a step: settles, syncs, and hands the ray stepper the bodies that leave or rejoin Bullet's
    // dynamics world, found in the same pass when nothing joins or goes meanwhile.
    void SyncForStep(std::int64_t step, float seconds);
    void SyncOnce();   // before queries: once per frame and step
    void WriteBack();  // after a step; the transforms are in step until the next frame or step
    // A dynamic body's pose into its transform, which is then in step (its triggers are not moved).
    static void WritePose(BodyState& body);
    // The same for a ray-stepped body that did not turn, from its position.
    static void WritePosition(BodyState& body, const Vector3& position);

    // A body's btRigidBody, to change; a ray-stepped one's is brought up to date first.
    btRigidBody& Editable(BodyState& body);

    const std::vector<std::unique_ptr<BodyState>>& bodies() const { return bodies_; }  // in or out of the world
    const std::vector<std::unique_ptr<ColliderState>>& colliders() const { return colliders_; }

private:
    // After either write: the transform, the body's copy of it and its parts' and triggers' flags in step.
    static void PoseWritten(BodyState& body);
    using Event = ContactEvents::Event;

    static BodyState* FindBodyOf(const Collider& collider);
    void Place(Collider& collider);
    void Detach(ColliderState& state, std::vector<Event>& exits);  // out of the world and its body
    void BuildBody(BodyState& body);
    void RemoveBodyObject(BodyState& body);
    void ApplyBodyFields(BodyState& body);
    void MoveBodyTriggers(BodyState& body);
    void MoveStatic(ColliderState& state);
    struct StepTime {
        std::int64_t step;
        float seconds;
    };
    // Reads transforms and fields; for a step, lists the bodies whose ray stepping changes.
    void SyncFromTransforms(const StepTime* time);

    Engine& engine_;
    DynamicsWorld& world_;
    RayStepper& stepper_;
    ContactEvents& contacts_;
    std::vector<std::unique_ptr<BodyState>> bodies_;  // joined bodies, in or out of the world
    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<Ref<Collider>> joining_;
    std::vector<Ref<Collider>> flipped_;  // isTrigger changed since the last sync
    std::vector<Transform*> moved_;       // static colliders' transforms that changed since the last sync
    std::uint64_t nextOrder_ = 0;
    std::vector<BodyState*> rebuild_;
    std::vector<BodyState*> switching_;  // in or out of ray stepping, found by the step's sync
    std::uint64_t rejections_ = 0;
    // Shots come and go every step: their states reuse memory.
    std::vector<std::unique_ptr<BodyState>> spareBodies_;
    std::vector<std::unique_ptr<ColliderState>> spareColliders_;
    std::int64_t syncedFrame_ = -1;
    double syncedFixedTime_ = -1.0;
};

}  // namespace engine
