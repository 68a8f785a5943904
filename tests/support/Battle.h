#pragma once

#include <memory>
#include <vector>

#include "engine/core/Core.h"

namespace game {
class DamageManager;
class FlightSystem;
class GameManager;
class MissionInfo;
class PlayerController;
class WeaponController;
class WeaponLauncher;
}  // namespace game

namespace testing_support {

// A battle level built in code, as a level designer would lay one out in a scene file: ground and
// a flight area, the mission hub with its interface pieces, the game manager, a camera rig, the
// player's jet with a gun and homing missiles, AI jets, gun emplacements and a wave spawner.
// Templates (jets, bullets, missiles, explosions) are prefabs held by the battle.
class Battle {
public:
    struct Options {
        int enemies = 0;
        int gunEmplacements = 0;
        bool spawner = false;  // tops the enemies up to their starting number
        int missionKind = 3;   // MissionInfo::Mission; ModernCity by default
        int playerHP = 100;
        float areaHalfSize = 3000.0f;
    };

    explicit Battle(const Options& options);
    ~Battle();
    Battle(const Battle&) = delete;
    Battle& operator=(const Battle&) = delete;

    engine::GameObject* SpawnEnemy(const engine::Vector3& position, const engine::Quaternion& rotation);
    // An enemy jet that holds still, its pilot and flight model off and its body kinematic: a target drone.
    engine::GameObject* SpawnDrone(const engine::Vector3& position);
    // Three fuel pickups low over the ground, as the levels lay them out, with the keeper that brings
    // them back a minute after one is taken.
    std::vector<engine::GameObject*> AddFuelPickups();

    engine::GameObject* player = nullptr;
    game::FlightSystem* flight = nullptr;
    game::PlayerController* controls = nullptr;
    game::WeaponController* weapons = nullptr;
    game::WeaponLauncher* gun = nullptr;
    game::WeaponLauncher* missiles = nullptr;
    game::DamageManager* playerDamage = nullptr;
    game::MissionInfo* mission = nullptr;
    game::GameManager* manager = nullptr;
    engine::GameObject* camera = nullptr;
    std::vector<engine::GameObject*> enemies;
    std::vector<engine::GameObject*> guns;
    engine::GameObject* enemyTemplate = nullptr;

private:
    void BuildTemplates();
    void BuildLevel(const Options& options);
    void BuildPlayer(const Options& options);
    engine::GameObject* Staged(const char* name, engine::GameObject* parent = nullptr);

    std::vector<std::unique_ptr<engine::GameObject>> staged_;
    engine::GameObject* bullet_ = nullptr;
    engine::GameObject* missile_ = nullptr;
    engine::GameObject* blast_ = nullptr;
};

}  // namespace testing_support
