#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Core.h"
#include "engine/net/NetworkView.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/DamagePackage.h"

namespace game {

// Hit points of anything that can be destroyed in a flight: fire below half, death at zero, the
// death message "OnDead", then removal or, for carriers and Invasion bunkers, a destroyed state.
class DamageManager final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<DamageManager>& t);

    std::vector<std::shared_ptr<engine::AudioClip>> HitSound;
    engine::Ref<engine::GameObject> Effect;  // wreck template, optional
    int HP = 0;                              // the scene's start value, then the current hit points
    engine::Ref<engine::ParticleSystem> OnFireParticle;
    std::vector<engine::Ref<engine::GameObject>> BunkerGuns;
    engine::Ref<engine::GameObject> Arrow;  // a bunker's pointer; off once the bunker is counted

    // Callbacks
    void Start() override;

    // Operations: the message "ApplyDamage", the networked path, and the death itself
    void ApplyDamage(DamagePackage dm);
    void MP_ApplyDamage(DamagePackage dm);  // to all peers through the view; applied by the owner only
    void Dead();

    // Queries
    int hpMax() const { return HPmax; }
    bool isDead() const { return dead_; }

private:
    void RPC_ApplyDamage(DamagePackage dm);  // receiver of "RPC_ApplyDamage"
    void RPC_Wreck();                        // a copy shows the wreck of an aircraft that died on its owner
    void RPC_OnFire();                       // a copy burns as its owner's aircraft does
    bool IsForeignCopy() const;              // networked, and owned by another peer
    void SpawnWreck();
    void PlayHitSound() const;

    int HPmax = 0;
    engine::Ref<engine::NetworkView> view;
    bool dead_ = false;  // set by the hit that kills; later packages are ignored
};

}  // namespace game
