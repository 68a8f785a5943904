#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Core.h"

namespace game {

// Flying debris: one of its sounds, and pieces thrown out around it that vanish after a while.
class ExplosionObject final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<ExplosionObject>& t);

    engine::Vector3 Force = engine::Vector3::zero;
    engine::Ref<engine::GameObject> Prefab;  // one piece of debris
    int Num = 0;
    int Scale = 20;
    std::vector<std::shared_ptr<engine::AudioClip>> Sounds;
    float LifeTimeObject = 2.0f;
    bool RandomScale = false;

    // Callbacks
    void Start() override;
};

}  // namespace game
