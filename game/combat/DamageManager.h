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
    int HP = 0;
    engine::Ref<engine::ParticleSystem> OnFireParticle;
    std::vector<engine::Ref<engine::GameObject>> BunkerGuns;
    engine::Ref<engine::GameObject> Arrow;

    void Start() override;

    void ApplyDamage(DamagePackage dm);
    void MP_ApplyDamage(DamagePackage dm);
    void Dead();

    int hpMax() const { return HPmax; }

private:
    void RPC_ApplyDamage(DamagePackage dm);

    int HPmax = 0;
    engine::Ref<engine::NetworkView> view;
};

}  // namespace game
