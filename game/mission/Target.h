#pragma once

#include "engine/core/Core.h"

namespace game {

// A ground target of the target courses: ten bullet hits drain its health bar, the eleventh
// destroys it and moves the course on. While it is the active one, the bar's frame follows it on
// screen. The player controls show the aim hint "SHOOT" while the nose points at one.
class Target final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Target>& t);

    int hp = 10;
    bool IsDestroyed = false;
    engine::Ref<engine::GameObject> Effect;  // spawned at the first child when destroyed

    // Callbacks
    void Start() override;
    void Update() override;  // the health bar's frame over the target
    void OnTriggerEnter(engine::Collider& other) override;

    static constexpr float kHitDrain = 0.1f;

private:
    void Destroyed();
};

}  // namespace game
