/*
 * Steers a missile from two callbacks: FixedUpdate sets the body's velocity along the nose, and
 * Update turns the nose toward Target, so steering acts on the flight only through the rotation.
 * Update also drops a target that falls outside the forward cone and then lets Seek look for
 * another. Start must run first, since the moment of detonation is counted from the time it
 * stores.
 */
#include "game/flight/MoverMissile.h"

#include <limits>

#include "engine/core/Scratch.h"
#include "engine/physics/Rigidbody.h"
#include "game/flight/Damage.h"
#include "game/flight/WeaponBaseDescribe.h"

namespace game {

using engine::GameObject;
using engine::Vector3;

void MoverMissile::Describe(engine::TypeInfo<MoverMissile>& t) {
    DescribeBase(t);
    t.Field("Damping", &MoverMissile::Damping)
        .Field("Speed", &MoverMissile::Speed)
        .Field("SpeedMax", &MoverMissile::SpeedMax)
        .Field("SpeedMult", &MoverMissile::SpeedMult)
        .Field("Noise", &MoverMissile::Noise)
        .Field("TargetLockDirection", &MoverMissile::TargetLockDirection)
        .Field("DistanceLock", &MoverMissile::DistanceLock)
        .Field("DurationLock", &MoverMissile::DurationLock)
        .Field("Seeker", &MoverMissile::Seeker)
        .Field("LifeTime", &MoverMissile::LifeTime)
        .Field("locked", &MoverMissile::locked)
        .Field("timetorock", &MoverMissile::timetorock)
        .Field("timeCount", &MoverMissile::timeCount);
}

void MoverMissile::Start() {
    timeCount = engine::Time::time();
    Destroy(gameObject(), LifeTime);
}

void MoverMissile::FixedUpdate() {
    const float step = engine::Time::fixedDeltaTime();
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        Vector3 velocity = transform()->forward() * Speed * step;
        // The wobble is drawn anew each physics step along the world axes, and does not build up
        // because the velocity is replaced, not added to.
        velocity += Vector3(engine::Random::Range(-Noise.x, Noise.x), engine::Random::Range(-Noise.y, Noise.y),
                            engine::Random::Range(-Noise.z, Noise.z));
        body->SetVelocity(velocity);
    }
    if (Speed < SpeedMax) Speed += SpeedMult * step;
}

float MoverMissile::CosineTo(const Vector3& point) const {
    // 1 is straight ahead, 0 is abeam and -1 is behind; the default limit of 0.5 is a cone of 60
    // degrees around the nose.
    return Vector3::Dot(transform()->forward(), (point - transform()->position()).normalized());
}

void MoverMissile::Update() {
    const float now = engine::Time::time();
    // Goes off half a second before it would vanish.
    if (now >= timeCount + LifeTime - 0.5f) {
        // The condition stays true once met, so Active can be called on several frames. Started at
        // 12 with a LifeTime of 5, the first call comes at 16.5.
        if (auto* damage = GetComponent<Damage>()) damage->Active();
    }

    if (GameObject* aim = Target.get()) {
        const Vector3 toTarget = aim->transform()->position() - transform()->position();
        // A zero vector gives LookRotation no direction, so the turn is skipped when both
        // positions coincide.
        if (toTarget != Vector3::zero) {
            const engine::Quaternion facing = engine::Quaternion::LookRotation(toTarget);
            // The turn covers a share of the remaining angle: with Damping 3 and a frame of 0.02
            // seconds, 6 percent of it.
            transform()->SetRotation(
                engine::Quaternion::Slerp(transform()->rotation(), facing, engine::Time::deltaTime() * Damping));
        }
        // Measured after this frame's turn, so a target near the edge of the cone may still be
        // kept.
        if (CosineTo(aim->transform()->position()) < TargetLockDirection) Target = nullptr;
    }

    if (Seeker) Seek();
}

void MoverMissile::Seek() {
    // With the default of 40 the counter rises on 41 calls, and the first search comes on the
    // 42nd.
    if (timetorock <= DurationLock) {
        timetorock += 1;
    } else if (!locked && !Target) {
        const Vector3 position = transform()->position();
        // The start value is at least as large as any DistanceLock, so the first object that
        // passes the test is taken. It is shared by all tags, which makes the result the nearest
        // across them.
        float nearest = static_cast<float>(std::numeric_limits<int>::max());
        engine::Scratch<GameObject*> tagged;
        for (const std::string& tag : TargetTag) {
            GameObject::FindGameObjectsWithTag(tag, *tagged);
            for (GameObject* object : *tagged) {
                const Vector3 at = object->transform()->position();
                const float distance = Vector3::Distance(at, position);
                if (CosineTo(at) < TargetLockDirection || distance >= static_cast<float>(DistanceLock)) continue;
                locked = true;
                if (distance < nearest) {
                    nearest = distance;
                    Target = object;
                }
            }
        }
    }
    // Clearing this last means that a missile which has just lost its target searches again on the
    // next frame, not in this one.
    if (!Target) locked = false;
}

}  // namespace game
