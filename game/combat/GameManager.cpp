// Declarations only: this file is replaced by the implementation.
#include "game/combat/GameManager.h"

#include "engine/core/Describe.h"

namespace game {

void GameManager::Describe(engine::TypeInfo<GameManager>&) {}
void GameManager::Start() {}
void GameManager::Update() {}
void GameManager::AddScore(int) {}
void GameManager::GameOver() {}
void GameManager::PauseButton() {}
void GameManager::Resume() {}
void GameManager::Spawn() {}
void GameManager::Restart() {}
void GameManager::Menu() {}
void GameManager::TrainingMenu() {}
void GameManager::MissionMenu() {}

}  // namespace game
