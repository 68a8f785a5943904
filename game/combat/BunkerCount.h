#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace game {

// Invasion's goal on the flight display: "BUNKERS 2/5", the bunkers counted by the mission hub
// against the level's goal. The text is rewritten only when the count changes.
class BunkerCount final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<BunkerCount>& t);

    engine::Ref<engine::Text> Label;  // default: the Text on its own object
    int Goal = 5;

    // Callbacks
    void Start() override;
    void Update() override;

private:
    int shown_ = -1;
    std::string text_;
};

}  // namespace game
