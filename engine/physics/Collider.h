#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/TriggerFlag.h"

namespace engine {

class Rigidbody;
struct ColliderState;

// A shape in the physics world. With a Rigidbody on its object or a parent it moves with that body;
// without one it is static. A trigger reports what enters and leaves it and stops nothing.
// Its fields are read when it enters the simulation (enabled on an active object) and when its
// object's scale changes; a change of isTrigger is taken at the next step.
class Collider : public Behaviour {
public:
    ~Collider() override;

    // Callbacks
    void OnEnable() override;
    void OnDisable() override;

    // Queries
    Rigidbody* attachedRigidbody() const;
    bool isSimulated() const;  // in the physics world now (false for bad fields)
    // Whether a world point lies inside the shape; meshes and terrains contain nothing.
    bool ContainsPoint(const Vector3& worldPoint) const;

    // For PhysicsSystem: the shape for the given lossy scale.
    virtual ColliderShape BuildShape(const Vector3& scale) const = 0;
    // Static-only shapes (heightfields, triangle meshes) can't be part of a moving body.
    virtual bool IsConcave() const { return false; }

    TriggerFlag isTrigger{*this};

protected:
    // Inside the shape, for a point in the object's frame with its scale.
    virtual bool ContainsLocal(const Vector3& /*point*/, const Vector3& /*scale*/) const { return false; }

private:
    friend class TriggerFlag;
    friend class PhysicsBodies;
    friend class PhysicsQueries;
    friend class PhysicsSystem;
    void TriggerFlagChanged();

    ColliderState* state_ = nullptr;
};

}  // namespace engine
