#pragma once

#include <string>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace game {

// The short scene a failed timed mission lands in: shows the result, then returns to the menu,
// which reopens the mission selection (the failure step has set "MissionPanel").
class Debrief final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Debrief>& t);

    engine::Ref<engine::Text> Result;
    std::string Message = "Mission Not Complete";
    float Seconds = 4.0f;  // scaled time before the menu

    // Callbacks
    void Start() override;

    void BackToMenu();  // the menu, build position 0; writes no key
};

}  // namespace game
