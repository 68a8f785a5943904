#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Text.h"

namespace game {

class GoogleAdManager;

// The menu scene's controller: start-up from the stored progress, the main menu's entrance and exit,
// settings, credits, high score, rating and quitting (Menu.cpp); the animated moves between the play
// menu, the battle list, the training list and the aircraft lists (MenuSelection.cpp); the aircraft
// choice and the launch of a level behind the loading screen (MenuLaunch.cpp). Every reference comes
// from the scene; a missing one is one log line at start and the steps that use it are skipped.
// "Show" plays an element's tween forward, "hide" plays it in reverse, "flash" resets and plays it.
class Menu final : public engine::Behaviour {
public:
    static void Describe(engine::TypeInfo<Menu>& t);

    using Object = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::Text>;

    Object Multiplayer_button;
    Object MenuPanel;
    Object Play_button;
    Object Training_button;
    Object TrainingOne_button;
    Object TrainingTwo_button;
    Object TrainingThree_button;
    Object TrainingFour_button;
    Object Trainingback_button;
    Object MissionSelect_button;
    Object battleZero_button;
    Object battleOne_button;
    Object battleTwo_button;
    Object battleThree_button;
    Object battleFive_button;
    Object battleSix_button;
    Object battleSeven_button;
    Object battleEight_button;
    Object battleNine_button;
    Object missionSelectPanelBack_button;
    Object freeRoam_button;
    Object highScore_button;
    Object credit_button;
    Object rateus_button;
    Object quit_button;
    Object PlaneSelectBack_button;
    Object MissionSelectBack_button;
    Object PlanetSelectPanel;
    Object title_TrainingOne;
    Object title_TrainingTwo;
    Object title_TrainingThree;
    Object title_TrainingFour;
    std::vector<Object> MissionButtons;  // progress order: four courses, then the nine battles
    Object Plane;                        // two position tweens: idle (0) and aside (1)
    Object SettingPop;
    Object SoundOn;
    Object SoundOff;
    Object VibrationOn;
    Object VibrationOff;
    Object RateUsPop;
    Object QuitPop;
    Object t1_Plane_1;
    Object t1_Plane_2;
    Object t1_Plane_3;
    Object creditPopUp;
    Object highScorePopUp;
    TextRef killCount;
    TextRef t1_PlaneOneAdCount;
    TextRef t1_PlaneTwoAdCount;
    int t1_secondPlaneAdCount = 0;
    Object t2_Plane_1;
    Object t2_Plane_2;
    Object t2_Plane_3;
    TextRef t2_PlaneOneAdCount;
    TextRef t2_PlaneTwoAdCount;
    int t2_secondPlaneAdCount = 0;
    Object t3_Plane_1;
    Object t3_Plane_2;
    Object t3_Plane_3;
    TextRef t3_PlaneOneAdCount;
    TextRef t3_PlaneTwoAdCount;
    int t3_secondPlaneAdCount = 0;
    Object t4_Plane_1;
    Object t4_Plane_2;
    Object t4_Plane_3;
    TextRef t4_PlaneOneAdCount;
    TextRef t4_PlaneTwoAdCount;
    int t4_secondPlaneAdCount = 0;
    Object SelectControlPop;  // child 0 closes when a control is chosen
    Object Gyro_On;
    Object Gyro_Off;
    Object Touch_On;
    Object Touch_Off;
    int Training = 0;      // pending launch: 0 battle or free roam, 1 to 4 that course
    Object LoadingScreen;  // colour tween; child 1 holds the tip
    Object RewardVideoPop;
    std::vector<std::string> LoadingScreenTip;  // 0-1 courses 1-2, 2-3 courses 3-4, 4 on the rest

    // Callbacks
    void Start() override;
    void Update() override;  // hands out the aircraft that rewarded videos earned, in a fixed order

    // Main menu and popups
    void SettingButton();
    void SettingBack();
    void Sound(int state);    // non-zero: muted
    void Vibrate(int state);  // non-zero: vibration off
    void CreditPopUp();
    void CreditPopUpBack();
    void HighScorePopup();
    void HighScorePopupBack();
    void RateUs();
    void RateUsYes();
    void RateUsNo();
    void RateUsBack();
    void OnQuitButtonPress();
    void QuitYes();
    void QuitNo();
    void LeaderBoardButton();

    // Selection panels
    void PlayButton();
    void MissionSelect_Back();
    void MissionSelectButton();
    void MissionSelectPanelBack_Button();
    void TrainingButton();
    void TrainingBackButton();
    void TrainingOne();
    void TrainingTwo();
    void TrainingThree();
    void TrainingFour();
    void PlaneSelect_Back();

    // Aircraft choice: the first aircraft launches its course; the others need a rewarded video
    void t1_PlaneOne();
    void t1_PlaneTwo();
    void t1_PlaneThree();
    void t2_PlaneOne();
    void t2_PlaneTwo();
    void t2_PlaneThree();
    void t3_PlaneOne();
    void t3_PlaneTwo();
    void t3_PlaneThree();
    void t4_PlaneOne();
    void t4_PlaneTwo();
    void t4_PlaneThree();

    // Launches
    void BattleZero();
    void BattleOne();
    void BattleTwo();
    void BattleThree();
    void BattleFive();
    void BattleSix();
    void BattleSeven();
    void BattleEight();
    void BattleNine();
    void FreeRoam();
    void MultiplayerButton();
    void SelectControl_Touch();
    void SelectControl_Gyro();

    // Queries
    int sceneCount() const { return sceneCount_; }
    int trainingPanel() const { return trainingPanel_; }

    // The launch table: the custom event and scene of a launch choice; false for a choice without one.
    static bool LaunchEntry(int choice, std::string_view& event, std::string_view& scene);
    static std::string_view CourseScene(int course);  // "TrainingOne" .. "TrainingFour"; "" otherwise

private:
    void EnableMissions();
    void ApplySound(int state);
    void ApplyVibrate(int state);
    void ReportMissing();
    void LaunchCourse(int course, std::string_view planeKey);  // first aircraft: stores 0 and starts
    void OfferVideo();                                         // the popup when no video can be asked for
    void AskForVideo(std::atomic<bool> GoogleAdManager::*request);
    void GrantSecondPlane(int course);  // one video: the course's second aircraft, flown at once
    void GrantThirdPlane(int course);   // one of the two videos the third aircraft takes

    // Grants, called by the reward check
    void t1_rewardPlaneOne();
    void t1_rewardPlaneTwo();
    void t2_rewardPlaneOne();
    void t2_rewardPlaneTwo();
    void t3_rewardPlaneOne();
    void t3_rewardPlaneTwo();
    void t4_rewardPlaneOne();
    void t4_rewardPlaneTwo();
    void ChooseControl(bool gyro);

    engine::Routine ButtonForward();
    engine::Routine ButtonBackward();
    engine::Routine Play();
    engine::Routine MissionSelectBackButton();
    engine::Routine MissionSelectCoroutine();
    engine::Routine MissionSelectPanelBack();
    engine::Routine TrainingSelect();
    engine::Routine TrainingSelectBack();
    engine::Routine PlaneSelect(int course);
    engine::Routine TrainingOnePlaneSelect_Back();
    engine::Routine MissionSelect();
    engine::Routine StartLoading(std::string scene);

    int trainingPanel_ = 0;
    int sceneCount_ = 0;
};

}  // namespace game
