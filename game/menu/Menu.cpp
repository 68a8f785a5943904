/*
 * Runs the menu scene from start-up to quitting: it checks the scene references, unlocks the
 * entries that the stored progress allows, picks the panel that opens first and restores the sound
 * and vibration settings. After that, control arrives through the button methods, which either
 * play a tween at once or start a routine that staggers elements with waits. PlayerPrefs carries
 * progress, settings and the two reopen flags from one scene to the next. sceneCount_ carries a
 * popup or launch choice into the routine that acts on it, so it has to be set before that routine
 * starts.
 */
#include "game/menu/Menu.h"

#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Describe.h"
#include "engine/input/Cursor.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/services/analytics/DesignEvents.h"
#include "engine/services/analytics/LoggedEvents.h"
#include "engine/services/device/Application.h"
#include "engine/ui/Button.h"
#include "game/menu/MenuTweens.h"
#include "game/menu/StorePage.h"
#include "game/mission/PrefKeys.h"

using namespace engine;
using namespace game::MenuTweens;

namespace game {

// Publishes the fields and callable methods under their C++ spelling. Scene data has to match
// these strings, so an odd name such as PlanetSelectPanel must change on both sides or not at all.
// The routines, the reward grants and the Apply helpers are internal steps and stay unpublished.
void Menu::Describe(TypeInfo<Menu>& t) {
    // An object or text reference added here also needs a row in ReportMissing, or its absence
    // goes unreported. The int fields and LoadingScreenTip have no row there, and MissionButtons
    // is checked entry by entry.
    t.Field("Multiplayer_button", &Menu::Multiplayer_button)
        .Field("MenuPanel", &Menu::MenuPanel)
        .Field("Play_button", &Menu::Play_button)
        .Field("Training_button", &Menu::Training_button)
        .Field("TrainingOne_button", &Menu::TrainingOne_button)
        .Field("TrainingTwo_button", &Menu::TrainingTwo_button)
        .Field("TrainingThree_button", &Menu::TrainingThree_button)
        .Field("TrainingFour_button", &Menu::TrainingFour_button)
        .Field("Trainingback_button", &Menu::Trainingback_button)
        .Field("MissionSelect_button", &Menu::MissionSelect_button)
        .Field("battleZero_button", &Menu::battleZero_button)
        .Field("battleOne_button", &Menu::battleOne_button)
        .Field("battleTwo_button", &Menu::battleTwo_button)
        .Field("battleThree_button", &Menu::battleThree_button)
        .Field("battleFive_button", &Menu::battleFive_button)
        .Field("battleSix_button", &Menu::battleSix_button)
        .Field("battleSeven_button", &Menu::battleSeven_button)
        .Field("battleEight_button", &Menu::battleEight_button)
        .Field("battleNine_button", &Menu::battleNine_button)
        .Field("missionSelectPanelBack_button", &Menu::missionSelectPanelBack_button)
        .Field("freeRoam_button", &Menu::freeRoam_button)
        .Field("highScore_button", &Menu::highScore_button)
        .Field("credit_button", &Menu::credit_button)
        .Field("rateus_button", &Menu::rateus_button)
        .Field("quit_button", &Menu::quit_button)
        .Field("PlaneSelectBack_button", &Menu::PlaneSelectBack_button)
        .Field("MissionSelectBack_button", &Menu::MissionSelectBack_button)
        .Field("PlanetSelectPanel", &Menu::PlanetSelectPanel)
        .Field("title_TrainingOne", &Menu::title_TrainingOne)
        .Field("title_TrainingTwo", &Menu::title_TrainingTwo)
        .Field("title_TrainingThree", &Menu::title_TrainingThree)
        .Field("title_TrainingFour", &Menu::title_TrainingFour)
        .Field("MissionButtons", &Menu::MissionButtons)
        .Field("Plane", &Menu::Plane)
        .Field("SettingPop", &Menu::SettingPop)
        .Field("SoundOn", &Menu::SoundOn)
        .Field("SoundOff", &Menu::SoundOff)
        .Field("VibrationOn", &Menu::VibrationOn)
        .Field("VibrationOff", &Menu::VibrationOff)
        .Field("RateUsPop", &Menu::RateUsPop)
        .Field("QuitPop", &Menu::QuitPop)
        .Field("t1_Plane_1", &Menu::t1_Plane_1)
        .Field("t1_Plane_2", &Menu::t1_Plane_2)
        .Field("t1_Plane_3", &Menu::t1_Plane_3)
        .Field("creditPopUp", &Menu::creditPopUp)
        .Field("highScorePopUp", &Menu::highScorePopUp)
        .Field("killCount", &Menu::killCount)
        .Field("t1_PlaneOneAdCount", &Menu::t1_PlaneOneAdCount)
        .Field("t1_PlaneTwoAdCount", &Menu::t1_PlaneTwoAdCount)
        .Field("t1_secondPlaneAdCount", &Menu::t1_secondPlaneAdCount)
        .Field("t2_Plane_1", &Menu::t2_Plane_1)
        .Field("t2_Plane_2", &Menu::t2_Plane_2)
        .Field("t2_Plane_3", &Menu::t2_Plane_3)
        .Field("t2_PlaneOneAdCount", &Menu::t2_PlaneOneAdCount)
        .Field("t2_PlaneTwoAdCount", &Menu::t2_PlaneTwoAdCount)
        .Field("t2_secondPlaneAdCount", &Menu::t2_secondPlaneAdCount)
        .Field("t3_Plane_1", &Menu::t3_Plane_1)
        .Field("t3_Plane_2", &Menu::t3_Plane_2)
        .Field("t3_Plane_3", &Menu::t3_Plane_3)
        .Field("t3_PlaneOneAdCount", &Menu::t3_PlaneOneAdCount)
        .Field("t3_PlaneTwoAdCount", &Menu::t3_PlaneTwoAdCount)
        .Field("t3_secondPlaneAdCount", &Menu::t3_secondPlaneAdCount)
        .Field("t4_Plane_1", &Menu::t4_Plane_1)
        .Field("t4_Plane_2", &Menu::t4_Plane_2)
        .Field("t4_Plane_3", &Menu::t4_Plane_3)
        .Field("t4_PlaneOneAdCount", &Menu::t4_PlaneOneAdCount)
        .Field("t4_PlaneTwoAdCount", &Menu::t4_PlaneTwoAdCount)
        .Field("t4_secondPlaneAdCount", &Menu::t4_secondPlaneAdCount)
        .Field("SelectControlPop", &Menu::SelectControlPop)
        .Field("Gyro_On", &Menu::Gyro_On)
        .Field("Gyro_Off", &Menu::Gyro_Off)
        .Field("Touch_On", &Menu::Touch_On)
        .Field("Touch_Off", &Menu::Touch_Off)
        .Field("Training", &Menu::Training)
        .Field("LoadingScreen", &Menu::LoadingScreen)
        .Field("RewardVideoPop", &Menu::RewardVideoPop)
        .Field("LoadingScreenTip", &Menu::LoadingScreenTip);
    // Sound and Vibrate take an int, so whatever calls them by name has to supply the new state;
    // the other methods take no argument.
    t.Method("SettingButton", &Menu::SettingButton)
        .Method("SettingBack", &Menu::SettingBack)
        .Method("Sound", &Menu::Sound)
        .Method("Vibrate", &Menu::Vibrate)
        .Method("CreditPopUp", &Menu::CreditPopUp)
        .Method("CreditPopUpBack", &Menu::CreditPopUpBack)
        .Method("HighScorePopup", &Menu::HighScorePopup)
        .Method("HighScorePopupBack", &Menu::HighScorePopupBack)
        .Method("RateUs", &Menu::RateUs)
        .Method("RateUsYes", &Menu::RateUsYes)
        .Method("RateUsNo", &Menu::RateUsNo)
        .Method("RateUsBack", &Menu::RateUsBack)
        .Method("OnQuitButtonPress", &Menu::OnQuitButtonPress)
        .Method("QuitYes", &Menu::QuitYes)
        .Method("QuitNo", &Menu::QuitNo)
        .Method("LeaderBoardButton", &Menu::LeaderBoardButton)
        .Method("PlayButton", &Menu::PlayButton)
        .Method("MissionSelect_Back", &Menu::MissionSelect_Back)
        .Method("MissionSelectButton", &Menu::MissionSelectButton)
        .Method("MissionSelectPanelBack_Button", &Menu::MissionSelectPanelBack_Button)
        .Method("TrainingButton", &Menu::TrainingButton)
        .Method("TrainingBackButton", &Menu::TrainingBackButton)
        .Method("TrainingOne", &Menu::TrainingOne)
        .Method("TrainingTwo", &Menu::TrainingTwo)
        .Method("TrainingThree", &Menu::TrainingThree)
        .Method("TrainingFour", &Menu::TrainingFour)
        .Method("PlaneSelect_Back", &Menu::PlaneSelect_Back)
        .Method("t1_PlaneOne", &Menu::t1_PlaneOne)
        .Method("t1_PlaneTwo", &Menu::t1_PlaneTwo)
        .Method("t1_PlaneThree", &Menu::t1_PlaneThree)
        .Method("t2_PlaneOne", &Menu::t2_PlaneOne)
        .Method("t2_PlaneTwo", &Menu::t2_PlaneTwo)
        .Method("t2_PlaneThree", &Menu::t2_PlaneThree)
        .Method("t3_PlaneOne", &Menu::t3_PlaneOne)
        .Method("t3_PlaneTwo", &Menu::t3_PlaneTwo)
        .Method("t3_PlaneThree", &Menu::t3_PlaneThree)
        .Method("t4_PlaneOne", &Menu::t4_PlaneOne)
        .Method("t4_PlaneTwo", &Menu::t4_PlaneTwo)
        .Method("t4_PlaneThree", &Menu::t4_PlaneThree)
        .Method("BattleZero", &Menu::BattleZero)
        .Method("BattleOne", &Menu::BattleOne)
        .Method("BattleTwo", &Menu::BattleTwo)
        .Method("BattleThree", &Menu::BattleThree)
        .Method("BattleFive", &Menu::BattleFive)
        .Method("BattleSix", &Menu::BattleSix)
        .Method("BattleSeven", &Menu::BattleSeven)
        .Method("BattleEight", &Menu::BattleEight)
        .Method("BattleNine", &Menu::BattleNine)
        .Method("FreeRoam", &Menu::FreeRoam)
        .Method("MultiplayerButton", &Menu::MultiplayerButton)
        .Method("SelectControl_Touch", &Menu::SelectControl_Touch)
        .Method("SelectControl_Gyro", &Menu::SelectControl_Gyro);
}

// Brings the menu up from stored data. References are reported before the later steps use them,
// and the ad counters and sceneCount_ get their values before a routine or a reward grant can read
// them.
void Menu::Start() {
    // The menu is worked by pointing at buttons, so the cursor is freed whatever state the
    // previous scene left it in.
    Cursor::SetVisible(true);
    Cursor::SetLockState(CursorLockMode::None);
    ReportMissing();

    // Initialize has to come before the first design event. The same "Menu" event then goes to
    // LoggedEvents as well.
    DesignEvents::Initialize();
    DesignEvents::NewDesignEvent("Menu");
    Application::SetKeepScreenAwake(true);
    LoggedEvents::LogEvent("Menu");

    EnableMissions();

    // Videos the third aircraft of each course still needs. These fields are also published in
    // Describe, but this assignment overrides any value from the scene. The count lives in memory,
    // so loading the menu again starts it back at 2.
    t1_secondPlaneAdCount = 2;
    t2_secondPlaneAdCount = 2;
    t3_secondPlaneAdCount = 2;
    t4_secondPlaneAdCount = 2;
    // 0 is also the choice of the first battle in the launch table, so it is a valid default and
    // not a marker for "nothing chosen".
    sceneCount_ = 0;

    // Kept in a local because the stored flag is cleared further down, while both the entrance
    // test and the training branch need the value found at start.
    const int trainingPanel = PlayerPrefs::GetInt(PrefKeys::TrainingPanel);
    Debug::Log("Training Panel ", trainingPanel);
    // The main menu makes its entrance when neither reopen flag is set. With either flag at 1 it
    // is left out, and the matching list opens instead.
    if (PlayerPrefs::GetInt(PrefKeys::MissionPanel) == 0 && trainingPanel == 0) StartRoutine(ButtonForward());
    if (trainingPanel == 1) {
        StartRoutine(TrainingSelect());
        // The flag works once: clearing it lets the next visit begin with the main menu again,
        // unless something sets it anew.
        PlayerPrefs::SetInt(PrefKeys::TrainingPanel, 0);
    }
    // Tested separately from the training flag and not as an else branch, so if both flags were 1,
    // both lists would be started and both flags cleared.
    if (PlayerPrefs::GetInt(PrefKeys::MissionPanel) == 1) {
        MissionSelectButton();
        PlayerPrefs::SetInt(PrefKeys::MissionPanel, 0);
    }

    // A stored total of 7 reads "7 Plane's".
    if (killCount) killCount->Content = std::to_string(PlayerPrefs::GetInt(PrefKeys::kill)) + " Plane's";
    // The Apply helpers are used here instead of Sound and Vibrate because the values have just
    // been read from the preferences and need no second write.
    ApplySound(PlayerPrefs::GetInt(PrefKeys::Sound));
    ApplyVibrate(PlayerPrefs::GetInt(PrefKeys::Vibrate));
}

// Logs one warning for each unset reference, naming the object that holds this Menu. It changes
// nothing and stops nothing; it explains in the log why a button or popup later stays still.
void Menu::ReportMissing() {
    // Object and text references have different types, so each is reduced to a bool beside its
    // field name and one loop can check them together. The bools are a snapshot taken when this
    // method runs.
    const std::pair<const char*, bool> references[] = {
        {"Multiplayer_button", static_cast<bool>(Multiplayer_button)},
        {"MenuPanel", static_cast<bool>(MenuPanel)},
        {"Play_button", static_cast<bool>(Play_button)},
        {"Training_button", static_cast<bool>(Training_button)},
        {"TrainingOne_button", static_cast<bool>(TrainingOne_button)},
        {"TrainingTwo_button", static_cast<bool>(TrainingTwo_button)},
        {"TrainingThree_button", static_cast<bool>(TrainingThree_button)},
        {"TrainingFour_button", static_cast<bool>(TrainingFour_button)},
        {"Trainingback_button", static_cast<bool>(Trainingback_button)},
        {"MissionSelect_button", static_cast<bool>(MissionSelect_button)},
        {"battleZero_button", static_cast<bool>(battleZero_button)},
        {"battleOne_button", static_cast<bool>(battleOne_button)},
        {"battleTwo_button", static_cast<bool>(battleTwo_button)},
        {"battleThree_button", static_cast<bool>(battleThree_button)},
        {"battleFive_button", static_cast<bool>(battleFive_button)},
        {"battleSix_button", static_cast<bool>(battleSix_button)},
        {"battleSeven_button", static_cast<bool>(battleSeven_button)},
        {"battleEight_button", static_cast<bool>(battleEight_button)},
        {"battleNine_button", static_cast<bool>(battleNine_button)},
        {"missionSelectPanelBack_button", static_cast<bool>(missionSelectPanelBack_button)},
        {"freeRoam_button", static_cast<bool>(freeRoam_button)},
        {"highScore_button", static_cast<bool>(highScore_button)},
        {"credit_button", static_cast<bool>(credit_button)},
        {"rateus_button", static_cast<bool>(rateus_button)},
        {"quit_button", static_cast<bool>(quit_button)},
        {"PlaneSelectBack_button", static_cast<bool>(PlaneSelectBack_button)},
        {"MissionSelectBack_button", static_cast<bool>(MissionSelectBack_button)},
        {"PlanetSelectPanel", static_cast<bool>(PlanetSelectPanel)},
        {"title_TrainingOne", static_cast<bool>(title_TrainingOne)},
        {"title_TrainingTwo", static_cast<bool>(title_TrainingTwo)},
        {"title_TrainingThree", static_cast<bool>(title_TrainingThree)},
        {"title_TrainingFour", static_cast<bool>(title_TrainingFour)},
        {"Plane", static_cast<bool>(Plane)},
        {"SettingPop", static_cast<bool>(SettingPop)},
        {"SoundOn", static_cast<bool>(SoundOn)},
        {"SoundOff", static_cast<bool>(SoundOff)},
        {"VibrationOn", static_cast<bool>(VibrationOn)},
        {"VibrationOff", static_cast<bool>(VibrationOff)},
        {"RateUsPop", static_cast<bool>(RateUsPop)},
        {"QuitPop", static_cast<bool>(QuitPop)},
        {"t1_Plane_1", static_cast<bool>(t1_Plane_1)},
        {"t1_Plane_2", static_cast<bool>(t1_Plane_2)},
        {"t1_Plane_3", static_cast<bool>(t1_Plane_3)},
        {"creditPopUp", static_cast<bool>(creditPopUp)},
        {"highScorePopUp", static_cast<bool>(highScorePopUp)},
        {"killCount", static_cast<bool>(killCount)},
        {"t1_PlaneOneAdCount", static_cast<bool>(t1_PlaneOneAdCount)},
        {"t1_PlaneTwoAdCount", static_cast<bool>(t1_PlaneTwoAdCount)},
        {"t2_Plane_1", static_cast<bool>(t2_Plane_1)},
        {"t2_Plane_2", static_cast<bool>(t2_Plane_2)},
        {"t2_Plane_3", static_cast<bool>(t2_Plane_3)},
        {"t2_PlaneOneAdCount", static_cast<bool>(t2_PlaneOneAdCount)},
        {"t2_PlaneTwoAdCount", static_cast<bool>(t2_PlaneTwoAdCount)},
        {"t3_Plane_1", static_cast<bool>(t3_Plane_1)},
        {"t3_Plane_2", static_cast<bool>(t3_Plane_2)},
        {"t3_Plane_3", static_cast<bool>(t3_Plane_3)},
        {"t3_PlaneOneAdCount", static_cast<bool>(t3_PlaneOneAdCount)},
        {"t3_PlaneTwoAdCount", static_cast<bool>(t3_PlaneTwoAdCount)},
        {"t4_Plane_1", static_cast<bool>(t4_Plane_1)},
        {"t4_Plane_2", static_cast<bool>(t4_Plane_2)},
        {"t4_Plane_3", static_cast<bool>(t4_Plane_3)},
        {"t4_PlaneOneAdCount", static_cast<bool>(t4_PlaneOneAdCount)},
        {"t4_PlaneTwoAdCount", static_cast<bool>(t4_PlaneTwoAdCount)},
        {"SelectControlPop", static_cast<bool>(SelectControlPop)},
        {"Gyro_On", static_cast<bool>(Gyro_On)},
        {"Gyro_Off", static_cast<bool>(Gyro_Off)},
        {"Touch_On", static_cast<bool>(Touch_On)},
        {"Touch_Off", static_cast<bool>(Touch_Off)},
        {"LoadingScreen", static_cast<bool>(LoadingScreen)},
        {"RewardVideoPop", static_cast<bool>(RewardVideoPop)},
    };
    for (const auto& [field, set] : references) {
        if (!set) Debug::LogWarning("Menu on '", name(), "': ", field, " is not set; the steps that use it are skipped");
    }
    // The length of this list comes from the scene, so its gaps are reported by index. The index
    // is also the progress value that unlocks the entry, which tells the maintainer which level is
    // affected.
    for (std::size_t i = 0; i < MissionButtons.size(); ++i) {
        if (!MissionButtons[i])
            Debug::LogWarning("Menu on '", name(), "': MissionButtons[", i, "] is not set; that entry is skipped");
    }
}

// Compares each entry's index with the stored progress: lower indices are open, the equal one is
// open and flashes as the next to play, and higher ones are locked. With progress 4, entries 0 to
// 4 can be pressed, entry 4 flashes and entry 5 onwards shows its lock. Progress beyond the last
// index opens the whole list and flashes no entry.
void Menu::EnableMissions() {
    int mission = 0;
    for (std::size_t i = 0; i < MissionButtons.size(); ++i) {
        mission = PlayerPrefs::GetInt(PrefKeys::Mission);
        const Object& entry = MissionButtons[i];
        // A gap is skipped without shifting the others, because position in the list is what ties
        // an entry to its progress value.
        if (!entry) continue;
        auto* button = entry->GetComponent<Button>();
        // The lock picture must be the second child of the entry. Reordering the children in the
        // scene would make this code switch a different object on and off.
        GameObject* lock = ChildOf(entry, 1);
        // The index is widened to a signed type so that the comparison with the int stays signed.
        // Compared as unsigned, a negative progress would turn into a huge number and unlock
        // everything.
        const bool locked = static_cast<long long>(i) > mission;
        if (button) button->SetEnabled(!locked);
        if (lock) lock->SetActive(locked);
        if (!locked && static_cast<long long>(i) == mission) Flash<TweenColor>(entry);
    }
    // Points the player to the panel holding the next level. Indices 0 to 3 are the training
    // courses and the battles begin at 4, so progress 3 flashes the training button and progress 4
    // the mission button.
    if (mission >= 4) Flash<TweenColor>(MissionSelect_button);
    if (PlayerPrefs::GetInt(PrefKeys::Mission) <= 3) Flash<TweenColor>(Training_button);
}

// Staggers the entrance of the main menu. The waits add up: the panel starts at 0.4 s, Play at
// 0.5, rate at 0.7, high score at 1.0, credits at 1.4 and quit at 2.5. The panel goes first
// because the buttons appear over it.
Routine Menu::ButtonForward() {
    co_await Wait(0.4f);
    Show(MenuPanel);
    co_await Wait(0.1f);
    Show(Play_button);
    co_await Wait(0.2f);
    Show(rateus_button);
    co_await Wait(0.3f);
    Show(highScore_button);
    co_await Wait(0.4f);
    Show(credit_button);
    co_await Wait(1.1f);
    Show(quit_button);
}

// Plays the exit in the same button order as the entrance, but with the panel last, so the buttons
// are on their way out before it goes. Play leaves at once, quit at 1.5 s and the panel at 2.1 s;
// a popup may follow at 2.7 s.
Routine Menu::ButtonBackward() {
    Hide(Play_button);
    co_await Wait(0.1f);
    Hide(rateus_button);
    co_await Wait(0.2f);
    Hide(highScore_button);
    co_await Wait(0.3f);
    Hide(credit_button);
    co_await Wait(0.9f);
    Hide(quit_button);
    co_await Wait(0.6f);
    Hide(MenuPanel);
    co_await Wait(0.6f);
    // sceneCount_ is read here, after the waits, so the value at this moment decides and not the
    // one at the press. 12 and 13 lie outside the launch table, which ends at 11, so a popup code
    // cannot be mistaken for a level. With another value the routine ends without a popup.
    if (sceneCount_ == 12) Show(creditPopUp);
    if (sceneCount_ == 13) Show(highScorePopUp);
}

void Menu::CreditPopUp() {
    // 12 tells the end of ButtonBackward to open the credits; the popup itself is not touched
    // here, so the main menu has time to leave first.
    sceneCount_ = 12;
    StartRoutine(ButtonBackward());
}

void Menu::CreditPopUpBack() {
    // The popup starts closing at once, and the 0.4 s wait at the head of ButtonForward gives it a
    // short lead before the panel returns.
    Hide(creditPopUp);
    StartRoutine(ButtonForward());
}

void Menu::HighScorePopup() {
    // Works as CreditPopUp does, with 13 as the code for the high score popup.
    sceneCount_ = 13;
    StartRoutine(ButtonBackward());
}

void Menu::HighScorePopupBack() {
    Hide(highScorePopUp);
    StartRoutine(ButtonForward());
}

// Settings open over the main menu, so no exit routine is run and sceneCount_ keeps its value.
void Menu::SettingButton() { Show<TweenScale>(SettingPop); }
void Menu::SettingBack() { Hide<TweenScale>(SettingPop); }

// Stores the choice before applying it, so the next Start restores the same state. 0 means audible
// and any other value muted.
void Menu::Sound(int state) {
    PlayerPrefs::SetInt(PrefKeys::Sound, state);
    ApplySound(state);
}

// Brings the switch and the volume in line with a state without storing it, which lets Start and
// the button share the code.
void Menu::ApplySound(int state) {
    const bool muted = state != 0;
    // Exactly one of the two objects is active, and it is the one named after the opposite state:
    // state 0 shows SoundOff with volume 1, state 1 shows SoundOn with volume 0.
    SetActive(SoundOff, !muted);
    SetActive(SoundOn, muted);
    // The volume is set on the AudioSource attached to the main camera. Without a camera or a
    // source that step is skipped, while the switch still changes.
    Camera* camera = Camera::main();
    AudioSource* audio = camera ? camera->GetComponent<AudioSource>() : nullptr;
    if (audio) audio->SetVolume(muted ? 0.0f : 1.0f);
}

// Follows the same pattern as Sound, so 1 stores vibration as off.
void Menu::Vibrate(int state) {
    PlayerPrefs::SetInt(PrefKeys::Vibrate, state);
    ApplyVibrate(state);
}

// Updates the switch alone: state 0 shows VibrationOff and state 1 shows VibrationOn. The choice
// reaches other code through the stored preference.
void Menu::ApplyVibrate(int state) {
    const bool off = state != 0;
    SetActive(VibrationOff, !off);
    SetActive(VibrationOn, off);
}

void Menu::RateUs() { Show<TweenScale>(RateUsPop); }
// Opens the store page and leaves the popup as it is; RateUsNo and RateUsBack are the two methods
// that close it.
void Menu::RateUsYes() { Application::OpenURL(StorePage::Address()); }
void Menu::RateUsNo() { Hide<TweenScale>(RateUsPop); }
void Menu::RateUsBack() { Hide<TweenScale>(RateUsPop); }

void Menu::OnQuitButtonPress() {
    // This popup is set active explicitly before its tween plays, whereas the settings and rating
    // popups rely on Show alone.
    SetActive(QuitPop, true);
    Show<TweenScale>(QuitPop);
}

void Menu::QuitYes() {
    // Logged before the request to quit, since code placed after it might not get the chance to
    // run.
    LoggedEvents::LogEvent("Quit");
    Application::Quit();
}

// Plays the tween in reverse without deactivating the object; a later press sets it active again,
// which then changes nothing, and plays the tween forward.
void Menu::QuitNo() { Hide<TweenScale>(QuitPop); }

void Menu::LeaderBoardButton() {}

}  // namespace game
