#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace game {

// The arena chain's status line and its way back: shows the service's address and what the
// networking client is doing, and BackToMenu leaves the service and opens the menu.
class ConnectionStatus final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<ConnectionStatus>& t);

    engine::Ref<engine::Text> Status;
    engine::Ref<engine::Text> Address;

    void Start() override;
    void Update() override;
    void BackToMenu();

private:
    std::string shown_;  // the status last written, so the text changes only when it does
};

}  // namespace game
