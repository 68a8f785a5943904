/*
 * Counts kills, switches the flight between playing, paused and game over, and loads the scene
 * that follows. Calls come from outside, apart from Escape, which Update turns into a pause. Three
 * things are moved together in these switches: the player's Active flag, the global time scale and
 * the visible panels. A method that leaves a state has to undo what the entering one set, so
 * Resume and Spawn both restore the flag and the scale. The scene-changing methods restore the
 * scale before they load, and the menu ones leave flags in PlayerPrefs for the next scene to read.
 */
#include "game/combat/GameManager.h"

#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/analytics/CustomEvents.h"
#include "engine/services/analytics/LoggedEvents.h"
#include "engine/services/device/Handheld.h"
#include "engine/ui/TweenColor.h"
#include "game/ads/GoogleAdManager.h"
#include "game/flight/MouseLock.h"
#include "game/flight/PlayerController.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/PrefKeys.h"

namespace game {

using engine::Debug;
using engine::PlayerPrefs;

namespace {

// A panel left unassigned is skipped, so a level may lack one and the rest of the switch still
// goes through.
void Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
    if (panel) panel->SetActive(shown);
}

// The stored value is inverted: 0 means vibration is on, any other number turns it off.
void VibrateIfOn() {
    if (PlayerPrefs::GetInt(PrefKeys::Vibrate) == 0) engine::Handheld::Vibrate();
}

}  // namespace

void GameManager::Describe(engine::TypeInfo<GameManager>& t) {
    t.Field("Killed", &GameManager::Killed)
        .Field("Skull", &GameManager::Skull)
        .Field("PausePop", &GameManager::PausePop)
        .Field("GameOverPop", &GameManager::GameOverPop)
        .Field("InGameUI", &GameManager::InGameUI)
        .Field("Instruction", &GameManager::Instruction);
    t.Method("AddScore", &GameManager::AddScore)
        .Method("GameOver", &GameManager::GameOver)
        .Method("PauseButton", &GameManager::PauseButton)
        .Method("Resume", &GameManager::Resume)
        .Method("Spawn", &GameManager::Spawn)
        .Method("Restart", &GameManager::Restart)
        .Method("Menu", &GameManager::Menu)
        .Method("TrainingMenu", &GameManager::TrainingMenu)
        .Method("MissionMenu", &GameManager::MissionMenu);
}

void GameManager::Start() {
    Killed = 0;
    // May come back empty; SetPlayerActive then does nothing, and the other steps of pause or game
    // over still happen.
    play = FindObjectOfType<PlayerController>();
    if (PlayerPrefs::GetString(PrefKeys::Control) == PrefKeys::ControlGyro) {
        if (Instruction) {
            Instruction->Content = "ROTATE DEVICE tO MOVE";
        } else {
            Debug::LogWarning("GameManager on '", name(), "': no Instruction text for the tilt hint");
        }
    }
    // Whatever the control mode: tilt steering can be chosen in the menu at any time.
    engine::Input::SetGyroEnabled(true);
    if (!MissionInfo::instance) Debug::LogWarning("GameManager on '", name(), "': no MissionInfo in the level");
}

void GameManager::Update() {
    // Not a toggle: pressing Escape again while paused sets the same state once more, and leaving
    // it takes Resume.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) PauseButton();
}

void GameManager::SetPlayerActive(bool active) {
    if (play) play->Active = active;
}

// The argument is ignored, so a call counts as one kill whatever score is passed.
void GameManager::AddScore(int) {
    ++Killed;
    // Copies the count instead of adding to it, so the mission's KillCount cannot drift from
    // Killed.
    if (MissionInfo* mission = MissionInfo::instance.get()) mission->KillCount = Killed;
    // The running count, not 1: three kills in a flight add 1, 2 and 3.
    PlayerPrefs::SetInt(PrefKeys::kill, PlayerPrefs::GetInt(PrefKeys::kill) + Killed);
    PlayerPrefs::Save();
    // Both a missing Skull and a Skull without the tween end in the warning; the kill itself is
    // already counted and saved by then.
    if (auto* flash = Skull ? Skull->GetComponent<engine::TweenColor>() : nullptr) {
        // Rewinding first lets a second kill during a running flash start it from the beginning
        // again.
        flash->ResetToBeginning();
        flash->PlayForward();
    } else {
        Debug::LogWarning("GameManager on '", name(), "': no Skull with a TweenColor to flash");
    }
    VibrateIfOn();
}

// Leaves the time scale alone, unlike PauseButton. A repeated call while the panel is up skips the
// events, but still hides the flight UI, asks for the advert and vibrates.
void GameManager::GameOver() {
    SetPlayerActive(false);
    MouseLock::MouseLocked(false);
    // The events go out once while the panel shows; the world runs on behind it.
    if (GameOverPop && !GameOverPop->activeInHierarchy()) {
        // Level 0 stands for free roam, and a scene without MissionInfo is reported the same way.
        const int level = MissionInfo::instance ? MissionInfo::instance->Level : 0;
        if (level != 0) {
            // The two event names differ by a hyphen: for level 3 they are "Player dead in
            // Level-3" here and "Player dead in Level3" below. Reports that group by name depend
            // on these exact strings.
            engine::CustomEvents::LogCustom("Player dead in Level-" + std::to_string(level));
            engine::LoggedEvents::LogEvent("Player dead in Level" + std::to_string(level));
        } else {
            engine::CustomEvents::LogCustom("Player dead in Level-FreeRoam");
            engine::LoggedEvents::LogEvent("Player dead in Level-FreeRoam");
        }
        // Shown after the events, because the panel's own visibility is what stops them from being
        // sent twice.
        GameOverPop->SetActive(true);
    } else if (!GameOverPop) {
        Debug::LogWarning("GameManager on '", name(), "': no GameOverPop to show");
    }
    Show(InGameUI, false);
    if (GoogleAdManager* ads = GoogleAdManager::Instance()) ads->ShowInterstitial();
    VibrateIfOn();
}

void GameManager::PauseButton() {
    SetPlayerActive(false);
    MouseLock::MouseLocked(false);
    engine::Time::SetTimeScale(0);
    Show(PausePop, true);
    Show(InGameUI, false);
}

void GameManager::Resume() {
    SetPlayerActive(true);
    engine::Time::SetTimeScale(1);
    Show(PausePop, false);
    Show(InGameUI, true);
}

// Differs from Resume in closing the game-over panel instead of the pause panel. The time scale is
// reset here too, since Escape may have frozen the world while the player was dead.
void GameManager::Spawn() {
    SetPlayerActive(true);
    engine::Time::SetTimeScale(1);
    Show(GameOverPop, false);
    Show(InGameUI, true);
}

void GameManager::Restart() {
    const int level = MissionInfo::instance ? MissionInfo::instance->Level : 0;
    engine::CustomEvents::LogCustom(level != 0 ? "Level-" + std::to_string(level) : std::string("Level-FreeRoam"));
    MouseLock::MouseLocked(true);
    // Escape on the game-over panel pauses; the reloaded level must not start frozen.
    engine::Time::SetTimeScale(1);
    // Loads the active scene by its build index, so the same method serves whichever level is
    // running.
    engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex);
}

void GameManager::Menu() {
    engine::Time::SetTimeScale(1);
    // Without a MissionInfo this is false, so MissionPanel becomes 1, as after a mission.
    const bool freeRoam = MissionInfo::instance && MissionInfo::instance->mission == MissionInfo::Mission::FreeRoam;
    PlayerPrefs::SetInt(PrefKeys::MissionPanel, freeRoam ? 0 : 1);
    engine::SceneManager::LoadScene(0);
}

void GameManager::TrainingMenu() {
    engine::Time::SetTimeScale(1);
    PlayerPrefs::SetInt(PrefKeys::TrainingPanel, 1);
    // Clears the mission flag so that it is not left at 1 from an earlier Menu call alongside the
    // training flag.
    PlayerPrefs::SetInt(PrefKeys::MissionPanel, 0);
    Debug::Log("Training Panel ", PlayerPrefs::GetInt(PrefKeys::TrainingPanel));
    engine::SceneManager::LoadScene(0);
}

void GameManager::MissionMenu() {}

}  // namespace game
