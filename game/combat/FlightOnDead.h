#pragma once

#include "engine/core/Core.h"

namespace game {

// Receives the death message "OnDead" with the killer (possibly empty). The base does nothing; its
// variants count a kill or end the flight.
class FlightOnDead : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<FlightOnDead>& t);

    virtual void OnDead(engine::GameObject* killer);
};

}  // namespace game
