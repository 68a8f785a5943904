#include "engine/physics/RayStepper.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/BodyState.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Heightfield.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsBodies.h"

namespace engine {

using bullet::From;

namespace {

// How many steps ahead of a ray-stepped body its look-up of still objects reaches, and how far
// (metres) its path may stray from that line before it looks again.
constexpr btScalar kStillStepsAhead = 16.0f;
constexpr btScalar kStillSlack = 1.0f;
// The mark (a bit of Bullet's third user index) an object carries while a kept list of this
// generation holds it.
constexpr int kListed = 1;
static_assert((kListed & StillGrid::kGridded) == 0);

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

RayStepper::RayStepper(DynamicsWorld& world, const btDbvtBroadphase& broadphase, const PairFilter& filter)
    : world_(world), broadphase_(broadphase), filter_(filter) {}

void RayStepper::Update(const std::vector<std::unique_ptr<BodyState>>& bodies, std::int64_t step, float seconds) {
    for (const auto& up : bodies) {
        BodyState& body = *up;
        if (body.inWorld && Wants(body, step, seconds) != body.rayStepped) Switch(body);
    }
}

// A body touching a solid stays with Bullet, which keeps its contact, slides and rests it.
bool RayStepper::Wants(const BodyState& body, std::int64_t step, float seconds) const {
    if (!body.rayEligible || !body.triggers.empty() || body.contactStep + 1 >= step) return false;
    const btVector3 velocity = body.rayStepped ? Velocity(body) : body.body->getLinearVelocity();
    const btScalar motion = velocity.length() * seconds;
    const btScalar diameter = 2 * body.rayRadius;
    return motion >= (body.rayStepped ? diameter * 0.5f : diameter);
}

void RayStepper::Switch(BodyState& body) {
    if (body.rayStepped) {
        Leave(body, true);
    } else {
        Enter(body);
    }
}

void RayStepper::ObjectLeft(btCollisionObject& object) {
    const int marks = StillGrid::Marks(object);
    if (marks & StillGrid::kGridded) still_.Drop(object);
    if (marks & kListed) Forget();
}

// Lists of older generations are looked up again before they are read, so only the objects of this
// generation's lists are unmarked.
void RayStepper::Forget() {
    ++generation_;
    for (btCollisionObject* object : listed_) StillGrid::SetMark(*object, kListed, false);
    listed_.clear();
}

void RayStepper::Enter(BodyState& body) {
    world_.removeRigidBody(body.body.get());
    ObjectLeft(*body.body);
    body.body->activate(true);
    body.rayStepped = true;
    body.rayIndex = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
    shots_.emplace_back();
    Shot& shot = shots_.back();
    if (!spareNear_.empty()) {
        shot.near.objects = std::move(spareNear_.back());
        spareNear_.pop_back();
    }
    Read(body, shot.motion);
}

void RayStepper::Leave(BodyState& body, bool rejoin) {
    Flush(body);
    body.velocityBefore = From(body.body->getLinearVelocity());
    const auto index = static_cast<std::size_t>(body.rayIndex);
    BodyState* last = bodies_.back();
    bodies_[index] = last;
    last->rayIndex = body.rayIndex;
    bodies_.pop_back();
    std::swap(shots_[index], shots_.back());
    shots_.back().near.objects.clear();
    spareNear_.push_back(std::move(shots_.back().near.objects));
    shots_.pop_back();
    body.rayIndex = -1;
    body.rayStepped = false;
    if (!rejoin) return;
    world_.addRigidBody(body.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body.body->activate(true);
}

// Gravity's force is taken as Bullet's step adds it, to forces that are zero in a plain motion.
void RayStepper::Read(BodyState& body, Motion& motion) {
    btRigidBody& b = *body.body;
    motion.origin = b.getWorldTransform().getOrigin();
    motion.velocity = b.getLinearVelocity();
    motion.inverseMass = b.getInvMass();
    motion.sweptRadius = b.getCcdSweptSphereRadius();
    motion.reach = body.rayRadius + gContactBreakingThreshold;
    const btCollisionShape* shape = b.getCollisionShape();
    const int type = shape->getShapeType();
    motion.boxed = type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
    if (motion.boxed) {
        btVector3 low;
        shape->getAabb(btTransform(b.getWorldTransform().getBasis(), btVector3(0, 0, 0)), low, motion.extent);
    }
    motion.plain = motion.boxed && b.getAngularVelocity().isZero() && !(b.getLinearDamping() > 0) &&
                   b.getTotalForce().isZero() && b.getTotalTorque().isZero();
    if (motion.plain) {
        b.applyGravity();
        motion.push = b.getTotalForce();
        b.clearForces();
    }
    motion.ahead = false;
    motion.edited = false;
}

// What a plain step changes: the pose, the velocity, and the interpolated ones Bullet keeps beside them.
void RayStepper::Flush(BodyState& body) {
    Motion& motion = shots_[static_cast<std::size_t>(body.rayIndex)].motion;
    if (!motion.ahead) return;
    motion.ahead = false;
    btRigidBody& b = *body.body;
    const btTransform pose(b.getWorldTransform().getBasis(), motion.origin);
    b.setWorldTransform(pose);
    b.setInterpolationWorldTransform(pose);
    b.setLinearVelocity(motion.velocity);
    b.setInterpolationLinearVelocity(motion.velocity);
    b.setInterpolationAngularVelocity(b.getAngularVelocity());
}

btRigidBody& RayStepper::Edit(BodyState& body) {
    Flush(body);
    shots_[static_cast<std::size_t>(body.rayIndex)].motion.edited = true;
    return *body.body;
}

// Out of Bullet's world the body never sleeps, so waking it is nothing.
void RayStepper::SetVelocity(BodyState& body, const btVector3& velocity) {
    Motion& motion = shots_[static_cast<std::size_t>(body.rayIndex)].motion;
    if (motion.edited) {
        body.body->setLinearVelocity(velocity);
        return;
    }
    motion.velocity = velocity;
    motion.ahead = true;
}

const btVector3& RayStepper::Origin(std::size_t index) const {
    const Motion& motion = shots_[index].motion;
    return motion.edited ? bodies_[index]->body->getWorldTransform().getOrigin() : motion.origin;
}

void RayStepper::Along(const btVector3& from, const btVector3& to, std::vector<BodyState*>& out) {
    const btVector3 path = to - from;
    for (std::size_t i = 0; i < shots_.size(); ++i) {
        const btVector3& centre = Origin(i);
        const btScalar along = std::clamp<btScalar>((centre - from).dot(path) / path.length2(), 0, 1);
        const btScalar reach = shots_[i].motion.reach;
        if ((from + path * along - centre).length2() > reach * reach) continue;
        Flush(*bodies_[i]);
        out.push_back(bodies_[i]);
    }
}

void RayStepper::Around(const btVector3& centre, btScalar radius, std::vector<BodyState*>& out) {
    for (std::size_t i = 0; i < shots_.size(); ++i) {
        const btScalar reach = radius + shots_[i].motion.reach;
        if ((Origin(i) - centre).length2() > reach * reach) continue;
        Flush(*bodies_[i]);
        out.push_back(bodies_[i]);
    }
}

btVector3 RayStepper::Velocity(const BodyState& body) const {
    const Motion& motion = shots_[static_cast<std::size_t>(body.rayIndex)].motion;
    return motion.edited ? body.body->getLinearVelocity() : motion.velocity;
}

// Each ray-stepped body integrates as Bullet does (damping, then forces and gravity, then the move),
// then follows a ray along its step against the solids its path's box overlaps, stopping a
// swept-sphere radius short of the first one it moves into, with no bounce and with friction; a
// dynamic body hit takes the opposite impulse. Triggers count while the path enters them or the
// body's shape touches them where it ends. Two ray-stepped bodies don't meet.
void RayStepper::Step(float seconds, bool settled) {
    if (settled) {
        Forget();
        still_.Clear();  // built again at the next look-up
    }
    contacts_.clear();
    for (std::size_t i = 0; i < bodies_.size(); ++i) StepBody(*bodies_[i], shots_[i], seconds);
}

// A plain motion (no spin, damping, force or torque) integrates as Bullet would from what it keeps,
// and its btRigidBody stays behind; any other steps its btRigidBody and is read from it again.
void RayStepper::StepBody(BodyState& state, Shot& shot, float seconds) {
    Motion& motion = shot.motion;
    if (motion.edited) Read(state, motion);
    state.velocityBefore = From(motion.velocity);
    btTransform pose;
    bool turning = false;
    btVector3 to;
    if (motion.plain) {
        motion.ahead = true;
        motion.velocity += motion.push * (motion.inverseMass * seconds);
        to = motion.origin + motion.velocity * seconds;
    } else {
        Flush(state);
        btRigidBody& b = *state.body;
        turning = Integrate(b, seconds, pose);
        motion.velocity = b.getLinearVelocity();
        to = pose.getOrigin();
    }
    state.rayTurned = turning;
    const btVector3 from = motion.origin;
    FindCandidates(state, shot, to, turning ? &pose : nullptr);
    const btVector3 end = Collide(state, motion, from, to - from);
    motion.origin = end;
    if (!motion.plain) {
        btRigidBody& b = *state.body;
        b.setLinearVelocity(motion.velocity);
        if (turning) {
            pose.setOrigin(end);
            b.proceedToTransform(pose);
        } else {
            pose = btTransform(b.getWorldTransform().getBasis(), end);
            b.setWorldTransform(pose);
            b.setInterpolationWorldTransform(pose);
            b.setInterpolationLinearVelocity(b.getLinearVelocity());
            b.setInterpolationAngularVelocity(b.getAngularVelocity());
        }
        Read(state, motion);
    }
    if (!triggers_.empty()) {
        Flush(state);
        TouchTriggers(state, from, end);
    }
    // Nothing moves it again this step: its transform is written while its memory is at hand. A
    // child's waits for the write-back, which writes parents in order. Out of Bullet's world, it
    // never sleeps.
    if (!state.transform->parent()) {
        if (turning) {
            PhysicsBodies::WritePose(state);
        } else {
            PhysicsBodies::WritePosition(state, From(end));
        }
        state.poseWritten = true;
    }
}

bool RayStepper::Integrate(btRigidBody& b, float seconds, btTransform& pose) {
    b.applyGravity();
    // Most projectiles don't spin: their orientation stays exactly as it is, and their angular
    // damping is skipped.
    const bool spinning = !b.getAngularVelocity().isZero();
    if (b.getLinearDamping() > 0 || (spinning && b.getAngularDamping() > 0)) b.applyDamping(seconds);
    b.integrateVelocities(seconds);
    b.clearForces();
    const bool turning = !b.getAngularVelocity().isZero();
    pose = b.getWorldTransform();
    if (turning) {
        b.predictIntegratedTransform(seconds, pose);
    } else {
        pose.getOrigin() += b.getLinearVelocity() * seconds;
    }
    return turning;
}

void RayStepper::FindCandidates(const BodyState& state, Shot& shot, const btVector3& to, const btTransform* turned) {
    const Motion& m = shot.motion;
    StillNear& near = shot.near;
    const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 low, high, low2, high2;
    if (m.boxed && !turned) {
        // A box, sphere or capsule's box is its origin give or take the extent, as Bullet works it out.
        low = m.origin - m.extent;
        high = m.origin + m.extent;
        low2 = to - m.extent;
        high2 = to + m.extent;
    } else {
        const btRigidBody& b = *state.body;
        const btCollisionShape* shape = b.getCollisionShape();
        shape->getAabb(b.getWorldTransform(), low, high);
        shape->getAabb(turned ? *turned : btTransform(b.getWorldTransform().getBasis(), to), low2, high2);
    }
    low.setMin(low2);
    high.setMax(high2);
    low -= margin;
    high += margin;
    const btVector3 from = m.origin;
    const btVector3 motion = to - from;
    // The still objects serve while the path stays within the slack of the line they were looked up along.
    if (near.generation != generation_ || SegmentDistance2(from, near.from, near.to) > kStillSlack * kStillSlack ||
        SegmentDistance2(from + motion, near.from, near.to) > kStillSlack * kStillSlack) {
        LookUpStill(state, near, from, motion);
    }
    const btDbvt& moving = broadphase_.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
    candidates_.clear();
    BoxCandidates collect(candidates_);
    moving.collideTV(moving.m_root, box, collect);
    for (const StillObject& still : near.objects) {
        if (TestAabbAgainstAabb2(low, high, still.low, still.high)) candidates_.push_back(still.object);
    }
}

// The still objects are looked up along a line reaching several steps ahead, thickened by the body's
// size and some slack for a curving path.
void RayStepper::LookUpStill(const BodyState& state, StillNear& near, const btVector3& from, const btVector3& motion) {
    const btScalar reach = state.rayRadius + gContactBreakingThreshold + kStillSlack;
    near.from = from;
    near.to = from + motion * kStillStepsAhead;
    near.generation = generation_;
    if (!still_.built()) still_.Build(broadphase_.m_sets[btDbvtBroadphase::FIXED_SET]);
    found_.clear();
    still_.Find(near.from, near.to, reach, found_);
    near.objects.clear();
    for (btCollisionObject* object : found_) {
        const btBroadphaseProxy* proxy = object->getBroadphaseHandle();
        near.objects.emplace_back(StillObject{proxy->m_aabbMin, proxy->m_aabbMax, object});
        if (StillGrid::Marks(*object) & kListed) continue;
        StillGrid::SetMark(*object, kListed, true);
        listed_.push_back(object);
    }
}

btVector3 RayStepper::Collide(BodyState& state, Motion& m, const btVector3& from, const btVector3& motion) {
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    // The ray reaches a body's radius past the step's end: a surface that the body's front would
    // touch by then is hit now, so the centre never comes to rest on a face (a ray starting on a
    // face finds nothing, and the body would pass through on the next step).
    const btScalar travel = motion.length();
    const btScalar lead = state.rayRadius + gContactBreakingThreshold;
    const btVector3 reach = travel > SIMD_EPSILON ? motion * ((travel + lead) / travel) : motion;
    const btTransform reachPose(btQuaternion::getIdentity(), from + reach);
    // Any approach counts: nothing else catches this body sinking into a surface.
    EnteringRay solid(from, from + reach, 0);
    triggers_.clear();
    // Just made or moved by hand: a solid it already overlaps is hit where it is.
    TouchTest inside;
    const btCollisionObject* insideOf = nullptr;
    for (btCollisionObject* other : candidates_) {
        if (!filter_.Accepts(state, other)) continue;
        if (!other->hasContactResponse()) {
            triggers_.push_back(other);
            continue;
        }
        // Made or moved since its last step, it was read from its btRigidBody there.
        if (state.rayCheckStart && !insideOf) {
            world_.contactPairTest(state.body.get(), other, inside);
            if (inside.touching) insideOf = other;
        }
        if (Heightfield::Clears(*other, from, from + reach)) continue;  // high above the ground
        btCollisionWorld::rayTestSingle(fromPose, reachPose, other, other->getCollisionShape(),
                                        other->getWorldTransform(), solid);
    }
    state.rayCheckStart = false;

    if (insideOf) {
        contacts_.push_back({&state, insideOf, inside.index, From(inside.at), From(inside.normal)});
        return from;  // Bullet pushes it out once it has rejoined
    }
    if (!solid.hasHit() || !(ContactFraction(solid, reach, m.sweptRadius) * reach.length() <= travel)) {
        return from + motion;
    }
    const btVector3 normal = solid.m_hitNormalWorld.normalized();
    const btVector3 end = from + reach * ContactFraction(solid, reach, m.sweptRadius);
    m.velocity = Impact(*state.body, m, solid.m_collisionObject, from + reach * solid.m_closestHitFraction, normal);
    contacts_.push_back({&state, solid.m_collisionObject, solid.index, From(end), From(normal)});
    return end;
}

btVector3 RayStepper::Impact(const btRigidBody& b, const Motion& m, const btCollisionObject* other,
                             const btVector3& surface, const btVector3& normal) {
    btRigidBody* otherBody = btRigidBody::upcast(const_cast<btCollisionObject*>(other));
    const bool dynamic = otherBody && !otherBody->isStaticOrKinematicObject();
    const btVector3 arm = otherBody ? surface - otherBody->getCenterOfMassPosition() : btVector3(0, 0, 0);
    const btVector3 relative = m.velocity - (otherBody ? otherBody->getVelocityInLocalPoint(arm) : btVector3(0, 0, 0));
    const btScalar closing = relative.dot(normal);
    if (!(closing < 0)) return m.velocity;
    auto denominator = [&](const btVector3& axis) {
        return m.inverseMass + (dynamic ? otherBody->computeImpulseDenominator(surface, axis) : 0);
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
    if (dynamic) {
        otherBody->applyImpulse(-impulse, arm);
        otherBody->activate(true);
    }
    return m.velocity + impulse * m.inverseMass;
}

// A trigger counts while the path enters it or the body's shape touches it where the step ends.
void RayStepper::TouchTriggers(BodyState& state, const btVector3& from, const btVector3& end) {
    btRigidBody& b = *state.body;
    const btTransform fromPose(btQuaternion::getIdentity(), from);
    for (btCollisionObject* trigger : triggers_) {
        bool touching = false;
        if (end != from) {
            EnteringRay enter(from, end, 0);
            btCollisionWorld::rayTestSingle(fromPose, btTransform(btQuaternion::getIdentity(), end), trigger,
                                            trigger->getCollisionShape(), trigger->getWorldTransform(), enter);
            touching = enter.hasHit();
        }
        if (!touching) {
            TouchTest test;
            world_.contactPairTest(&b, trigger, test);
            touching = test.touching;
        }
        if (touching) contacts_.push_back({&state, trigger, -1, From(end), Vector3::zero});
    }
}

}  // namespace engine
