#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SmallVector.h"
#include "engine/physics/RayContact.h"
#include "engine/physics/StillGrid.h"

namespace engine {

class DynamicsWorld;
class PairFilter;
struct BodyState;

// Moves the small fast continuous bodies (projectiles) kept out of Bullet's dynamics world: our own
// integrator, and a ray along each one's path against the solids and triggers near it (two of them
// never meet). They go back to Bullet when they slow down or touch a solid, so resting, sliding and
// being pushed stay Bullet's.
class RayStepper {
public:
    RayStepper(DynamicsWorld& world, const btDbvtBroadphase& broadphase, const PairFilter& filter);
    RayStepper(const RayStepper&) = delete;
    RayStepper& operator=(const RayStepper&) = delete;

    // Before the world's step: which bodies leave or rejoin Bullet's dynamics world.
    void Update(const std::vector<std::unique_ptr<BodyState>>& bodies, std::int64_t step, float seconds);
    bool Wants(const BodyState& body, std::int64_t step, float seconds) const;  // to be ray-stepped
    void Switch(BodyState& body);                                               // in or out
    void Leave(BodyState& body, bool rejoin);                                   // rejoin: back into Bullet's world
    // Inside the world's step, once its boxes and pairs are up to date; settled: objects settled into
    // the broadphase's tree of still objects this step.
    void Step(float seconds, bool settled);
    // An object left the world: paths that may hold it look again.
    void ObjectLeft(btCollisionObject& object);

    // A ray-stepped body's steps keep its motion in this stepper's own array and leave its btRigidBody
    // behind. Flush brings the btRigidBody up to date, for what reads it; Edit does so for what changes
    // it, and the motion is read from it again before its next use.
    void Flush(BodyState& body);
    btRigidBody& Edit(BodyState& body);
    void SetVelocity(BodyState& body, const btVector3& velocity);  // as scripts do every step; no Edit
    btVector3 Velocity(const BodyState& body) const;
    // The bodies a segment may touch, or a sphere may overlap, in order, brought up to date for the
    // exact tests.
    void Along(const btVector3& from, const btVector3& to, std::vector<BodyState*>& out);
    void Around(const btVector3& centre, btScalar radius, std::vector<BodyState*>& out);

    const std::vector<BodyState*>& bodies() const { return bodies_; }
    std::vector<RayContact>& contacts() { return contacts_; }  // this step's

private:
    // The still objects (the broadphase's tree of objects that don't move) near a body's path, found
    // along a line reaching steps ahead and kept while its path follows that line, none of the
    // objects listed left the world and nothing settled into that tree.
    // A still object with its broadphase box as it was when looked up. One that moves joins the tree of
    // moving objects, walked every step, so the copy never hides it; reading the copy spares a visit
    // to each object and its proxy for every body and step.
    struct StillObject {
        btVector3 low;
        btVector3 high;
        btCollisionObject* object;
    };
    using StillObjects = SmallVector<StillObject, 2>;  // most paths pass the ground and a building or none
    struct StillNear {
        StillObjects objects;
        btVector3 from{0, 0, 0};
        btVector3 to{0, 0, 0};
        std::uint64_t generation = 0;
    };
    // What a step reads and writes of a body, side by side with the other bodies'.
    struct Motion {
        btVector3 origin{0, 0, 0};
        btVector3 velocity{0, 0, 0};
        btVector3 push{0, 0, 0};    // the force gravity adds every step
        btVector3 extent{0, 0, 0};  // half its box at its orientation, when boxed
        btScalar inverseMass = 0;
        btScalar sweptRadius = 0;
        btScalar reach = 0;   // its bounding sphere grown by Bullet's contact threshold
        bool boxed = false;   // a box, sphere or capsule: its box is its origin give or take the extent
        bool plain = false;   // boxed, with no spin, damping, force or torque: its step reads only this
        bool ahead = false;   // of its btRigidBody
        bool edited = false;  // its btRigidBody changed since this was read from it
    };
    struct Shot {
        Motion motion;
        StillNear near;
    };

    void Enter(BodyState& body);
    const btVector3& Origin(std::size_t index) const;
    void Read(BodyState& body, Motion& motion);  // from its btRigidBody
    void StepBody(BodyState& body, Shot& shot, float seconds);
    // Damping, forces and gravity, then the move without collisions; whether it turns.
    static bool Integrate(btRigidBody& b, float seconds, btTransform& pose);
    // The objects whose boxes meet its path's; turned: the pose it turns to, read from its btRigidBody.
    void FindCandidates(const BodyState& body, Shot& shot, const btVector3& to, const btTransform* turned);
    void LookUpStill(const BodyState& body, StillNear& near, const btVector3& from, const btVector3& motion);
    // Where the step ends, short of the first solid it moves into or where it is inside one.
    btVector3 Collide(BodyState& body, Motion& motion, const btVector3& from, const btVector3& path);
    // Its velocity after hitting other: no bounce, the pair's friction; a dynamic body takes the opposite impulse.
    static btVector3 Impact(const btRigidBody& b, const Motion& motion, const btCollisionObject* other,
                            const btVector3& surface, const btVector3& normal);
    void TouchTriggers(BodyState& body, const btVector3& from, const btVector3& end);
    void Forget();  // every kept list of still objects is looked up again before use

    DynamicsWorld& world_;
    const btDbvtBroadphase& broadphase_;
    const PairFilter& filter_;
    std::vector<BodyState*> bodies_;
    std::vector<Shot> shots_;              // each body's, at its index
    std::vector<StillObjects> spareNear_;  // lists of bodies gone back to Bullet, with their room
    std::vector<RayContact> contacts_;
    std::vector<btCollisionObject*> candidates_;  // scratch of one body's path
    std::vector<btCollisionObject*> found_;       // scratch of one look-up of still objects
    std::vector<btCollisionObject*> triggers_;
    StillGrid still_;                         // the broadphase's still objects, for the look-ups
    std::uint64_t generation_ = 1;            // counts the times the kept lists were forgotten
    std::vector<btCollisionObject*> listed_;  // the objects in lists of this generation, marked
};

}  // namespace engine
