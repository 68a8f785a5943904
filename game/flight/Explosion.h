#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Core.h"

namespace game {

// A blast effect: one of its sounds where it is, and a push on every body around it.
class Explosion final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Explosion>& t);

    int Force = 0;
    int Radius = 0;
    std::vector<std::shared_ptr<engine::AudioClip>> Sounds;

    // Callbacks
    void Start() override;
};

}  // namespace game
