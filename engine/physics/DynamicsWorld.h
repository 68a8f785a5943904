#pragma once

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/physics/MovingObjects.h"

namespace engine {

// Bullet's dynamics world with our continuous detection: a continuous body's broadphase box spans its
// path, its contact is predicted by a ray along that path, and the ray-stepped bodies kept out of the
// world move inside the step. Exposes the contacts it predicts: a fast body stopped at a wall this step
// touches it in a predicted contact only. Its per-step loops over objects (boxes, islands) skip the
// still static ones.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                  btCollisionConfiguration* configuration);

    void addCollisionObject(btCollisionObject* object, int group = btBroadphaseProxy::StaticFilter,
                            int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    const btAlignedObjectArray<btPersistentManifold*>& predictiveManifolds() const { return m_predictiveManifolds; }

    // Called in each step once boxes and pairs are up to date, before the solver: moves the bodies
    // kept out of this world. The flag tells whether objects settled into the broadphase's tree of
    // still objects this step.
    std::function<void(btScalar, bool)> rayStep;

protected:
    void saveKinematicState(btScalar timeStep) override;
    void updateAabbs() override;
    void performDiscreteCollisionDetection() override;
    void createPredictiveContacts(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    struct Sweep {
        btRigidBody* body;
        btVector3 from;
        btVector3 to;
    };
    MovingObjects moving_;
    std::vector<Sweep> sweeps_;
    std::vector<std::pair<int, btCollisionObject*>> candidates_;
};

}  // namespace engine
