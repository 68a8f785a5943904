/*
 * Checks the pickups each frame and, at the first hidden one, schedules a single call that shows
 * all the hidden ones again.
 */
#include "game/mission/Fuel.h"

#include "engine/core/Describe.h"

namespace game {

namespace {

constexpr float kReturnDelay = 60.0f;

}  // namespace

void Fuel::Describe(engine::TypeInfo<Fuel>& t) {
    t.Field("Gasoline", &Fuel::Gasoline);
    t.Method("FixGasloineAmount", &Fuel::FixGasloineAmount);
}

void Fuel::Start() {
    for (std::size_t i = 0; i < Gasoline.size(); ++i) {
        if (!Gasoline[i]) engine::Debug::LogWarning("Fuel on '", name(), "': Gasoline[", i, "] is not set; it is left out");
    }
}

void Fuel::Update() {
    if (fixAmount) return;
    for (const auto& pickup : Gasoline) {
        if (pickup && !pickup->activeSelf()) {
            Invoke("FixGasloineAmount", kReturnDelay);
            // Stops later frames from scheduling more calls. A pickup taken 50 s into the wait is
            // back after 10 s, with the rest.
            fixAmount = true;
            return;
        }
    }
}

void Fuel::FixGasloineAmount() {
    for (const auto& pickup : Gasoline) {
        if (pickup && !pickup->activeSelf()) pickup->SetActive(true);
    }
    fixAmount = false;
}

}  // namespace game
