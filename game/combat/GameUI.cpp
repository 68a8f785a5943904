/*
 * Draws the flight display, the pause screen or the game-over screen, chosen by Mode on each GUI
 * pass. References to the player, weapons and camera are looked up half a second after the start,
 * and the flight display keeps searching for a player while it has none. Since the GUI is
 * immediate, drawing also has effects: the screens set the player's Active flag, the mouse lock
 * and the time scale again at each pass. Leaving a screen therefore means changing Mode as well as
 * those values. Missing parts are logged once and their piece of the display is left out.
 */
#include "game/combat/GameUI.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"
#include "engine/render/Screen.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/GUI.h"
#include "game/combat/DamageManager.h"
#include "game/combat/GameManager.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/FlightView.h"
#include "game/flight/HudSpace.h"
#include "game/flight/MouseLock.h"
#include "game/flight/PlayerController.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"
#include "game/mission/MissionInfo.h"

namespace game {

using engine::GUI;
using engine::Rect;
using engine::TextAnchor;

namespace {

constexpr const char* kMenuScene = "DemoScene";

// A short text assembled in place: the HUD's labels change every frame, so nothing is allocated.
class Line {
public:
    // Text that does not fit is cut, not refused: with 60 of the 64 characters used, "Reloading "
    // adds just "Relo".
    Line& operator<<(const char* text) {
        const std::size_t n = std::min(std::strlen(text), sizeof text_ - size_);
        std::memcpy(text_ + size_, text, n);
        size_ += n;
        return *this;
    }
    // Appends the digits straight into the buffer. If they do not fit, to_chars returns the
    // buffer's end and the line counts as full, so keep labels well below 64 characters.
    template <class N>
    Line& operator<<(N number) {
        size_ = static_cast<std::size_t>(std::to_chars(text_ + size_, text_ + sizeof text_, number).ptr - text_);
        return *this;
    }
    // Points into this Line's own buffer, so the view must not outlive the Line or be kept across
    // a further append.
    std::string_view view() const { return {text_, size_}; }

private:
    // Not initialised and not zero-terminated; the first size_ characters are the ones with
    // meaning.
    char text_[64];
    std::size_t size_ = 0;
};

float F(int value) { return static_cast<float>(value); }

}  // namespace

void GameUI::Describe(engine::TypeInfo<GameUI>& t) {
    t.Field("skin", &GameUI::skin).Field("Logo", &GameUI::Logo).Field("Mode", &GameUI::Mode);
    // GetRefrence is registered although it is private, because Start schedules it by name; the
    // two strings have to match.
    t.Method("SwitchWeapon", &GameUI::SwitchWeapon)
        .Method("SwitchCamera", &GameUI::SwitchCamera)
        .Method("GetRefrence", &GameUI::GetRefrence);
}

void GameUI::Start() { Invoke("GetRefrence", 0.5f); }

void GameUI::GetRefrence() {
    game = FindObjectOfType<GameManager>();
    play = FindObjectOfType<PlayerController>();
    // Leaves the remaining references as they are, since the weapon selector can be reached only
    // through the player's object.
    if (!play) return;  // the draw looks for it again
    weapon = play->GetComponent<WeaponController>();
    // Looked up on this component's own object, while the weapon selector comes from the player's.
    flight = GetComponent<FlightSystem>();
    View = FindObjectOfType<FlightView>();
}

void GameUI::SwitchWeapon() {
    if (FlightSystem* model = flight) {
        if (WeaponController* selector = model->WeaponControl) selector->SwitchWeapon();
    }
}

void GameUI::SwitchCamera() {
    if (FlightView* rig = View) rig->SwitchCameras();
}

// The caller passes the flag that belongs to its message, so one missing part does not silence the
// report of another. Without the flag a warning would be written at each GUI pass.
void GameUI::LogOnce(bool& logged, const char* what) {
    if (logged) return;
    logged = true;
    engine::Debug::LogWarning("GameUI on '", gameObject()->name(), "': ", what);
}

// Gives null for a missing selector, an index outside the list or an empty slot, so callers need a
// single test.
const WeaponLauncher* GameUI::CurrentLauncher() const {
    const WeaponController* selector = weapon;
    if (!selector) return nullptr;
    const int index = selector->CurrentWeapon;
    // The negative case must be caught before the cast below, which would turn -1 into a huge
    // index.
    if (index < 0 || index >= static_cast<int>(selector->WeaponLists.size())) return nullptr;
    return selector->WeaponLists[static_cast<std::size_t>(index)];
}

void GameUI::OnGUI() {
    GUI::skin = skin;
    const HudSpace space;  // the design's 1280 x 720 layout, scaled to the window
    // Any other Mode draws nothing and touches neither the controls nor the time scale.
    switch (Mode) {
        case 0:
            DrawFlight();
            break;
        case 1:
            DrawGameOver();
            break;
        case 2:
            DrawPause();
            break;
        default:
            break;
    }
}

void GameUI::DrawFlight() {
    PlayerController* controls = play;
    if (!controls) {
        // A late or respawned aircraft is picked up here; it shows from the next draw on.
        play = FindObjectOfType<PlayerController>();
        if (PlayerController* found = play) weapon = found->GetComponent<WeaponController>();
        return;
    }
    // Repeated at each pass, so in Mode 0 a false written to this flag elsewhere lasts until the
    // next draw.
    controls->Active = true;
    engine::GUIStyle& label = GUI::skin.label;
    label.alignment = TextAnchor::UpperLeft;
    label.fontSize = 45;
    GUI::color = engine::Color::black;

    const MissionInfo* mission = MissionInfo::instance;
    if (!mission) {
        LogOnce(loggedNoMission_, "no MissionInfo in the level, so the flight display is empty");
        return;
    }
    const int W = HudSpace::Width(), H = HudSpace::Height();
    // Training with weapons is not a battle: kills and health are left out, but the weapon is
    // still drawn below.
    const bool battle = mission->canShoot && !mission->isTraining;
    if (battle) {
        if (const GameManager* manager = game) {
            Line kills;
            kills << "Kills " << manager->Killed << "/" << mission->TargetKills;
            GUI::Label(Rect(20, 20, 200, 50), kills.view());
        }
        label.alignment = TextAnchor::UpperRight;
        if (const DamageManager* health = controls->GetComponent<DamageManager>()) {
            Line text;
            text << "HEALTH " << health->HP;
            GUI::Label(Rect(F(W - 300), 20, 200, 50), text.view());
        } else {
            LogOnce(loggedNoHealth_, "the player's aircraft has no DamageManager, so no health is shown");
        }
        // Set for battles only, so the ammunition text is size 30 there and stays at 45 in armed
        // training.
        label.fontSize = 30;
    }
    if (!mission->canShoot) return;

    const WeaponLauncher* launcher = CurrentLauncher();
    if (!launcher) {
        LogOnce(loggedNoLauncher_, "the player's weapon selector has no current launcher, so no weapon is shown");
        return;
    }
    // On a 1280 x 720 layout the icon covers x 1060 to 1260 and y 500 to 700, and the ammunition
    // box x 850 to 1050 and y 650 to 700, which puts both feet at 700.
    if (launcher->Icon) GUI::DrawTexture(Rect(F(W - 220), F(H - 220), 200, 200), launcher->Icon);
    // Needed outside battles, where the alignment is still the upper left set at the top.
    label.alignment = TextAnchor::UpperRight;
    if (launcher->InfinityAmmo) return;
    // Left of the weapon button, level with its foot: above the icon it sat on the CAMERA button.
    const Rect ammoBox(F(W - 430), F(H - 70), 200, 50);
    Line text;
    // ReloadingProcess runs down as the reload advances: 0.25 left gives (1 - 0.25) * 100, shown
    // as "Reloading 75%". The floor makes it a whole number, so no decimals are printed. An empty
    // launcher that is not reloading shows 0.
    if (launcher->Ammo < 1 && launcher->ReloadingProcess > 0) {
        text << "Reloading " << std::floor((1.0f - launcher->ReloadingProcess) * 100.0f) << "%";
    } else {
        text << launcher->Ammo;
    }
    GUI::Label(ammoBox, text.view());
}

void GameUI::DrawLogo(float top) {
    if (!Logo) {
        LogOnce(loggedNoLogo_, "no Logo for the pause and game-over screens");
        return;
    }
    const int w = Logo->width();
    // Centres the logo at its own size: a width of 256 on a 1280 layout starts at 640 - 128 = 512.
    GUI::DrawTexture(Rect(F(HudSpace::Width() / 2 - w / 2), top, F(w), F(Logo->height())), Logo);
}

// Freezes the world again at each pass, so setting the time scale to 1 from elsewhere does not
// hold while Mode stays 2.
void GameUI::DrawPause() {
    if (PlayerController* controls = play) controls->Active = false;
    MouseLock::MouseLocked(false);
    engine::Time::SetTimeScale(0);

    const int W = HudSpace::Width(), H = HudSpace::Height();
    GUI::skin.label.alignment = TextAnchor::MiddleCenter;
    GUI::Label(Rect(0, F(H / 2 + 60), F(W), 100), "Pause");
    DrawLogo(F(H / 2 - 150));
    // Button returns true on the pass in which it is pressed. Mode has to change along with the
    // scale, or the next pass would freeze the world again.
    if (GUI::Button(Rect(F(W / 2 - 150), F(H / 2 + 240), 300, 60), "Resume")) {
        Mode = 0;
        engine::Time::SetTimeScale(1);
    }
    if (GUI::Button(Rect(F(W / 2 - 150), F(H / 2 + 160), 300, 60), "Main menu")) {
        engine::Time::SetTimeScale(1);
        // Keeps a further draw before the scene changes from coming back here and setting the
        // scale to 0.
        Mode = 0;
        engine::SceneManager::LoadScene(kMenuScene);
    }
}

// Does not stop time, so the world goes on behind this screen and neither button has a scale to
// restore.
void GameUI::DrawGameOver() {
    if (PlayerController* controls = play) controls->Active = false;
    MouseLock::MouseLocked(false);

    const int W = HudSpace::Width(), H = HudSpace::Height();
    GUI::skin.label.alignment = TextAnchor::MiddleCenter;
    GUI::Label(Rect(0, F(H / 2 + 60), F(W), 30), "Game Over");
    DrawLogo(F(H / 2 - 200));
    if (GUI::Button(Rect(F(W / 2 - 150), F(H / 2 + 240), 300, 60), "Restart")) {
        engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
    }
    if (GUI::Button(Rect(F(W / 2 - 150), F(H / 2 + 160), 300, 60), "Main menu")) {
        engine::SceneManager::LoadScene(kMenuScene);
    }
}

}  // namespace game
