#pragma once

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btPersistentManifold;

namespace engine {

class Collider;
class Engine;
struct BodyState;
struct ColliderState;
struct RayScratch;

// The Bullet world of a run, advanced in the engine's fixed steps. Colliders and bodies join it when
// they are enabled on active objects and leave it when disabled, deactivated or destroyed; joining is
// settled at the next step or query, leaving at once (with the trigger exits it causes).
// Each step: transforms that changed move their bodies, the world steps, dynamic bodies write their
// poses back, and the contact events of the step are delivered once the step is over.
// Small fast continuous bodies (projectiles) are ray-stepped: kept out of Bullet's dynamics world,
// moved by our own integrator and collided by a ray along their path (two of them never meet); they
// go back to Bullet when they slow down or touch a solid, so resting, sliding and being pushed stay
// Bullet's.
class PhysicsSystem final : public EngineSystem {
public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    static PhysicsSystem* Instance() { return instance_; }  // null when none runs

    void OnFixedStep(float seconds) override;

    // For colliders and bodies
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    // Takes a body out after bad input, with one log line: "the <problem>; left out of ...".
    void Reject(Rigidbody& body, const char* problem);
    Vector3 Velocity(const Rigidbody& body) const;
    void SetVelocity(Rigidbody& body, const Vector3& value);
    Vector3 AngularVelocity(const Rigidbody& body) const;
    void SetAngularVelocity(Rigidbody& body, const Vector3& value);
    void AddForce(Rigidbody& body, const Vector3& force, ForceMode mode);
    void AddTorque(Rigidbody& body, const Vector3& torque, ForceMode mode);
    void WakeUp(Rigidbody& body);
    Rigidbody* BodyOf(const Collider& collider) const;
    bool IsSimulated(const Collider& collider) const;
    bool IsSimulated(const Rigidbody& body) const;
    static BodyState* StateOf(const Rigidbody& body);

    // Queries
    std::optional<RaycastHit> Raycast(const Vector3& origin, const Vector3& direction, float maxDistance);
    std::vector<Collider*> OverlapSphere(const Vector3& centre, float radius);
    void OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out);  // reuses out
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;

    Vector3 gravity() const { return gravity_; }
    void SetGravity(const Vector3& value);

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const;  // in the world now
    std::size_t raySteppedCount() const { return rayStepped_.size(); }  // bodies out of Bullet's dynamics world

private:
    struct PairKey {
        const Collider* a;
        const Collider* b;
        friend bool operator==(const PairKey&, const PairKey&) = default;
    };
    struct PairHash {
        std::size_t operator()(const PairKey& k) const;
    };
    struct Pair {
        bool trigger = false;
        bool seen = false;            // touching in the last step
        bool enterDelivered = false;  // enter was called; an exit is owed
    };
    // A ray-stepped body touching something this step: its solid impact or a trigger it is in.
    struct RayContact {
        BodyState* body;
        const btCollisionObject* other;
        int index;  // the other's part or triangle
        Vector3 point;
        Vector3 normal;  // from the other toward the body
    };
    enum class EventKind { CollisionEnter, TriggerEnter, TriggerExit };
    struct Event {
        EventKind kind;
        PairKey key;
        Ref<Collider> a;
        Ref<Collider> b;
        Collision forA;  // collisions only
        Collision forB;
    };

    static PairKey MakeKey(const Collider* a, const Collider* b);

    // Joining and settling
    void Settle();  // adds what joined since, rebuilds changed bodies
    void Place(Collider& collider);
    void Detach(ColliderState& state, std::vector<Event>& exits);  // out of the world and its body
    void BuildBody(BodyState& body);
    void RemoveBodyObject(BodyState& body);
    void SyncFromTransforms();
    void SyncOnce();  // before queries: once per frame and step
    void ApplyBodyFields(BodyState& body);
    void WriteBack();
    void MoveBodyTriggers(BodyState& body);

    // Ray-stepped bodies
    void UpdateRayStepping(float seconds);  // which bodies leave or rejoin Bullet's dynamics world
    void EnterRayStepping(BodyState& body);
    void LeaveRayStepping(BodyState& body, bool rejoin);
    void StepRayBodies(float seconds);  // inside the world's step, once its boxes and pairs are up to date

    // Events
    void Gather();
    void Touching(ColliderState* c0, ColliderState* c1, const btPersistentManifold* manifold, bool predictive,
                  const RayContact* ray);
    void Dispatch();
    void DropPairs(const Collider& collider, std::vector<Event>& exits);
    void Deliver(Event& event);
    void DeliverExits(std::vector<Event>& exits);  // now, or after the event being delivered
    static void CallCollision(Collider& self, const Collision& collision);
    static void CallTrigger(Collider& self, Collider& other, bool enter);

    static inline PhysicsSystem* instance_ = nullptr;

    Engine& engine_;
    Vector3 gravity_ = Vector3(0.0f, -9.81f, 0.0f);
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<BodyState>> bodies_;  // joined bodies, in or out of the world
    std::vector<std::unique_ptr<ColliderState>> colliders_;
    std::vector<Ref<Collider>> joining_;
    std::vector<BodyState*> rebuild_;
    // Shots come and go every step: their pairs, ignores, states and the step's lists reuse memory.
    std::pmr::unsynchronized_pool_resource pairMemory_;
    std::pmr::unordered_map<PairKey, Pair, PairHash> pairs_{&pairMemory_};
    std::pmr::unordered_set<PairKey, PairHash> ignored_{&pairMemory_};
    std::vector<std::unique_ptr<BodyState>> spareBodies_;
    std::vector<std::unique_ptr<ColliderState>> spareColliders_;
    std::vector<std::vector<Event>> spareEvents_;
    std::vector<std::vector<Ref<Collider>>> spareJoining_;
    std::vector<std::vector<BodyState*>> spareBodyLists_;
    std::vector<std::vector<ColliderState*>> spareColliderLists_;
    std::vector<std::vector<Collider*>> spareFound_;
    std::vector<std::vector<ContactPoint>> spareContacts_;  // delivered collisions' contact lists
    std::vector<Event> events_;
    std::vector<Event> deferredExits_;
    std::vector<const void*> predicted_;  // this step's predicted contacts, sorted
    std::vector<BodyState*> rayStepped_;
    std::vector<RayContact> rayContacts_;            // this step's
    std::vector<btCollisionObject*> rayCandidates_;  // scratch of one body's path
    std::vector<btCollisionObject*> rayTriggers_;
    std::unique_ptr<RayScratch> rayScratch_;
    std::int64_t step_ = 0;  // fixed steps so far
    std::uint64_t rayGeneration_ = 1;  // counts objects leaving the world or settling in the broadphase
    std::int64_t syncedFrame_ = -1;
    double syncedFixedTime_ = -1.0;
    bool dispatching_ = false;
};

}  // namespace engine
