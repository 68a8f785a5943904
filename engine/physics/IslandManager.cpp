/*
 * Numbers the non-static, non-kinematic bodies for the union-find before islands are built, then
 * writes the resulting island tags back. Both passes walk the same moving objects and count alike,
 * so nothing may join or leave between them.
 */
#include "engine/physics/IslandManager.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include "engine/physics/MovingObjects.h"

namespace engine {

// What Bullet's own does for each object, over the moving ones only.
void IslandManager::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    int index = 0;
    moving_.ForEach(world->getCollisionObjectArray(), [&](int, btCollisionObject* object) {
        if (!object->isStaticOrKinematicObject()) object->setIslandTag(index++);
        object->setCompanionId(-1);
        object->setHitFraction(1);
    });
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void IslandManager::storeIslandActivationState(btCollisionWorld* world) {
    int index = 0;
    btUnionFind& unions = getUnionFind();
    moving_.ForEach(world->getCollisionObjectArray(), [&](int at, btCollisionObject* object) {
        if (!object->isStaticOrKinematicObject()) {
            object->setIslandTag(unions.find(index));
            // With dynamic bodies at places 1 and 3 of the array, elements 0 and 1 store 1 and 3.
            unions.getElement(index).m_sz = at;  // where the island's bodies are found
            object->setCompanionId(-1);
            ++index;
        } else {
            object->setIslandTag(-1);
            object->setCompanionId(-2);
        }
    });
}

}  // namespace engine
