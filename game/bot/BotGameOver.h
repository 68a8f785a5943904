#pragma once

#include "engine/core/Core.h"
#include "game/bot/BotFingers.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class GameManager;

// The bot's hand at the game-over panel, for a run someone watches in a window: a moment after the
// panel shows it taps Restart, as a player would, or Menu on a panel without Restart. It sits on the
// game manager's object, which outlives the jet that went down.
class BotGameOver final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<BotGameOver>& t);

    float ReadSeconds = 2.0f;  // the panel is looked at for this long (unscaled) before the tap

    // Callbacks
    void Start() override;
    void Update() override;
    void OnDisable() override;  // the finger lifts

    // Queries
    bool pressed() const { return pressed_; }

private:
    engine::Button* PanelButton() const;  // Restart, else Menu, among the panel's buttons

    engine::Ref<GameManager> manager_;
    BotFingers fingers_;
    float shownSince_ = -1.0f;  // unscaled time the panel was first seen; below 0 while it is hidden
    bool pressed_ = false;
};

}  // namespace game
