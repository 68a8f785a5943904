#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct BodyState;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Continuous detection sweeps a fast body along its step so it can't pass through thin walls; it
// works for a body whose shape is one convex collider on its own object. Small ones (projectiles)
// moving at least their own size per step are stepped along a ray by the engine itself, and don't
// collide with each other.
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic };

// Puts its object (and the colliders on it and its children) under the physics simulation. The
// fields are read at every step; velocities and forces act on the body directly. The body's pose is
// its object's transform: moving the transform moves the body, and each step writes the pose back.
class Rigidbody final : public Behaviour {
public:
    static void Describe(TypeInfo<Rigidbody>& t);
    ~Rigidbody() override;

    // Callbacks
    void OnEnable() override;
    void OnDisable() override;

    // State of the body: what the last step left, or what was set since
    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& value);
    Vector3 position() const;
    void SetPosition(const Vector3& value);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& value);
    bool isSimulated() const;  // in the physics world now

    // Forces, applied over the next step (Force, Acceleration) or at once (Impulse, VelocityChange)
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A push away from position that falls off linearly to nothing at radius (0: no falloff, no
    // limit), measured to the body's position; upwardsModifier lowers the push's origin that far,
    // which lifts the body. Bodies farther than radius get nothing.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    float mass = 1.0f;
    float drag = 0.0f;  // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;  // moved only through its transform; pushes, is never pushed
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

private:
    friend class PhysicsBodies;
    friend class PhysicsSystem;
    bool Rejects(const Vector3& value, const char* what);

    Vector3 velocity_ = Vector3::zero;  // while out of the world; read from scene files
    Vector3 angularVelocity_ = Vector3::zero;
    BodyState* state_ = nullptr;
};

}  // namespace engine
