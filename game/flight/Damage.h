#pragma once

#include "engine/physics/Collision.h"
#include "game/flight/DamageBase.h"

namespace game {

// What makes a projectile hurt: on impact, by its own fuse, or by a blast that reaches everything
// around it. Hits are delivered by the message "ApplyDamage" with a DamagePackage.
class Damage final : public DamageBase {
public:
    static void Describe(engine::TypeInfo<Damage>& t);

    bool Explosive = false;
    float ExplosionRadius = 20.0f;
    float ExplosionForce = 1000.0f;
    bool HitedActive = true;  // goes off on impact
    float TimeActive = 0.0f;  // seconds until it goes off by itself; 0: never
    bool RandomTimeActive = false;
    engine::Ref<engine::GameObject> DestroyAfterObject;  // a trail left to fade after the projectile is gone
    float DestryAfterDuration = 10.0f;

    // Callbacks
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Operations
    void Active();  // go off now
    void ExplosionDamage();
    void NormalDamage(const engine::Collision& collision);

private:
    float timetemp = 0.0f;
    bool wentOff_ = false;  // the object lingers until the end of the frame; it goes off once
};

}  // namespace game
