/*
 * Answers rays and sphere overlaps with colliders, and switches collisions between two colliders
 * off and on. Both queries turn away bad input, let PhysicsBodies settle pending changes, gather
 * raw hits from Bullet's world, then test nearby ray-stepped bodies one by one, since Bullet's
 * broadphase doesn't hold them. A raw hit is an object and a part index, which ColliderState::Of
 * turns into a collider. IgnoreCollision records the pair in ContactEvents, then drops or rebuilds
 * what Bullet has cached, so the change also reaches objects already close together.
 */
#include "engine/physics/PhysicsQueries.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Scratch.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/ContactEvents.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PhysicsBodies.h"
#include "engine/physics/RayStepper.h"

namespace engine {

using bullet::From;
using bullet::To;

namespace {

// Stands in for an infinite maxDistance, which would give the ray an end point that isn't finite.
constexpr btScalar kLongestRay = 1.0e6f;

struct RayHit {
    const btCollisionObject* object;
    // The triangle or part hit, -1 when Bullet names none.
    int index;
    // 0 at the ray's start, 1 at its end.
    btScalar fraction;
    btVector3 normal;
};

// Every hit along the ray, into a list borrowed for the query: every launcher casts each step.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    explicit RayCollector(std::vector<RayHit>& out) : hits(out) {}
    std::vector<RayHit>& hits;

    // Bullet clips its later tests to the fraction returned. m_closestHitFraction is never lowered
    // from its initial 1, so hits behind the nearest are kept too, and Raycast can pass over a
    // near one.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A local normal is a direction, so it takes the object's rotation but not its position.
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                        r.m_hitFraction, normal});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keeps every hit coming
    }
};

using ObjectPart = std::pair<const btCollisionObject*, int>;

// The objects (and parts or triangles) touching the query's shape, into a list borrowed for the query.
struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const btCollisionObject* query, std::vector<ObjectPart>& out) : self(query), found(out) {}
    const btCollisionObject* self;
    std::vector<ObjectPart>& found;

    // Bullet may hand over the two objects in either order, so the one that isn't the query is
    // looked for.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Bullet also reports points still slightly apart; a distance of exactly 0 counts as
        // touching.
        if (point.getDistance() > 0) return 0;
        if (w0->getCollisionObject() == self) {
            found.emplace_back(w1->getCollisionObject(), index1);
        } else {
            found.emplace_back(w0->getCollisionObject(), index0);
        }
        return 0;
    }
};

}  // namespace

PhysicsQueries::PhysicsQueries(DynamicsWorld& world, btCollisionDispatcher& dispatcher, RayStepper& stepper,
                               PhysicsBodies& bodies, ContactEvents& contacts)
    : world_(world), dispatcher_(dispatcher), stepper_(stepper), bodies_(bodies), contacts_(contacts) {}

// The direction's length doesn't matter, and the nearest accepted hit is returned. No hit and bad
// input both give nullopt.
std::optional<RaycastHit> PhysicsQueries::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) {
    // A direction this short (under 1e-10) can't be normalized reliably. Written as !(maxDistance
    // > 0), the test also turns away NaN.
    if (!bullet::IsFinite(origin) || !bullet::IsFinite(direction) || direction.sqrMagnitude() < 1e-20f ||
        !(maxDistance > 0)) {
        return std::nullopt;
    }
    bodies_.SyncOnce();
    const Vector3 unit = direction.normalized();
    const float length = std::fmin(maxDistance, kLongestRay);
    const btVector3 from = To(origin);
    const btVector3 to = To(origin + unit * length);
    Scratch<RayHit> hits;
    RayCollector collector(*hits);
    // Triangles hit from behind are left out, so a ray can leave a mesh through its back faces.
    collector.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    world_.rayTest(from, to, collector);
    // Ray-stepped bodies are not in Bullet's world.
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    Scratch<BodyState*> near;
    // Along also brings each btRigidBody it returns up to date with the stepper's own motion, so
    // the transform read below is current.
    stepper_.Along(from, to, *near);
    for (BodyState* state : *near) {
        btRigidBody& b = *state->body;
        btCollisionWorld::rayTestSingle(fromPose, toPose, &b, b.getCollisionShape(), b.getWorldTransform(), collector);
    }
    // Hits come in the order of Bullet's tree, with the ray-stepped ones last, not by distance.
    std::sort(collector.hits.begin(), collector.hits.end(),
              [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
    for (const auto& hit : collector.hits) {
        ColliderState* state = ColliderState::Of(hit.object, hit.index);
        // A collider the ray starts inside is passed over, and the next hit along the ray is
        // tried.
        if (!state || state->collider->ContainsPoint(origin)) continue;
        RaycastHit out;
        out.collider = state->collider;
        // The fraction is of the capped length: 0.2 of a 50 long ray is a distance of 10.
        out.distance = hit.fraction * length;
        out.point = origin + unit * out.distance;
        // A zero normal stays as it is, as normalizing it would divide by zero.
        out.normal = From(hit.normal.length2() > 0 ? hit.normal.normalized() : hit.normal);
        return out;
    }
    return std::nullopt;
}

void PhysicsQueries::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out) {
    // Cleared before the checks, so bad input leaves an empty answer rather than the last one.
    out.clear();
    if (!bullet::IsFinite(centre) || !(radius > 0) || !std::isfinite(radius)) return;
    bodies_.SyncOnce();
    btSphereShape sphere(radius);
    // A temporary object that is never added to the world; the contact tests need only its shape
    // and transform.
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), To(centre)));
    Scratch<ObjectPart> found;
    OverlapCollector collector(&query, *found);
    world_.contactTest(&query, collector);
    Scratch<BodyState*> near;
    stepper_.Around(To(centre), radius, *near);
    // Around has already brought these bodies' transforms up to date.
    for (BodyState* state : *near) world_.contactPairTest(&query, state->body.get(), collector);
    // Each collider once; a blast touches a handful, so a look back through the answer is enough.
    for (const auto& [object, index] : collector.found) {
        ColliderState* state = ColliderState::Of(object, index);
        if (state && std::find(out.begin(), out.end(), state->collider) == out.end()) out.push_back(state->collider);
    }
}

// Bullet consults its pair filter when a pair is made, not on each step, so a pair already cached
// must be dropped, or found anew, for a change to count.
void PhysicsQueries::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (!ignore) {
        if (!contacts_.Unignore(a, b)) return;
        for (Collider* c : {&a, &b}) {
            ColliderState* state = c->state_;
            if (!state) continue;
            // A collider has either its own object in the world or a share in its body's object.
            btCollisionObject* object = state->inWorld                        ? state->object.get()
                                        : state->body && state->body->inWorld ? state->body->body.get()
                                                                              : nullptr;
            // Refreshing makes the broadphase proxy anew, so overlapping pairs go through the
            // filter again. A ray-stepped body is inWorld but has no proxy, and is skipped.
            if (object && object->getBroadphaseHandle()) world_.refreshBroadphaseProxy(object);
        }
        return;
    }
    contacts_.Ignore(a, b);
    auto objectOf = [](Collider& c) -> btCollisionObject* {
        ColliderState* state = c.state_;
        if (!state) return nullptr;
        if (state->inWorld) return state->object.get();
        if (state->body && state->body->inWorld) return state->body->body.get();
        return nullptr;
    };
    btCollisionObject* oa = objectOf(a);
    btCollisionObject* ob = objectOf(b);
    if (oa && ob && oa->getBroadphaseHandle() && ob->getBroadphaseHandle()) {
        // The dispatcher is passed so that the pair's collision algorithm, and the contacts it
        // holds, are freed with it.
        world_.getPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(),
                                                     &dispatcher_);
    }
}

}  // namespace engine
