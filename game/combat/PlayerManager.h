#pragma once

#include "engine/core/Core.h"

namespace game {

class Indicator;
class PlayerController;

// Marks the aircraft the local player flies, and hands its cockpit cameras to the camera rig.
class PlayerManager final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<PlayerManager>& t);

    engine::Ref<PlayerController> PlayerControl;  // on the same aircraft, found when it wakes
    engine::Ref<Indicator> Indicate;              // on the same aircraft; its CockpitCamera list is handed on

    void Awake() override;
    void Start() override;
};

}  // namespace game
