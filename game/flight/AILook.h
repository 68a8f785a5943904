#pragma once

#include <string>
#include <vector>

#include "engine/core/Core.h"

namespace game {

class WeaponController;

// A gun emplacement: turns toward the nearest object of its hunted tags and fires when it points at
// it; every three seconds it lets go and picks again.
class AILook final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<AILook>& t);

    engine::SmallVector<std::string, 2> TargetTag{"Enemy"};  // built without the heap: copies are recycled
    int indexWeapon = 0;  // launcher to fire
    engine::Ref<engine::GameObject> target;
    engine::Ref<WeaponController> weapon;
    float timeAIattack = 0.0f;  // when the target was taken

    // Callbacks
    void Start() override;
    void Update() override;

    static constexpr float kRetargetSeconds = 3.0f;
    static constexpr float kTurnRate = 3.0f;    // blend factor per second
    static constexpr float kFireCosine = 0.9f;  // fires when the target is this close to the barrel's line

private:
    void PickTarget(float now);

    std::vector<engine::GameObject*> found_;  // reused for each tag's objects
};

}  // namespace game
