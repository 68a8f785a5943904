#pragma once

#include <memory>

#include "engine/core/Core.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUISkin.h"

namespace game {

class FlightSystem;
class FlightView;
class GameManager;
class PlayerController;
class WeaponController;
class WeaponLauncher;

// The flight's heads-up display, drawn with the immediate-mode GUI: kills against the mission's
// goal, the aircraft's health, the current weapon's icon and its ammunition or reload progress.
// Mode 1 (game over) and 2 (pause) draw a full screen with the logo and two buttons instead.
class GameUI final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<GameUI>& t);

    engine::GUISkin skin;                   // installed at each draw; a new skin is the GUI's default
    std::shared_ptr<engine::Texture> Logo;  // the pause and game-over screens'
    int Mode = 0;  // 0 flight display, 1 game over, 2 pause; the HUD itself only sets it back to 0

    // Callbacks
    void Start() override;
    void OnGUI() override;

    // Operations for the level's buttons
    void SwitchWeapon();
    void SwitchCamera();

private:
    // Finds the game manager, the player's controls and weapons, the flight model and the camera rig.
    void GetRefrence();

    void DrawFlight();
    void DrawPause();
    void DrawGameOver();
    void DrawLogo(float top);
    const WeaponLauncher* CurrentLauncher() const;
    void LogOnce(bool& logged, const char* what);

    engine::Ref<GameManager> game;
    engine::Ref<PlayerController> play;
    engine::Ref<WeaponController> weapon;
    engine::Ref<FlightSystem> flight;
    engine::Ref<FlightView> View;

    bool loggedNoMission_ = false;
    bool loggedNoHealth_ = false;
    bool loggedNoLauncher_ = false;
    bool loggedNoLogo_ = false;
};

}  // namespace game
