/*
 * Turns a projectile's impact, fuse or an outside call into a single detonation. Start begins the
 * fuse clock and stops the projectile colliding with its owner; after that Update and
 * OnCollisionEnter both lead to Active, which spawns the effect, runs the blast for explosive
 * rounds, releases the trail and destroys the object. A direct hit is delivered before Active is
 * called. The wentOff_ flag is shared by these paths, so a fuse and a contact in the same frame
 * set it off once.
 */
#include "game/flight/Damage.h"

#include "engine/core/Scratch.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DamagePackage.h"
#include "game/flight/DamageBaseDescribe.h"

namespace game {

using engine::GameObject;

void Damage::Describe(engine::TypeInfo<Damage>& t) {
    DescribeBase(t);
    t.Field("Explosive", &Damage::Explosive)
        .Field("ExplosionRadius", &Damage::ExplosionRadius)
        .Field("ExplosionForce", &Damage::ExplosionForce)
        .Field("HitedActive", &Damage::HitedActive)
        .Field("TimeActive", &Damage::TimeActive)
        .Field("RandomTimeActive", &Damage::RandomTimeActive)
        .Field("DestroyAfterObject", &Damage::DestroyAfterObject)
        .Field("DestryAfterDuration", &Damage::DestryAfterDuration);
    t.Method("Active", &Damage::Active).Method("ExplosionDamage", &Damage::ExplosionDamage);
}

void Damage::Start() {
    timetemp = engine::Time::time();
    // The fuse is drawn from the upper half of the set time: 4 gives 2 to 4 seconds. A value of 0
    // stays 0, so a disabled fuse stays disabled.
    if (RandomTimeActive) TimeActive = engine::Random::Range(TimeActive * 0.5f, TimeActive);
    // Never hit the aircraft that fired it on the way out.
    if (Owner) {
        auto* ownCollider = GetComponent<engine::Collider>();
        auto* ownerCollider = Owner->GetComponentInChildren<engine::Collider>();
        if (ownCollider && ownerCollider) engine::Physics::IgnoreCollision(*ownCollider, *ownerCollider);
    }
}

void Damage::Update() {
    if (TimeActive > 0.0f && engine::Time::time() >= timetemp + TimeActive) Active();
}

void Damage::OnCollisionEnter(const engine::Collision& collision) {
    if (!HitedActive || wentOff_ || !collision.gameObject) return;
    const GameObject& other = *collision.gameObject;
    if (other.CompareTag("Enemy")) engine::Debug::Log("Hit enemy");
    // These contacts return before wentOff_ is set, so a later hit can still set the projectile
    // off.
    if (other.CompareTag("Particle") || other.tag() == tag()) return;
    // An explosive round leaves damage to the blast in Active; a direct message as well could hurt
    // the struck object twice.
    if (!Explosive) NormalDamage(collision);
    Active();
}

void Damage::NormalDamage(const engine::Collision& collision) {
    static const engine::Name applyDamage("ApplyDamage");
    if (collision.gameObject) collision.gameObject->SendMessage(applyDamage, DamagePackage{DamageBase::Damage, Owner});
}

void Damage::ExplosionDamage() {
    static const engine::Name applyDamage("ApplyDamage");
    const engine::Vector3 centre = transform()->position();
    const DamagePackage package{DamageBase::Damage, Owner};
    engine::Scratch<engine::Collider*> inRange;
    engine::Physics::OverlapSphere(centre, ExplosionRadius, *inRange);
    for (engine::Collider* collider : *inRange) {
        collider->gameObject()->SendMessage(applyDamage, package);
        if (engine::Rigidbody* body = collider->attachedRigidbody()) {
            body->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, 3.0f);
        }
    }
}

void Damage::Active() {
    if (wentOff_) return;
    // Set before the messages go out, so a call that comes back here while they are delivered
    // returns at once.
    wentOff_ = true;
    if (Effect) {
        GameObject* effect = Instantiate(Effect.get(), transform()->position(), transform()->rotation());
        Destroy(effect, LifeTimeEffect);
    }
    if (Explosive) ExplosionDamage();
    if (GameObject* trail = DestroyAfterObject.get()) {
        // Detached first, since destroying the projectile would take its children along. With
        // emission at zero, the particles already out can fade during DestryAfterDuration.
        trail->transform()->SetParent(nullptr);
        if (auto* particles = trail->GetComponent<engine::ParticleSystem>()) particles->emissionRate = 0.0f;
        Destroy(trail, DestryAfterDuration);
    }
    Destroy(gameObject());
}

}  // namespace game
