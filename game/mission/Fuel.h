#pragma once

#include <vector>

#include "engine/core/Core.h"

namespace game {

// The level's fuel pickups: once any has been taken, all of them come back a minute later. A
// pickup is an object tagged "Fuel" with a trigger; the aircraft's hit handler refuels and hides it.
class Fuel final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Fuel>& t);

    std::vector<engine::Ref<engine::GameObject>> Gasoline;

    // Callbacks
    void Start() override;
    void Update() override;

private:
    void FixGasloineAmount();  // run by a delayed call only

    bool fixAmount = false;  // a return of the pickups is scheduled
};

}  // namespace game
