#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;

namespace engine {

class Collider;
class ContactEvents;
class DynamicsWorld;
class Engine;
class PairFilter;
class PhysicsBodies;
class PhysicsQueries;
class RayStepper;
struct BodyState;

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

    static PhysicsSystem& Instance();
    static bool HasInstance() { return instance_ != nullptr; }

    void OnFixedStep(float seconds) override;

    // For colliders and bodies
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void TriggerChanged(Collider& collider);  // its isTrigger was changed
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

    std::size_t bodyCount() const;
    std::size_t colliderCount() const;    // in the world now
    std::size_t raySteppedCount() const;  // bodies out of Bullet's dynamics world

private:
    static inline PhysicsSystem* instance_ = nullptr;

    Engine& engine_;
    Vector3 gravity_ = Vector3(0.0f, -9.81f, 0.0f);
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<ContactEvents> contacts_;
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<DynamicsWorld> world_;
    std::unique_ptr<RayStepper> stepper_;
    std::unique_ptr<PhysicsBodies> bodies_;
    std::unique_ptr<PhysicsQueries> queries_;
    std::int64_t step_ = 0;  // fixed steps so far
};

}  // namespace engine
