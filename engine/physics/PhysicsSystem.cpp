#include "engine/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"

namespace engine {

using bullet::From;
using bullet::To;

namespace {

enum ObjectKind : int { kColliderObject = 1, kBodyObject = 2 };

// A solid pair starts touching at this separation; it stays touching while Bullet keeps any contact.
constexpr btScalar kTouchDistance = 0.0f;
constexpr btScalar kLongestRay = 1.0e6f;
// Continuous bodies this small (bounding sphere radius, metres) are ray-stepped while they move at
// least their own diameter per step and touch no solid, and rejoin Bullet's world below half of that
// speed or once they hit something.
constexpr btScalar kRayStepRadius = 1.0f;
// How many steps ahead of a ray-stepped body its look-up of still objects reaches, and how far
// (metres) its path may stray from that line before it looks again.
constexpr btScalar kStillStepsAhead = 16.0f;
constexpr btScalar kStillSlack = 1.0f;

// Exposes the contacts Bullet predicts for continuous bodies: a fast body stopped at a wall this
// step touches it in a predicted contact only.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    const btAlignedObjectArray<btPersistentManifold*>& predictiveManifolds() const { return m_predictiveManifolds; }

    // Called in each step once boxes and pairs are up to date, before the solver: moves the bodies
    // kept out of this world. The flag tells whether objects settled into the broadphase's tree of
    // still objects this step.
    std::function<void(btScalar, bool)> rayStep;

protected:
    // A continuous body's broadphase box spans its whole path this step, so its pairs are the
    // candidates its path can hit. Boxes and pairs are brought up to date here, before the contacts
    // are predicted; the collision detection that follows only runs the narrow phase.
    void updateAabbs() override {
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            if (!m_forceUpdateAllAabbs && !object->isActive()) continue;
            btRigidBody* body = btRigidBody::upcast(object);
            if (!body || body->isStaticOrKinematicObject() || !body->getCcdSquareMotionThreshold()) {
                updateSingleAabb(object);
                continue;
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
        }
    }

    void performDiscreteCollisionDetection() override {
        m_dispatcher1->dispatchAllCollisionPairs(m_broadphasePairCache->getOverlappingPairCache(), getDispatchInfo(),
                                                 m_dispatcher1);
    }

    // Bullet predicts a continuous body's contact by sweeping a sphere against every triangle near
    // its path (GJK per triangle) found by a broadphase ray walk. A ray along the path, shortened by
    // the sphere's radius, finds the same first impact for small bodies at a fraction of the cost.
    void createPredictiveContacts(btScalar timeStep) override {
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
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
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

    struct Sweep {
        btRigidBody* body;
        btVector3 from;
        btVector3 to;
    };
    std::vector<Sweep> sweeps_;
    std::vector<std::pair<int, btCollisionObject*>> candidates_;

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
            if (pairs_->getOverlapFilterCallback() &&
                !pairs_->needsBroadphaseCollision(proxy, me_->getBroadphaseHandle()))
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

    // The predicted contacts already stop continuous bodies at what they would pass through, so the
    // second sweep Bullet makes here to clamp their motion is skipped: it doubled the cost of fast
    // projectiles.
    void integrateTransforms(btScalar timeStep) override {
        btTransform predicted;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            body->setHitFraction(1.0f);
            if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
            body->predictIntegratedTransform(timeStep, predicted);
            body->proceedToTransform(predicted);
        }
    }
};

bool SamePose(const Vector3& p, const Quaternion& q, const Vector3& p2, const Quaternion& q2) {
    return p.x == p2.x && p.y == p2.y && p.z == p2.z && q.x == q2.x && q.y == q2.y && q.z == q2.z && q.w == q2.w;
}

bool SameScale(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

bool Eligible(const Collider& c) {
    const GameObject* object = c.gameObject();
    return c.enabled() && !c.IsDestroyPending() && object && object->activeInHierarchy() && !object->IsDestroyPending();
}

}  // namespace

struct ColliderState {
    Collider* collider = nullptr;
    ColliderShape shape;
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers have their own
    BodyState* body = nullptr;
    int part = -1;          // index among the body's solid parts
    btTransform local;      // the shape's pose in the body's frame
    Vector3 localPosition;  // the collider's object in the body's frame, to notice moves
    Quaternion localRotation;
    Vector3 scale;
    bool trigger = false;
    bool inWorld = false;  // its own object is in the world
    bool failed = false;   // bad fields: stays out until enabled again
};

// Kept across steps so that the broadphase's ray walk allocates nothing.
struct RayScratch {
    btAlignedObjectArray<const btDbvtNode*> stack;
};

struct BodyState {
    Rigidbody* rigidbody = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCollisionShape> ownShape;  // compound or empty
    bool compound = false;
    std::vector<ColliderState*> parts;
    std::vector<ColliderState*> triggers;
    bool inWorld = false;
    bool rejected = false;
    bool queued = false;
    float mass = 0;
    bool kinematic = false;
    bool gravity = true;
    CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
    float drag = -1;
    float angularDrag = -1;
    Vector3 position;
    Quaternion rotation;
    Vector3 velocityBefore;
    btVector3 pendingForce{0, 0, 0};  // forces survive a rebuild within a step
    btVector3 pendingTorque{0, 0, 0};
    bool rayEligible = false;  // one small convex collider, continuous, dynamic
    bool rayStepped = false;   // out of Bullet's dynamics world, moved by StepRayBodies
    int rayIndex = -1;         // in rayStepped_
    float rayRadius = 0;       // of its bounding sphere
    std::int64_t contactStep = -2;  // the last step it touched a solid
    bool rayCheckStart = true;      // made or moved by hand since its last ray step
    bool rayTurned = true;          // its last ray step turned it
    // The still objects (the broadphase's tree of objects that don't move) near its path, found
    // along a line reaching steps ahead and kept while its path follows that line and nothing left
    // the world or settled into that tree.
    std::vector<btCollisionObject*> stillNear;
    btVector3 stillFrom{0, 0, 0};
    btVector3 stillTo{0, 0, 0};
    std::uint64_t stillGeneration = 0;
};

namespace {

// Decides which pairs Bullet looks at: never two parts of one body, triggers only with a body on one
// side, solids only with a dynamic body on one side, never an ignored pair.
class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const PhysicsSystem& system) : system_(system) {}

    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        return Accepts(static_cast<const btCollisionObject*>(p0->m_clientObject),
                       static_cast<const btCollisionObject*>(p1->m_clientObject));
    }

    // The same rules for two objects, with or without broadphase proxies.
    bool Accepts(const btCollisionObject* o0, const btCollisionObject* o1) const {
        const Side a = SideOf(o0);
        const Side b = SideOf(o1);
        if (a.body && a.body == b.body) return false;
        if (a.trigger || b.trigger) {
            if (!a.body && !b.body) return false;
        } else if (!a.dynamic && !b.dynamic) {
            return false;
        }
        return !Ignored(a, b);
    }

private:
    struct Side {
        const BodyState* body = nullptr;
        const ColliderState* collider = nullptr;  // own object
        bool trigger = false;
        bool dynamic = false;
    };

    static Side SideOf(const btCollisionObject* object) {
        Side side;
        if (object->getUserIndex() == kBodyObject) {
            side.body = static_cast<const BodyState*>(object->getUserPointer());
            side.dynamic = !side.body->kinematic;
        } else if (object->getUserIndex() == kColliderObject) {
            side.collider = static_cast<const ColliderState*>(object->getUserPointer());
            side.body = side.collider->body;
            side.trigger = side.collider->trigger;
        }
        return side;
    }

    bool Ignored(const Side& a, const Side& b) const {
        auto each = [](const Side& s, auto&& f) {
            if (s.collider) return f(s.collider->collider);
            if (s.body) {
                for (const ColliderState* part : s.body->parts) {
                    if (f(part->collider)) return true;
                }
            }
            return false;
        };
        return each(a, [&](const Collider* ca) {
            return each(b, [&](const Collider* cb) { return system_.IsIgnored(ca, cb); });
        });
    }

    const PhysicsSystem& system_;
};

struct RayCollector final : btCollisionWorld::RayResultCallback {
    struct Hit {
        const btCollisionObject* object;
        int index;
        btScalar fraction;
        btVector3 normal;
    };
    // Every launcher casts each step: the hits go into one list kept for the run (main thread only).
    std::vector<Hit>& hits = Hits();
    static std::vector<Hit>& Hits() {
        static std::vector<Hit> list;
        list.clear();
        return list;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        hits.push_back({r.m_collisionObject, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1,
                        r.m_hitFraction, normal});
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keeps every hit coming
    }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    std::vector<std::pair<const btCollisionObject*, int>>& found = Found();
    static std::vector<std::pair<const btCollisionObject*, int>>& Found() {
        static std::vector<std::pair<const btCollisionObject*, int>> list;
        list.clear();
        return list;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (point.getDistance() > 0) return 0;
        if (w0->getCollisionObject() == self) {
            found.emplace_back(w1->getCollisionObject(), index1);
        } else {
            found.emplace_back(w0->getCollisionObject(), index0);
        }
        return 0;
    }
};

ColliderState* ColliderOf(const btCollisionObject* object, int index) {
    if (object->getUserIndex() == kColliderObject) return static_cast<ColliderState*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyObject) return nullptr;
    const auto* body = static_cast<const BodyState*>(object->getUserPointer());
    if (body->parts.empty()) return nullptr;
    if (!body->compound) return body->parts.front();
    if (index < 0 || static_cast<std::size_t>(index) >= body->parts.size()) return nullptr;
    return body->parts[static_cast<std::size_t>(index)];
}

// The pose of a transform in an ancestor's frame (position scaled by the ancestor's scale), built from
// local values only so that it stays exactly the same while only the ancestor moves.
void PoseInAncestor(const Transform* t, const Transform* ancestor, Vector3& position, Quaternion& rotation) {
    position = Vector3::zero;
    rotation = Quaternion::identity;
    for (const Transform* x = t; x && x != ancestor; x = x->parent()) {
        position = x->localPosition() + x->localRotation() * Vector3::Scale(x->localScale(), position);
        rotation = x->localRotation() * rotation;
    }
    if (ancestor && t != ancestor) position = Vector3::Scale(ancestor->lossyScale(), position);
}

const char* TypeNameOf(const Component& c) { return c.type().name().c_str(); }

}  // namespace

// ---- construction ----

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(engine) {
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    broadphase->m_deferedcollide = true;  // new pairs of moved bodies found in one pass per step, not one per move
    broadphase_ = std::move(broadphase);
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    auto world =
        std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
    world->rayStep = [this](btScalar seconds, bool settled) {
        if (settled) ++rayGeneration_;
        StepRayBodies(seconds);
    };
    world_ = std::move(world);
    rayScratch_ = std::make_unique<RayScratch>();
    filter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(To(gravity_));
    world_->setForceUpdateAllAabbs(false);  // static objects are updated when they move
    if (instance_) Debug::Log("A second PhysicsSystem was created; the newest one answers queries");
    instance_ = this;
    engine_.AddSystem(this);
}

PhysicsSystem::~PhysicsSystem() {
    if (Engine::HasCurrent() && &Engine::Current() == &engine_) engine_.RemoveSystem(this);
    for (auto& body : bodies_) {
        if (body->inWorld && !body->rayStepped) world_->removeRigidBody(body->body.get());
        body->body.reset();
        body->ownShape.reset();
        body->rigidbody->state_ = nullptr;
    }
    for (auto& state : colliders_) {
        if (state->inWorld) world_->removeCollisionObject(state->object.get());
        state->object.reset();
        state->collider->state_ = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
    world_.reset();
    if (instance_ == this) instance_ = nullptr;
}

std::size_t PhysicsSystem::PairHash::operator()(const PairKey& k) const {
    const auto a = reinterpret_cast<std::uintptr_t>(k.a);
    const auto b = reinterpret_cast<std::uintptr_t>(k.b);
    return std::hash<std::uintptr_t>{}(a * 0x9E3779B97F4A7C15ull ^ b);
}

PhysicsSystem::PairKey PhysicsSystem::MakeKey(const Collider* a, const Collider* b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

// A list borrowed for the length of a call and given back with its storage; a nested call (a
// callback removing a collider or querying) borrows another.
template <class T>
class Borrowed {
public:
    explicit Borrowed(std::vector<std::vector<T>>& spares) : spares_(spares) {
        if (!spares_.empty()) {
            list_ = std::move(spares_.back());
            spares_.pop_back();
        }
    }
    ~Borrowed() {
        list_.clear();
        spares_.push_back(std::move(list_));
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

private:
    std::vector<std::vector<T>>& spares_;
    std::vector<T> list_;
};

// Takes a state out of a list into the spares, reset as new (a body's lists keep their storage).
template <class S>
void Retire(std::vector<std::unique_ptr<S>>& list, std::vector<std::unique_ptr<S>>& spares, const S* state) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.get() == state; });
    if (it == list.end()) return;
    if constexpr (std::is_same_v<S, BodyState>) {
        // Lists keep their room for the next body.
        auto parts = std::move((*it)->parts);
        auto triggers = std::move((*it)->triggers);
        auto stillNear = std::move((*it)->stillNear);
        **it = S();
        parts.clear();
        triggers.clear();
        stillNear.clear();
        (*it)->parts = std::move(parts);
        (*it)->triggers = std::move(triggers);
        (*it)->stillNear = std::move(stillNear);
    } else {
        **it = S();
    }
    spares.push_back(std::move(*it));
    list.erase(it);
}

template <class S>
S* TakeSpare(std::vector<std::unique_ptr<S>>& list, std::vector<std::unique_ptr<S>>& spares) {
    if (spares.empty()) {
        list.push_back(std::make_unique<S>());
    } else {
        list.push_back(std::move(spares.back()));
        spares.pop_back();
    }
    return list.back().get();
}

// ---- joining and leaving ----

void PhysicsSystem::Add(Collider& collider) { joining_.emplace_back(&collider); }

void PhysicsSystem::Remove(Collider& collider) {
    std::erase_if(ignored_, [&](const PairKey& k) { return k.a == &collider || k.b == &collider; });
    ColliderState* state = collider.state_;
    if (!state) return;
    Borrowed<Event> exits(spareEvents_);
    Detach(*state, *exits);
    collider.state_ = nullptr;
    Retire(colliders_, spareColliders_, state);
    DeliverExits(*exits);
}

void PhysicsSystem::Add(Rigidbody& body) {
    if (body.state_) return;
    BodyState* state = TakeSpare(bodies_, spareBodies_);
    state->rigidbody = &body;
    body.state_ = state;
    state->queued = true;
    rebuild_.push_back(state);
    // Colliders below it that were static (or on another body) now belong to it.
    Borrowed<Collider*> below(spareFound_);
    body.gameObject()->GetComponentsInChildren<Collider>(*below);
    for (Collider* c : *below) {
        if (c->state_) joining_.emplace_back(c);
    }
}

void PhysicsSystem::Remove(Rigidbody& body) {
    BodyState* state = body.state_;
    if (!state) return;
    RemoveBodyObject(*state);
    Borrowed<Event> exits(spareEvents_);
    Borrowed<ColliderState*> attached(spareColliderLists_);
    attached->assign(state->parts.begin(), state->parts.end());
    attached->insert(attached->end(), state->triggers.begin(), state->triggers.end());
    for (ColliderState* c : *attached) {
        Detach(*c, *exits);
        joining_.emplace_back(c->collider);  // they stay, as static colliders or on a body above
    }
    std::erase(rebuild_, state);
    body.state_ = nullptr;
    Retire(bodies_, spareBodies_, state);
    DeliverExits(*exits);
}

void PhysicsSystem::Detach(ColliderState& state, std::vector<Event>& exits) {
    if (state.object && state.inWorld) {
        world_->removeCollisionObject(state.object.get());
        ++rayGeneration_;
    }
    state.inWorld = false;
    state.object.reset();
    if (BodyState* body = state.body) {
        if (state.part >= 0) {
            RemoveBodyObject(*body);  // its compound refers to this shape
            body->parts.erase(body->parts.begin() + state.part);
            for (std::size_t i = 0; i < body->parts.size(); ++i) body->parts[i]->part = static_cast<int>(i);
            if (!body->queued) {
                body->queued = true;
                rebuild_.push_back(body);
            }
        } else {
            std::erase(body->triggers, &state);
        }
    }
    state.body = nullptr;
    state.part = -1;
    state.shape = ColliderShape();
    DropPairs(*state.collider, exits);
}

static BodyState* FindBodyOf(const Collider& collider) {
    for (const Transform* t = collider.transform(); t; t = t->parent()) {
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->enabled()) {
            if (BodyState* state = PhysicsSystem::StateOf(*rb)) return state;
        }
    }
    return nullptr;
}

void PhysicsSystem::Place(Collider& collider) {
    Borrowed<Event> borrowed(spareEvents_);
    std::vector<Event>& exits = *borrowed;
    ColliderState* state = collider.state_;
    if (!state) {
        state = TakeSpare(colliders_, spareColliders_);
        state->collider = &collider;
        collider.state_ = state;
    } else {
        Detach(*state, exits);
    }
    state->failed = false;
    Transform* t = collider.transform();
    state->scale = t->lossyScale();
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    BodyState* body = FindBodyOf(collider);
    ColliderShape shape = collider.BuildShape(state->scale);
    auto fail = [&](const std::string& problem) {
        Debug::Log(TypeNameOf(collider), " on '", collider.name(), "': ", problem, "; left out of the simulation");
        state->failed = true;
        DeliverExits(exits);
    };
    if (!shape.problem.empty()) return fail(shape.problem);
    if (!bullet::IsFinite(position) || !bullet::IsFinite(rotation)) return fail("its position is not a number");
    if (collider.IsConcave() && body && !body->rigidbody->isKinematic) {
        return fail("this shape can't be part of a moving body, only of a static or kinematic one");
    }
    state->shape = std::move(shape);
    state->trigger = collider.isTrigger;
    state->body = body;
    const btTransform offset(btQuaternion::getIdentity(), To(state->shape.offset));
    if (body) {
        const Transform* bodyTransform = body->rigidbody->transform();
        PoseInAncestor(t, bodyTransform, state->localPosition, state->localRotation);
        state->local = bullet::Pose(state->localPosition, state->localRotation) * offset;
        if (!state->trigger) {
            state->part = static_cast<int>(body->parts.size());
            body->parts.push_back(state);
            RemoveBodyObject(*body);
            if (!body->queued) {
                body->queued = true;
                rebuild_.push_back(body);
            }
        } else {
            body->triggers.push_back(state);
        }
    }
    if (!body || state->trigger) {
        state->object = std::make_unique<btCollisionObject>();
        btCollisionObject& object = *state->object;
        object.setCollisionShape(state->shape.shape.get());
        object.setUserPointer(state);
        object.setUserIndex(kColliderObject);
        int flags = state->trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (body) {
            object.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            object.setActivationState(DISABLE_DEACTIVATION);
            if (body->inWorld) {
                object.setWorldTransform(body->body->getWorldTransform() * state->local);
                world_->addCollisionObject(&object, btBroadphaseProxy::KinematicFilter, btBroadphaseProxy::AllFilter);
                state->inWorld = true;
            }
        } else {
            object.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
            object.setWorldTransform(bullet::Pose(position, rotation) * offset);
            world_->addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            object.setActivationState(ISLAND_SLEEPING);  // not refreshed every step
            state->inWorld = true;
        }
    }
    DeliverExits(exits);
}

void PhysicsSystem::RemoveBodyObject(BodyState& body) {
    if (!body.body) return;
    if (body.inWorld) {
        Rigidbody& rb = *body.rigidbody;
        if (!body.kinematic) {
            rb.velocity_ = From(body.body->getLinearVelocity());
            rb.angularVelocity_ = From(body.body->getAngularVelocity());
        }
        body.pendingForce = body.body->getTotalForce();
        body.pendingTorque = body.body->getTotalTorque();
        if (body.rayStepped) {
            LeaveRayStepping(body, false);
        } else {
            world_->removeRigidBody(body.body.get());
            ++rayGeneration_;
        }
    }
    body.inWorld = false;
    body.body.reset();
    body.ownShape.reset();
    for (ColliderState* trigger : body.triggers) {
        if (trigger->inWorld) {
            world_->removeCollisionObject(trigger->object.get());
            ++rayGeneration_;
        }
        trigger->inWorld = false;
    }
}

void PhysicsSystem::BuildBody(BodyState& body) {
    RemoveBodyObject(body);
    body.queued = false;
    if (body.rejected) return;
    Rigidbody& rb = *body.rigidbody;
    const Transform* t = rb.transform();
    const Vector3 position = t->position();
    const Quaternion rotation = t->rotation();
    if (!bullet::IsFinite(position) || !bullet::IsFinite(rotation)) return Reject(rb, "position is not a number");
    if (!rb.isKinematic && !(rb.mass > 0 && std::isfinite(rb.mass))) return Reject(rb, "mass is not a positive number");
    btCollisionShape* shape = nullptr;
    body.compound = false;
    if (body.parts.size() == 1 && body.parts[0]->local == btTransform::getIdentity()) {
        shape = body.parts[0]->shape.shape.get();
    } else if (body.parts.empty()) {
        body.ownShape = std::make_unique<btEmptyShape>();
        shape = body.ownShape.get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(body.parts.size()));
        for (ColliderState* part : body.parts) compound->addChildShape(part->local, part->shape.shape.get());
        shape = compound.get();
        body.ownShape = std::move(compound);
        body.compound = true;
    }
    const btScalar mass = rb.isKinematic ? 0.0f : rb.mass;
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && !body.parts.empty()) shape->calculateLocalInertia(mass, inertia);
    if (mass > 0 && body.parts.empty()) inertia = btVector3(1, 1, 1) * mass;
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bullet::Pose(position, rotation);
    // Bullet's default thresholds put slow bodies to sleep; keep them going.
    info.m_linearSleepingThreshold = 0.01f;
    info.m_angularSleepingThreshold = 0.01f;
    body.body = std::make_unique<btRigidBody>(info);
    btRigidBody& b = *body.body;
    b.setUserPointer(&body);
    b.setUserIndex(kBodyObject);
    if (rb.isKinematic) {
        b.setCollisionFlags(b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.setActivationState(DISABLE_DEACTIVATION);
    }
    if (!rb.useGravity) b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    const bool continuous = rb.collisionDetectionMode != CollisionDetectionMode::Discrete;
    body.rayEligible = false;
    if (continuous && shape->isConvex()) {
        btVector3 low, high;
        shape->getAabb(btTransform::getIdentity(), low, high);
        const btScalar inner = (high - low).minAxis() == 0 ? (high - low).x() : (high - low)[(high - low).minAxis()];
        b.setCcdMotionThreshold(inner * 0.25f);
        b.setCcdSweptSphereRadius(inner * 0.4f);
        btVector3 centre;
        btScalar radius = 0;
        shape->getBoundingSphere(centre, radius);
        body.rayRadius = radius;
        body.rayEligible = !rb.isKinematic && body.parts.size() == 1 && !body.compound && radius > 0 &&
                           radius <= kRayStepRadius;
        body.rayCheckStart = true;
    }
    world_->addRigidBody(&b, rb.isKinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter,
                         btBroadphaseProxy::AllFilter);
    if (!rb.useGravity) b.setGravity(btVector3(0, 0, 0));
    body.inWorld = true;
    body.kinematic = rb.isKinematic;
    body.mass = rb.mass;
    body.gravity = rb.useGravity;
    body.detection = rb.collisionDetectionMode;
    body.drag = body.angularDrag = -1;
    ApplyBodyFields(body);
    if (!rb.isKinematic) {
        b.setLinearVelocity(To(rb.velocity_));
        b.setAngularVelocity(To(rb.angularVelocity_));
        b.applyCentralForce(body.pendingForce);
        b.applyTorque(body.pendingTorque);
    }
    body.pendingForce = body.pendingTorque = btVector3(0, 0, 0);
    body.position = position;
    body.rotation = rotation;
    for (ColliderState* trigger : body.triggers) {
        if (!trigger->object) continue;
        trigger->object->setWorldTransform(b.getWorldTransform() * trigger->local);
        if (!trigger->inWorld) {
            world_->addCollisionObject(trigger->object.get(), btBroadphaseProxy::KinematicFilter,
                                       btBroadphaseProxy::AllFilter);
            trigger->inWorld = true;
        }
    }
}

void PhysicsSystem::ApplyBodyFields(BodyState& body) {
    Rigidbody& rb = *body.rigidbody;
    if (rb.isKinematic != body.kinematic || rb.collisionDetectionMode != body.detection ||
        (!rb.isKinematic && rb.mass != body.mass)) {
        return BuildBody(body);
    }
    btRigidBody& b = *body.body;
    if (rb.useGravity != body.gravity) {
        body.gravity = rb.useGravity;
        b.setFlags(rb.useGravity ? b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (!body.kinematic) b.setGravity(rb.useGravity ? To(gravity_) : btVector3(0, 0, 0));
        b.activate(true);
    }
    if (rb.drag != body.drag || rb.angularDrag != body.angularDrag) {
        body.drag = rb.drag;
        body.angularDrag = rb.angularDrag;
        // Velocity decays as e^(-drag t).
        auto damping = [](float drag) { return std::isfinite(drag) && drag > 0 ? 1.0f - std::exp(-drag) : 0.0f; };
        b.setDamping(damping(rb.drag), damping(rb.angularDrag));
    }
}

void PhysicsSystem::Reject(Rigidbody& body, const char* problem) {
    Debug::Log("Rigidbody on '", body.name(), "': the ", problem, "; left out of the simulation");
    BodyState* state = body.state_;
    if (!state) return;
    state->rejected = true;
    RemoveBodyObject(*state);
    body.velocity_ = Vector3::zero;
    body.angularVelocity_ = Vector3::zero;
    Borrowed<Event> exits(spareEvents_);
    for (ColliderState* c : state->parts) DropPairs(*c->collider, *exits);
    for (ColliderState* c : state->triggers) DropPairs(*c->collider, *exits);
    DeliverExits(*exits);
}

BodyState* PhysicsSystem::StateOf(const Rigidbody& body) { return body.state_; }

void PhysicsSystem::Settle() {
    while (!joining_.empty() || !rebuild_.empty()) {
        while (!joining_.empty()) {
            Borrowed<Ref<Collider>> joining(spareJoining_);
            joining->swap(joining_);
            for (const Ref<Collider>& ref : *joining) {
                Collider* c = ref.get();
                if (c && Eligible(*c)) Place(*c);
            }
        }
        Borrowed<BodyState*> rebuild(spareBodyLists_);
        rebuild->swap(rebuild_);
        for (BodyState* body : *rebuild) BuildBody(*body);
    }
}

// ---- poses ----

void PhysicsSystem::SyncFromTransforms() {
    for (auto& up : bodies_) {
        BodyState& body = *up;
        if (!body.inWorld) continue;
        ApplyBodyFields(body);
        if (!body.inWorld) continue;
        Transform* t = body.rigidbody->transform();
        const bool moved = t->hasChanged;
        if (moved) {
            t->hasChanged = false;
            const Vector3 p = t->position();
            const Quaternion q = t->rotation();
            if (!SamePose(p, q, body.position, body.rotation)) {
                if (!bullet::IsFinite(p) || !bullet::IsFinite(q)) {
                    Reject(*body.rigidbody, "position is not a number");
                    continue;
                }
                const btTransform pose = bullet::Pose(p, q);
                body.body->setWorldTransform(pose);
                body.body->setInterpolationWorldTransform(pose);
                body.body->activate(true);
                if (!body.rayStepped) world_->updateSingleAabb(body.body.get());
                body.contactStep = -2;  // moved away from what it touched
                body.rayCheckStart = true;
                body.position = p;
                body.rotation = q;
                MoveBodyTriggers(body);
            }
        }
        // Parts whose object was scaled, or moved within the body, are placed again.
        auto check = [&](ColliderState* part) {
            Transform* pt = part->collider->transform();
            if (pt != t && !pt->hasChanged) return;
            if (pt == t && !moved) return;
            pt->hasChanged = false;
            Vector3 lp;
            Quaternion lq;
            PoseInAncestor(pt, t, lp, lq);
            if (!SameScale(pt->lossyScale(), part->scale) ||
                !SamePose(lp, lq, part->localPosition, part->localRotation)) {
                joining_.emplace_back(part->collider);
            }
        };
        for (ColliderState* part : body.parts) check(part);
        for (ColliderState* trigger : body.triggers) check(trigger);
        body.velocityBefore = From(body.body->getLinearVelocity());
    }
    for (auto& up : colliders_) {
        ColliderState& state = *up;
        if (state.failed) continue;
        if (state.collider->isTrigger != state.trigger) {
            joining_.emplace_back(state.collider);
            continue;
        }
        if (!state.object || state.body || !state.inWorld) continue;
        Transform* t = state.collider->transform();
        if (!t->hasChanged) continue;
        t->hasChanged = false;
        if (!SameScale(t->lossyScale(), state.scale)) {
            joining_.emplace_back(state.collider);
            continue;
        }
        const Vector3 p = t->position();
        const Quaternion q = t->rotation();
        if (!bullet::IsFinite(p) || !bullet::IsFinite(q)) {
            joining_.emplace_back(state.collider);  // Place reports it and leaves it out
            continue;
        }
        state.object->setWorldTransform(bullet::Pose(p, q) *
                                        btTransform(btQuaternion::getIdentity(), To(state.shape.offset)));
        world_->updateSingleAabb(state.object.get());
    }
}

void PhysicsSystem::SyncOnce() {
    Settle();
    const std::int64_t frame = engine_.clock().frameCount;
    const double fixedTime = engine_.clock().fixedTime;
    if (frame == syncedFrame_ && fixedTime == syncedFixedTime_) return;
    syncedFrame_ = frame;
    syncedFixedTime_ = fixedTime;
    SyncFromTransforms();
    Settle();
}

void PhysicsSystem::MoveBodyTriggers(BodyState& body) {
    if (!body.body) return;
    for (ColliderState* trigger : body.triggers) {
        if (!trigger->inWorld) continue;
        trigger->object->setWorldTransform(body.body->getWorldTransform() * trigger->local);
        world_->updateSingleAabb(trigger->object.get());
    }
}

void PhysicsSystem::WriteBack() {
    for (auto& up : bodies_) {
        BodyState& body = *up;
        if (!body.inWorld || body.kinematic || !body.body->isActive()) continue;
        const btTransform& pose = body.body->getWorldTransform();
        const Vector3 p = From(pose.getOrigin());
        Transform* t = body.rigidbody->transform();
        if (body.rayStepped && !body.rayTurned) {
            t->SetPosition(p);
        } else {
            t->SetPositionAndRotation(p, From(pose.getRotation()));
        }
        t->hasChanged = false;
        body.position = t->position();
        body.rotation = t->rotation();
        for (ColliderState* part : body.parts) part->collider->transform()->hasChanged = false;
        for (ColliderState* trigger : body.triggers) trigger->collider->transform()->hasChanged = false;
        MoveBodyTriggers(body);
    }
}

// ---- ray-stepped bodies ----

namespace {

btScalar SegmentDistance2(const btVector3& p, const btVector3& a, const btVector3& b) {
    const btVector3 ab = b - a;
    const btScalar length2 = ab.length2();
    const btScalar t = length2 > 0 ? std::clamp<btScalar>((p - a).dot(ab) / length2, 0, 1) : 0;
    return (a + ab * t - p).length2();
}

// The objects whose broadphase boxes overlap a box.
struct BoxCandidates final : btDbvt::ICollide {
    explicit BoxCandidates(std::vector<btCollisionObject*>& out) : out_(out) {}
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        out_.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    std::vector<btCollisionObject*>& out_;
};

// The closest surface along a path that the path goes into (hits from behind or along it don't count).
struct EnteringRay final : btCollisionWorld::ClosestRayResultCallback {
    EnteringRay(const btVector3& from, const btVector3& to, btScalar allowedPenetration)
        : ClosestRayResultCallback(from, to), allowed(allowedPenetration) {}

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (normal.dot(m_rayToWorld - m_rayFromWorld) >= -allowed) return 1;
        index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    btScalar allowed;
    int index = -1;
};

// Where along the ray the body stops: a swept-sphere radius short of the surface it approaches.
btScalar ContactFraction(const btCollisionWorld::ClosestRayResultCallback& hit, const btVector3& ray,
                         btScalar sweptRadius) {
    const btScalar approach = ray.dot(-hit.m_hitNormalWorld.normalized());
    return std::max<btScalar>(0, hit.m_closestHitFraction - sweptRadius / approach);
}

// Whether two shapes touch where they are, and the deepest point if they do (normal from the
// second toward the first).
struct TouchTest final : btCollisionWorld::ContactResultCallback {
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int index1) override {
        if (point.getDistance() <= 0 && (!touching || point.getDistance() < depth)) {
            touching = true;
            depth = point.getDistance();
            normal = point.m_normalWorldOnB;
            at = point.getPositionWorldOnB();
            index = index1;
        }
        return 0;
    }
    bool touching = false;
    btScalar depth = 0;
    btVector3 normal{0, 0, 0};
    btVector3 at{0, 0, 0};
    int index = -1;
};

}  // namespace

void PhysicsSystem::UpdateRayStepping(float seconds) {
    for (auto& up : bodies_) {
        BodyState& body = *up;
        if (!body.inWorld) continue;
        bool wanted = false;
        // A body touching a solid stays with Bullet, which keeps its contact, slides and rests it.
        if (body.rayEligible && body.triggers.empty() && body.contactStep + 1 < step_) {
            const btScalar motion = body.body->getLinearVelocity().length() * seconds;
            const btScalar diameter = 2 * body.rayRadius;
            wanted = motion >= (body.rayStepped ? diameter * 0.5f : diameter);
        }
        if (wanted == body.rayStepped) continue;
        if (wanted) {
            EnterRayStepping(body);
        } else {
            LeaveRayStepping(body, true);
        }
    }
}

void PhysicsSystem::EnterRayStepping(BodyState& body) {
    world_->removeRigidBody(body.body.get());
    ++rayGeneration_;
    body.body->activate(true);
    body.rayStepped = true;
    body.rayIndex = static_cast<int>(rayStepped_.size());
    rayStepped_.push_back(&body);
}

void PhysicsSystem::LeaveRayStepping(BodyState& body, bool rejoin) {
    BodyState* last = rayStepped_.back();
    rayStepped_[static_cast<std::size_t>(body.rayIndex)] = last;
    last->rayIndex = body.rayIndex;
    rayStepped_.pop_back();
    body.rayIndex = -1;
    body.rayStepped = false;
    if (!rejoin) return;
    world_->addRigidBody(body.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body.body->activate(true);
}

// Each ray-stepped body integrates as Bullet does (damping, then forces and gravity, then the move),
// then follows a ray along its step against the solids its path's box overlaps, stopping a
// swept-sphere radius short of the first one it moves into, with no bounce and with friction; a
// dynamic body hit takes the opposite impulse. Triggers count while the path enters them or the
// body's shape touches them where it ends. Two ray-stepped bodies don't meet.
void PhysicsSystem::StepRayBodies(float seconds) {
    rayContacts_.clear();
    if (rayStepped_.empty()) return;
    const auto& broadphase = static_cast<const btDbvtBroadphase&>(*broadphase_);
    const auto& filter = static_cast<const PairFilter&>(*filter_);
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    for (BodyState* state : rayStepped_) {
        btRigidBody& b = *state->body;
        const btCollisionShape* shape = b.getCollisionShape();
        b.applyGravity();
        // Most projectiles don't spin: their orientation stays exactly as it is, and their angular
        // damping is skipped.
        const bool spinning = !b.getAngularVelocity().isZero();
        if (b.getLinearDamping() > 0 || (spinning && b.getAngularDamping() > 0)) b.applyDamping(seconds);
        b.integrateVelocities(seconds);
        b.clearForces();
        const bool turning = !b.getAngularVelocity().isZero();
        btTransform pose = b.getWorldTransform();
        if (turning) {
            b.predictIntegratedTransform(seconds, pose);
        } else {
            pose.getOrigin() += b.getLinearVelocity() * seconds;
        }
        state->rayTurned = turning;
        const btVector3 from = b.getWorldTransform().getOrigin();
        const btVector3 motion = pose.getOrigin() - from;

        btVector3 low, high, low2, high2;
        shape->getAabb(b.getWorldTransform(), low, high);
        shape->getAabb(pose, low2, high2);
        low.setMin(low2);
        high.setMax(high2);
        low -= margin;
        high += margin;
        const btDbvt& moving = broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET];
        const btDbvt& still = broadphase.m_sets[btDbvtBroadphase::FIXED_SET];
        // The still objects are looked up along a line reaching several steps ahead, thickened by
        // the body's size and some slack for a curving path; they serve while the path stays
        // within the slack of that line.
        if (state->stillGeneration != rayGeneration_ ||
            SegmentDistance2(from, state->stillFrom, state->stillTo) > kStillSlack * kStillSlack ||
            SegmentDistance2(from + motion, state->stillFrom, state->stillTo) > kStillSlack * kStillSlack) {
            const btScalar reach = state->rayRadius + gContactBreakingThreshold + kStillSlack;
            const btVector3 extent(reach, reach, reach);
            state->stillFrom = from;
            state->stillTo = from + motion * kStillStepsAhead;
            state->stillGeneration = rayGeneration_;
            state->stillNear.clear();
            state->stillNear.reserve(32);  // once per state: states are reused, and so is this room
            BoxCandidates collectStill(state->stillNear);
            const btScalar length = (motion * kStillStepsAhead).length();
            if (length > SIMD_EPSILON) {
                const btVector3 direction = motion * kStillStepsAhead / length;
                btVector3 inverse;
                unsigned int signs[3];
                for (int i = 0; i < 3; ++i) {
                    inverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
                    signs[i] = inverse[i] < 0;
                }
                still.rayTestInternal(still.m_root, state->stillFrom, state->stillTo, inverse, signs, length, -extent,
                                      extent, rayScratch_->stack, collectStill);
            } else {
                still.collideTV(still.m_root, btDbvtVolume::FromMM(from - extent, from + extent), collectStill);
            }
        }
        const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
        rayCandidates_.clear();
        BoxCandidates collect(rayCandidates_);
        moving.collideTV(moving.m_root, box, collect);
        for (btCollisionObject* object : state->stillNear) {
            const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
            if (TestAabbAgainstAabb2(low, high, proxy->m_aabbMin, proxy->m_aabbMax)) rayCandidates_.push_back(object);
        }

        const btTransform fromPose(btQuaternion::getIdentity(), from);
        // The ray reaches a body's radius past the step's end: a surface that the body's front would
        // touch by then is hit now, so the centre never comes to rest on a face (a ray starting on a
        // face finds nothing, and the body would pass through on the next step).
        const btScalar travel = motion.length();
        const btScalar lead = state->rayRadius + gContactBreakingThreshold;
        const btVector3 reach = travel > SIMD_EPSILON ? motion * ((travel + lead) / travel) : motion;
        const btTransform reachPose(btQuaternion::getIdentity(), from + reach);
        // Any approach counts: nothing else catches this body sinking into a surface.
        EnteringRay solid(from, from + reach, 0);
        rayTriggers_.clear();
        // Just made or moved by hand: a solid it already overlaps is hit where it is.
        TouchTest inside;
        const btCollisionObject* insideOf = nullptr;
        for (btCollisionObject* other : rayCandidates_) {
            if (!filter.Accepts(&b, other)) continue;
            if (!other->hasContactResponse()) {
                rayTriggers_.push_back(other);
                continue;
            }
            if (state->rayCheckStart && !insideOf) {
                world_->contactPairTest(&b, other, inside);
                if (inside.touching) insideOf = other;
            }
            btCollisionWorld::rayTestSingle(fromPose, reachPose, other, other->getCollisionShape(),
                                            other->getWorldTransform(), solid);
        }
        state->rayCheckStart = false;

        btVector3 end = from + motion;
        if (insideOf) {
            end = from;  // Bullet pushes it out once it has rejoined
            rayContacts_.push_back({state, insideOf, inside.index, From(inside.at), From(inside.normal)});
        } else if (solid.hasHit() &&
                   ContactFraction(solid, reach, b.getCcdSweptSphereRadius()) * reach.length() <= travel) {
            const btVector3 normal = solid.m_hitNormalWorld.normalized();
            end = from + reach * ContactFraction(solid, reach, b.getCcdSweptSphereRadius());
            const btCollisionObject* other = solid.m_collisionObject;
            const btVector3 surface = from + reach * solid.m_closestHitFraction;
            btRigidBody* otherBody = btRigidBody::upcast(const_cast<btCollisionObject*>(other));
            const bool dynamic = otherBody && !otherBody->isStaticOrKinematicObject();
            const btVector3 arm = otherBody ? surface - otherBody->getCenterOfMassPosition() : btVector3(0, 0, 0);
            const btVector3 relative =
                b.getLinearVelocity() - (otherBody ? otherBody->getVelocityInLocalPoint(arm) : btVector3(0, 0, 0));
            const btScalar closing = relative.dot(normal);
            if (closing < 0) {
                auto denominator = [&](const btVector3& axis) {
                    return b.getInvMass() + (dynamic ? otherBody->computeImpulseDenominator(surface, axis) : 0);
                };
                const btScalar normalImpulse = -closing / denominator(normal);
                btVector3 impulse = normal * normalImpulse;
                const btVector3 sliding = relative - normal * closing;
                const btScalar slide = sliding.length();
                if (slide > SIMD_EPSILON) {
                    const btVector3 along = sliding / slide;
                    const btScalar friction = gCalculateCombinedFrictionCallback(&b, other);
                    impulse -= along * std::min(slide / denominator(along), friction * normalImpulse);
                }
                b.setLinearVelocity(b.getLinearVelocity() + impulse * b.getInvMass());
                if (dynamic) {
                    otherBody->applyImpulse(-impulse, arm);
                    otherBody->activate(true);
                }
            }
            rayContacts_.push_back({state, other, solid.index, From(end), From(normal)});
        }
        pose.setOrigin(end);
        if (turning) {
            b.proceedToTransform(pose);
        } else {
            b.setWorldTransform(pose);
            b.setInterpolationWorldTransform(pose);
            b.setInterpolationLinearVelocity(b.getLinearVelocity());
            b.setInterpolationAngularVelocity(b.getAngularVelocity());
        }

        for (btCollisionObject* trigger : rayTriggers_) {
            bool touching = false;
            if (end != from) {
                EnteringRay enter(from, end, 0);
                btCollisionWorld::rayTestSingle(fromPose, btTransform(btQuaternion::getIdentity(), end), trigger,
                                                trigger->getCollisionShape(), trigger->getWorldTransform(), enter);
                touching = enter.hasHit();
            }
            if (!touching) {
                TouchTest test;
                world_->contactPairTest(&b, trigger, test);
                touching = test.touching;
            }
            if (touching) rayContacts_.push_back({state, trigger, -1, From(end), Vector3::zero});
        }
    }
}

// ---- the step ----

void PhysicsSystem::OnFixedStep(float seconds) {
    ++step_;
    Settle();
    SyncFromTransforms();
    Settle();
    UpdateRayStepping(seconds);
    world_->stepSimulation(seconds, 0, seconds);
    WriteBack();
    syncedFrame_ = engine_.clock().frameCount;
    syncedFixedTime_ = engine_.clock().fixedTime;
    Gather();
    Dispatch();
}

void PhysicsSystem::Gather() {
    for (auto& [key, pair] : pairs_) pair.seen = false;
    const auto& predictedArray = static_cast<DynamicsWorld&>(*world_).predictiveManifolds();
    predicted_.clear();
    for (int i = 0; i < predictedArray.size(); ++i) predicted_.push_back(predictedArray[i]);
    std::sort(predicted_.begin(), predicted_.end());
    const int count = dispatcher_->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        const btManifoldPoint& first = manifold->getContactPoint(0);
        ColliderState* c0 = ColliderOf(manifold->getBody0(), first.m_index0);
        ColliderState* c1 = ColliderOf(manifold->getBody1(), first.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        if (!c0->trigger && !c1->trigger) {
            if (c0->body) c0->body->contactStep = step_;
            if (c1->body) c1->body->contactStep = step_;
        }
        const bool predictive =
            std::binary_search(predicted_.begin(), predicted_.end(), static_cast<const void*>(manifold));
        Touching(c0, c1, manifold, predictive, nullptr);
    }
    for (const RayContact& contact : rayContacts_) {
        ColliderState* c0 = contact.body->parts.empty() ? nullptr : contact.body->parts.front();
        ColliderState* c1 = ColliderOf(contact.other, contact.index);
        if (!c0 || !c1 || c0 == c1) continue;
        if (!c1->trigger) {
            contact.body->contactStep = step_;
            if (c1->body) c1->body->contactStep = step_;
        }
        Touching(c0, c1, nullptr, true, &contact);
    }
    rayContacts_.clear();
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        if (it->second.trigger && it->second.enterDelivered) {
            events_.push_back(Event{EventKind::TriggerExit,
                                    it->first,
                                    const_cast<Collider*>(it->first.a),
                                    const_cast<Collider*>(it->first.b),
                                    {},
                                    {}});
        }
        it = pairs_.erase(it);
    }
}

// A pair in contact this step (a manifold, or a ray-stepped body's contact): still touching, or a
// new enter.
void PhysicsSystem::Touching(ColliderState* c0, ColliderState* c1, const btPersistentManifold* manifold,
                             bool predictive, const RayContact* ray) {
    const PairKey key = MakeKey(c0->collider, c1->collider);
    auto it = pairs_.find(key);
    if (it != pairs_.end()) {
        it->second.seen = true;
        return;
    }
    const int points = manifold ? manifold->getNumContacts() : 0;
    bool touching = predictive;
    for (int j = 0; j < points && !touching; ++j)
        touching = manifold->getContactPoint(j).getDistance() <= kTouchDistance;
    if (!touching) return;
    const bool trigger = c0->trigger || c1->trigger;
    pairs_.emplace(key, Pair{trigger, true, false});
    Event event{
        trigger ? EventKind::TriggerEnter : EventKind::CollisionEnter, key, c0->collider, c1->collider, {}, {}};
    if (!trigger) {
        auto fill = [](Collision& c, ColliderState* other) {
            c.collider = other->collider;
            c.gameObject = other->collider->gameObject();
            c.rigidbody = other->body ? other->body->rigidbody : nullptr;
        };
        fill(event.forA, c1);
        fill(event.forB, c0);
        const Vector3 v0 = c0->body ? c0->body->velocityBefore : Vector3::zero;
        const Vector3 v1 = c1->body ? c1->body->velocityBefore : Vector3::zero;
        event.forA.relativeVelocity = v0 - v1;
        event.forB.relativeVelocity = v1 - v0;
        for (Collision* side : {&event.forA, &event.forB}) {
            if (spareContacts_.empty()) continue;
            side->contacts = std::move(spareContacts_.back());
            spareContacts_.pop_back();
        }
        if (ray) {
            event.forA.contacts.push_back({ray->point, ray->normal, 0.0f});
            event.forB.contacts.push_back({ray->point, -ray->normal, 0.0f});
        }
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = manifold->getContactPoint(j);
            // A predicted contact's first point is where the body stops.
            const Vector3 at = predictive ? From(p.getPositionWorldOnB())
                                          : From((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            const Vector3 normal = From(p.m_normalWorldOnB);
            const float separation = predictive ? 0.0f : p.getDistance();
            event.forA.contacts.push_back({at, normal, separation});
            event.forB.contacts.push_back({at, -normal, separation});
        }
    }
    events_.push_back(std::move(event));
}

void PhysicsSystem::Dispatch() {
    Borrowed<Event> events(spareEvents_);
    events->swap(events_);
    dispatching_ = true;
    for (Event& event : *events) {
        Deliver(event);
        // Exits caused by the callbacks follow the event that caused them.
        while (!deferredExits_.empty()) {
            Borrowed<Event> exits(spareEvents_);
            exits->swap(deferredExits_);
            for (Event& exit : *exits) Deliver(exit);
        }
    }
    for (Event& event : *events) {
        for (Collision* side : {&event.forA, &event.forB}) {
            if (side->contacts.capacity() == 0) continue;
            side->contacts.clear();
            spareContacts_.push_back(std::move(side->contacts));
        }
    }
    dispatching_ = false;
}

void PhysicsSystem::DeliverExits(std::vector<Event>& exits) {
    if (dispatching_) {
        for (Event& exit : exits) deferredExits_.push_back(std::move(exit));
        return;
    }
    for (Event& exit : exits) Deliver(exit);
}

void PhysicsSystem::DropPairs(const Collider& collider, std::vector<Event>& exits) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.a != &collider && it->first.b != &collider) {
            ++it;
            continue;
        }
        if (it->second.trigger && it->second.enterDelivered) {
            exits.push_back(Event{EventKind::TriggerExit,
                                  it->first,
                                  const_cast<Collider*>(it->first.a),
                                  const_cast<Collider*>(it->first.b),
                                  {},
                                  {}});
        }
        it = pairs_.erase(it);
    }
}

void PhysicsSystem::Deliver(Event& event) {
    Collider* a = event.a.get();
    Collider* b = event.b.get();
    if (!a || !b) return;
    auto pairAlive = [&] { return pairs_.find(event.key) != pairs_.end(); };
    switch (event.kind) {
        case EventKind::CollisionEnter:
            if (!pairAlive()) return;
            CallCollision(*a, event.forA);
            if (!event.a || !event.b) return;
            CallCollision(*b, event.forB);
            break;
        case EventKind::TriggerEnter: {
            auto it = pairs_.find(event.key);
            if (it == pairs_.end() || it->second.enterDelivered) return;
            it->second.enterDelivered = true;
            CallTrigger(*a, *b, true);
            if (!event.a || !event.b) return;
            CallTrigger(*b, *a, true);
            break;
        }
        case EventKind::TriggerExit:
            // A scene that ends takes both sides with it: nobody is left to hear of the parting.
            if (engine_.world().IsEnding(*a->gameObject()) && engine_.world().IsEnding(*b->gameObject())) break;
            CallTrigger(*a, *b, false);
            if (!event.a || !event.b) return;
            CallTrigger(*b, *a, false);
            break;
    }
}

namespace {

// The collider's object, and its body's object when that is another one.
struct Targets {
    Ref<GameObject> objects[2];
    int count = 0;
    const Ref<GameObject>* begin() const { return objects; }
    const Ref<GameObject>* end() const { return objects + count; }
};

Targets TargetsOf(Collider& collider) {
    Targets targets;
    targets.objects[targets.count++] = collider.gameObject();
    if (Rigidbody* body = collider.attachedRigidbody(); body && body->gameObject() != collider.gameObject()) {
        targets.objects[targets.count++] = body->gameObject();
    }
    return targets;
}

template <class F>
void CallBehaviours(const Targets& targets, F&& call) {
    for (const Ref<GameObject>& ref : targets) {
        GameObject* object = ref.get();
        if (!object || !object->activeInHierarchy() || object->IsDestroyPending()) continue;
        for (std::size_t i = 0; i < object->components().size(); ++i) {
            auto* behaviour = dynamic_cast<Behaviour*>(object->components()[i].get());
            if (behaviour && !call(*behaviour)) return;
            if (!ref) return;
        }
    }
}

}  // namespace

void PhysicsSystem::CallCollision(Collider& self, const Collision& collision) {
    const Ref<Collider> other(collision.collider);
    CallBehaviours(TargetsOf(self), [&](Behaviour& b) {
        if (!other) return false;
        b.OnCollisionEnter(collision);
        return true;
    });
}

void PhysicsSystem::CallTrigger(Collider& self, Collider& other, bool enter) {
    const Ref<Collider> otherRef(&other);
    CallBehaviours(TargetsOf(self), [&](Behaviour& b) {
        Collider* o = otherRef.get();
        if (!o) return false;
        if (enter) {
            b.OnTriggerEnter(*o);
        } else {
            b.OnTriggerExit(*o);
        }
        return true;
    });
}

// ---- bodies ----

Vector3 PhysicsSystem::Velocity(const Rigidbody& body) const {
    const BodyState* state = body.state_;
    return state && state->inWorld && !state->kinematic ? From(state->body->getLinearVelocity()) : body.velocity_;
}

void PhysicsSystem::SetVelocity(Rigidbody& body, const Vector3& value) {
    BodyState* state = body.state_;
    if (state->queued) Settle();
    if (!state->inWorld || state->kinematic) return;
    state->body->setLinearVelocity(To(value));
    state->body->activate(true);
}

Vector3 PhysicsSystem::AngularVelocity(const Rigidbody& body) const {
    const BodyState* state = body.state_;
    return state && state->inWorld && !state->kinematic ? From(state->body->getAngularVelocity())
                                                        : body.angularVelocity_;
}

void PhysicsSystem::SetAngularVelocity(Rigidbody& body, const Vector3& value) {
    BodyState* state = body.state_;
    if (state->queued) Settle();
    if (!state->inWorld || state->kinematic) return;
    state->body->setAngularVelocity(To(value));
    state->body->activate(true);
}

void PhysicsSystem::AddForce(Rigidbody& body, const Vector3& force, ForceMode mode) {
    BodyState* state = body.state_;
    if (state->queued) Settle();
    if (!state->inWorld || state->kinematic) return;
    btRigidBody& b = *state->body;
    const btScalar mass = b.getInvMass() > 0 ? 1.0f / b.getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(To(force));
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(To(force) * mass);
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(To(force));
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + To(force));
            break;
    }
    b.activate(true);
}

void PhysicsSystem::AddTorque(Rigidbody& body, const Vector3& torque, ForceMode mode) {
    BodyState* state = body.state_;
    if (state->queued) Settle();
    if (!state->inWorld || state->kinematic) return;
    btRigidBody& b = *state->body;
    const btMatrix3x3& inverseInertia = b.getInvInertiaTensorWorld();
    const bool invertible = std::fabs(inverseInertia.determinant()) > 1e-20f;
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(To(torque));
            break;
        case ForceMode::Acceleration:
            if (invertible) b.applyTorque(inverseInertia.inverse() * To(torque));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(To(torque));
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + To(torque));
            break;
    }
    b.activate(true);
}

void PhysicsSystem::WakeUp(Rigidbody& body) {
    if (body.state_ && body.state_->inWorld) body.state_->body->activate(true);
}

Rigidbody* PhysicsSystem::BodyOf(const Collider& collider) const {
    const ColliderState* state = collider.state_;
    return state && state->body ? state->body->rigidbody : nullptr;
}

bool PhysicsSystem::IsSimulated(const Collider& collider) const {
    const ColliderState* state = collider.state_;
    if (!state || state->failed) return false;
    if (state->inWorld) return true;
    return state->part >= 0 && state->body && state->body->inWorld;
}

bool PhysicsSystem::IsSimulated(const Rigidbody& body) const { return body.state_ && body.state_->inWorld; }

std::size_t PhysicsSystem::colliderCount() const {
    return static_cast<std::size_t>(
        std::count_if(colliders_.begin(), colliders_.end(), [&](const auto& s) { return IsSimulated(*s->collider); }));
}

// ---- queries ----

std::optional<RaycastHit> PhysicsSystem::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance) {
    if (!bullet::IsFinite(origin) || !bullet::IsFinite(direction) || direction.sqrMagnitude() < 1e-20f ||
        !(maxDistance > 0)) {
        return std::nullopt;
    }
    SyncOnce();
    const Vector3 unit = direction.normalized();
    const float length = std::fmin(maxDistance, kLongestRay);
    const btVector3 from = To(origin);
    const btVector3 to = To(origin + unit * length);
    RayCollector collector;
    collector.m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
    world_->rayTest(from, to, collector);
    // Ray-stepped bodies are not in Bullet's world.
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    const btTransform toPose(btQuaternion::getIdentity(), to);
    const btVector3 path = to - from;
    for (BodyState* state : rayStepped_) {
        btRigidBody& b = *state->body;
        const btVector3 centre = b.getWorldTransform().getOrigin();
        const btScalar along = std::clamp<btScalar>((centre - from).dot(path) / path.length2(), 0, 1);
        const btScalar reach = state->rayRadius + gContactBreakingThreshold;
        if ((from + path * along - centre).length2() > reach * reach) continue;
        btCollisionWorld::rayTestSingle(fromPose, toPose, &b, b.getCollisionShape(), b.getWorldTransform(), collector);
    }
    std::sort(collector.hits.begin(), collector.hits.end(),
              [](const auto& x, const auto& y) { return x.fraction < y.fraction; });
    for (const auto& hit : collector.hits) {
        ColliderState* state = ColliderOf(hit.object, hit.index);
        if (!state || state->collider->ContainsPoint(origin)) continue;
        RaycastHit out;
        out.collider = state->collider;
        out.distance = hit.fraction * length;
        out.point = origin + unit * out.distance;
        out.normal = From(hit.normal.length2() > 0 ? hit.normal.normalized() : hit.normal);
        return out;
    }
    return std::nullopt;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const Vector3& centre, float radius) {
    std::vector<Collider*> out;
    OverlapSphere(centre, radius, out);
    return out;
}

void PhysicsSystem::OverlapSphere(const Vector3& centre, float radius, std::vector<Collider*>& out) {
    out.clear();
    if (!bullet::IsFinite(centre) || !(radius > 0) || !std::isfinite(radius)) return;
    SyncOnce();
    btSphereShape sphere(radius);
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), To(centre)));
    OverlapCollector collector;
    collector.self = &query;
    world_->contactTest(&query, collector);
    for (BodyState* state : rayStepped_) {
        btRigidBody& b = *state->body;
        const btScalar reach = radius + state->rayRadius + gContactBreakingThreshold;
        if ((b.getWorldTransform().getOrigin() - To(centre)).length2() > reach * reach) continue;
        world_->contactPairTest(&query, &b, collector);
    }
    // Each collider once; a blast touches a handful, so a look back through the answer is enough.
    for (const auto& [object, index] : collector.found) {
        ColliderState* state = ColliderOf(object, index);
        if (state && std::find(out.begin(), out.end(), state->collider) == out.end()) out.push_back(state->collider);
    }
}

void PhysicsSystem::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    const PairKey key = MakeKey(&a, &b);
    if (!ignore) {
        if (ignored_.erase(key) == 0) return;
        for (Collider* c : {&a, &b}) {
            ColliderState* state = c->state_;
            if (!state) continue;
            btCollisionObject* object = state->inWorld                        ? state->object.get()
                                        : state->body && state->body->inWorld ? state->body->body.get()
                                                                              : nullptr;
            if (object && object->getBroadphaseHandle()) world_->refreshBroadphaseProxy(object);
        }
        return;
    }
    ignored_.insert(key);
    pairs_.erase(key);  // silenced: no exit either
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
        world_->getPairCache()->removeOverlappingPair(oa->getBroadphaseHandle(), ob->getBroadphaseHandle(),
                                                      dispatcher_.get());
    }
}

bool PhysicsSystem::IsIgnored(const Collider* a, const Collider* b) const {
    return !ignored_.empty() && ignored_.count(MakeKey(a, b)) > 0;
}

void PhysicsSystem::SetGravity(const Vector3& value) {
    if (!bullet::IsFinite(value)) {
        Debug::Log("Physics.gravity: (", value.x, ", ", value.y, ", ", value.z, ") is not a number; unchanged");
        return;
    }
    gravity_ = value;
    world_->setGravity(To(value));
    for (auto& body : bodies_) {
        if (!body->inWorld) continue;
        body->body->activate(true);
        if (body->rayStepped && body->gravity) body->body->setGravity(To(value));  // the world sets its own
    }
}

}  // namespace engine
