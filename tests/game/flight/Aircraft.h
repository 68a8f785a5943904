#pragma once

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/flight/FlightSystem.h"

namespace flight_tests {

// A jet-sized body that its flight model flies: a box, a rigid body without gravity.
inline engine::GameObject* Aircraft(const char* name, const char* tag, const engine::Vector3& position) {
    engine::GameObject* jet = engine::GameObject::Create(name);
    jet->SetTag(tag);
    jet->transform()->SetPosition(position);
    jet->AddComponent<engine::BoxCollider>()->size = engine::Vector3(10, 3, 12);
    jet->AddComponent<engine::Rigidbody>()->useGravity = false;
    jet->AddComponent<game::FlightSystem>();
    return jet;
}

}  // namespace flight_tests
