#pragma once

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine {

class MovingObjects;

// Bullet's island manager walking only the world's moving objects: the still static ones it would
// pass every step keep the tags it would give them, set when they join (MovingObjects).
class IslandManager final : public btSimulationIslandManager {
public:
    explicit IslandManager(const MovingObjects& moving) : moving_(moving) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

private:
    const MovingObjects& moving_;
};

}  // namespace engine
