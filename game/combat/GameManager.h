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

    int Killed = 0;
    engine::Ref<engine::GameObject> Skull;
    engine::Ref<engine::GameObject> PausePop;
    engine::Ref<engine::GameObject> GameOverPop;
    engine::Ref<engine::GameObject> InGameUI;
    engine::Ref<engine::Text> Instruction;

    // Callbacks
    void Start() override;
    void Update() override;

    // Operations for buttons and the death handlers
    void AddScore(int score);
    void GameOver();
    void PauseButton();
    void Resume();
    void Spawn();
    void Restart();
    void Menu();
    void TrainingMenu();
    void MissionMenu();

private:
    engine::Ref<PlayerController> play;
};

}  // namespace game
