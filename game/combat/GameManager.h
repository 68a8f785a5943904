#pragma once

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace game {

class PlayerController;

// Runs the flight around the mission rules: kills and the lifetime total, pause and resume, game
// over, the multiplayer respawn, and the ways back to the menu or into the level again.
class GameManager final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<GameManager>& t);

    int Killed = 0;                         // kills scored in this flight
    engine::Ref<engine::GameObject> Skull;  // the kill icon; its colour tween flashes at each kill
    engine::Ref<engine::GameObject> PausePop;
    engine::Ref<engine::GameObject> GameOverPop;
    engine::Ref<engine::GameObject> InGameUI;
    engine::Ref<engine::Text> Instruction;  // the control hint

    // Callbacks
    void Start() override;
    void Update() override;  // Escape (a phone's back button) pauses

    // Operations for buttons and the death handlers
    void AddScore(int score);  // one kill, whatever the amount
    void GameOver();
    void PauseButton();
    void Resume();
    void Spawn();  // back into flight after a multiplayer respawn
    void Restart();
    void Menu();
    void TrainingMenu();
    void MissionMenu();  // has no effect

private:
    void SetPlayerActive(bool active);

    engine::Ref<PlayerController> play;  // may be absent: a multiplayer level before the aircraft exists
};

}  // namespace game
