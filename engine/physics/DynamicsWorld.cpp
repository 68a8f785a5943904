#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <new>

#include "engine/physics/Heightfield.h"
#include "engine/physics/IslandManager.h"

namespace engine {

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration) {
    // Bullet's world owns its island manager and frees it as it made it.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(IslandManager), 16)) IslandManager(moving_);
}

// Bullet's own adding and removing may call one another; the bits follow the array whatever the path.
void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    moving_.Appended(m_collisionObjects);
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    moving_.Appended(m_collisionObjects);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    moving_.Appended(m_collisionObjects);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* object) {
    const int index = object->getWorldArrayIndex();
    const int before = m_collisionObjects.size();
    btDiscreteDynamicsWorld::removeCollisionObject(object);
    moving_.Removed(index, before, m_collisionObjects.size());
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    const int index = body->getWorldArrayIndex();
    const int before = m_collisionObjects.size();
    btDiscreteDynamicsWorld::removeRigidBody(body);
    moving_.Removed(index, before, m_collisionObjects.size());
}

// A continuous body's broadphase box spans its whole path this step, so its pairs are the
// candidates its path can hit. Boxes and pairs are brought up to date here, before the contacts
// are predicted; the collision detection that follows only runs the narrow phase. Still static
// objects sleep, and are updated when a script moves them.
void DynamicsWorld::updateAabbs() {
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    const auto update = [&](int, btCollisionObject* object) {
        if (!m_forceUpdateAllAabbs && !object->isActive()) return;
        btRigidBody* body = btRigidBody::upcast(object);
        if (!body || body->isStaticOrKinematicObject() || !body->getCcdSquareMotionThreshold()) {
            updateSingleAabb(object);
            return;
        }
        btVector3 low, high, low2, high2;
        body->getCollisionShape()->getAabb(body->getWorldTransform(), low, high);
        body->getCollisionShape()->getAabb(body->getInterpolationWorldTransform(), low2, high2);
        low.setMin(low2);
        high.setMax(high2);
        low -= threshold;
        high += threshold;
        if ((high - low).length2() < btScalar(1e12)) {
            m_broadphasePairCache->setAabb(body->getBroadphaseHandle(), low, high, m_dispatcher1);
        } else {
            updateSingleAabb(object);  // reports and deactivates it
        }
    };
    if (m_forceUpdateAllAabbs) {
        for (int i = 0; i < m_collisionObjects.size(); ++i) update(i, m_collisionObjects[i]);
    } else {
        moving_.ForEach(m_collisionObjects, update);
    }
}

// A body made kinematic or not after it joined is built again, so the kinematic bodies are among the
// world's non-static bodies: its thousands of static colliders are not read every step.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) {
            body->saveKinematicState(timeStep);
        }
    }
}

void DynamicsWorld::performDiscreteCollisionDetection() {
    m_dispatcher1->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(), getDispatchInfo(),
                                             m_dispatcher1);
}

namespace {

// The closest solid along a continuous body's path that it would collide with and moves toward,
// filtered as Bullet filters its own sweep.
struct PathRay final : btCollisionWorld::ClosestRayResultCallback {
    PathRay(btCollisionObject* me, const btVector3& from, const btVector3& to, btOverlappingPairCache* pairs,
            btDispatcher* dispatcher, btScalar allowedPenetration)
        : ClosestRayResultCallback(from, to),
          me_(me),
          pairs_(pairs),
          dispatcher_(dispatcher),
          allowed_(allowedPenetration) {
        m_collisionFilterGroup = me->getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = me->getBroadphaseHandle()->m_collisionFilterMask;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == me_ || !ClosestRayResultCallback::needsCollision(proxy)) return false;
        if (pairs_->getOverlapFilterCallback() && !pairs_->needsBroadphaseCollision(proxy, me_->getBroadphaseHandle()))
            return false;
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return dispatcher_->needsCollision(me_, other) && dispatcher_->needsResponse(me_, other);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_collisionObject == me_) return 1;
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.dot(m_rayToWorld - m_rayFromWorld) >= -allowed_) return 1;  // moving away or along
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

private:
    btCollisionObject* me_;
    btOverlappingPairCache* pairs_;
    btDispatcher* dispatcher_;
    btScalar allowed_;
};

}  // namespace

// Bullet predicts a continuous body's contact by sweeping a sphere against every triangle near
// its path (GJK per triangle) found by a broadphase ray walk. A ray along the path, shortened by
// the sphere's radius, finds the same first impact for small bodies at a fraction of the cost.
void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    updateAabbs();
    const btDbvt& still = static_cast<const btDbvtBroadphase*>(getBroadphase())->m_sets[btDbvtBroadphase::FIXED_SET];
    const int stillBefore = still.m_leaves;
    computeOverlappingPairs();
    if (rayStep) rayStep(timeStep, still.m_leaves != stillBefore);
    sweeps_.clear();
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.0f);
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        if (!body->getCcdSquareMotionThreshold() || !body->getCollisionShape()->isConvex()) continue;
        body->predictIntegratedTransform(timeStep, predicted);
        const btVector3 from = body->getWorldTransform().getOrigin();
        const btVector3 to = predicted.getOrigin();
        if (!getDispatchInfo().m_useContinuous || body->getCcdSquareMotionThreshold() >= (to - from).length2())
            continue;
        body->setUserIndex2(static_cast<int>(sweeps_.size()));
        sweeps_.push_back({body, from, to});
    }
    if (sweeps_.empty()) return;
    candidates_.clear();
    const btBroadphasePairArray& pairs = getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        auto* o0 = static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        if (o0->getUserIndex2() >= 0) candidates_.emplace_back(o0->getUserIndex2(), o1);
        if (o1->getUserIndex2() >= 0) candidates_.emplace_back(o1->getUserIndex2(), o0);
    }
    std::sort(candidates_.begin(), candidates_.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::size_t next = 0;
    for (std::size_t s = 0; s < sweeps_.size(); ++s) {
        const Sweep& sweep = sweeps_[s];
        btRigidBody* body = sweep.body;
        body->setUserIndex2(-1);
        PathRay ray(body, sweep.from, sweep.to, getPairCache(), getDispatcher(),
                    getDispatchInfo().m_allowedCcdPenetration);
        const btTransform fromPose(btQuaternion::getIdentity(), sweep.from);
        const btTransform toPose(btQuaternion::getIdentity(), sweep.to);
        for (; next < candidates_.size() && candidates_[next].first == static_cast<int>(s); ++next) {
            btCollisionObject* other = candidates_[next].second;
            if (!ray.needsCollision(other->getBroadphaseHandle())) continue;
            if (Heightfield::Clears(*other, sweep.from, sweep.to)) continue;
            rayTestSingle(fromPose, toPose, other, other->getCollisionShape(), other->getWorldTransform(), ray);
        }
        if (!ray.hasHit()) continue;
        const btVector3 motion = sweep.to - sweep.from;
        const btVector3 normal = ray.m_hitNormalWorld;
        const btScalar approach = motion.dot(-normal);
        if (!(approach > 0)) continue;
        const btScalar fraction =
            std::max<btScalar>(0, ray.m_closestHitFraction - body->getCcdSweptSphereRadius() / approach);
        const btVector3 travel = motion * fraction;
        const btCollisionObject* other = ray.m_collisionObject;
        btPersistentManifold* manifold = m_dispatcher1->getNewManifold(body, other);
        m_predictiveManifolds.push_back(manifold);
        const btVector3 worldB = sweep.from + travel;
        btManifoldPoint point(btVector3(0, 0, 0), other->getWorldTransform().inverse() * worldB, normal,
                              travel.dot(-normal));
        btManifoldPoint& added = manifold->getContactPoint(manifold->addManifoldPoint(point, true));
        added.m_combinedRestitution = 0;
        added.m_combinedFriction = gCalculateCombinedFrictionCallback(body, other);
        added.m_positionWorldOnA = sweep.from;
        added.m_positionWorldOnB = worldB;
    }
}

// The predicted contacts already stop continuous bodies at what they would pass through, so the
// second sweep Bullet makes here to clamp their motion is skipped: it doubled the cost of fast
// projectiles.
void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(1.0f);
        if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
        body->predictIntegratedTransform(timeStep, predicted);
        body->proceedToTransform(predicted);
    }
}

}  // namespace engine
