#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The level's hub: its mission kind, the counters and timers that decide it, the interface pieces
// of the mission, the per-frame rules with completion and failure, and the fuel clock. One per
// level, reached through instance.
class MissionInfo final : public engine::Behaviour {
public:
    enum class Mission {
        Invasion = 0,
        ModernNight = 1,
        ModernDay = 2,
        ModernCity = 3,
        FreeRoam = 4,
        TrainingOne = 5,
        TrainingTwo = 6,
        TrainingThree = 7,
        TrainingFour = 8,
        Multiplayer = 9,
        MissionFive = 10,
        MissionSix = 11,
        MissionSeven = 12,
        MissionEight = 13,
        MissionNine = 14,
        MissionTen = 15,
    };

    static void Describe(engine::TypeInfo<MissionInfo>& t);

    static inline engine::Ref<MissionInfo> instance;  // the running level's hub; a second one removes itself

    // The results the notification line shows
    static constexpr std::string_view kCompleteText = "Mission Complete Return to base";
    static constexpr std::string_view kNotCompleteText = "Mission Not Complete Return to base";

    Mission mission = Mission::Invasion;
    engine::Ref<engine::GameObject> Player;
    engine::Ref<engine::GameObject> CurrentCamera;  // the main camera at start, then the camera rig's choice
    engine::Ref<engine::GameObject> GameOverPop;
    engine::Ref<engine::GameObject> MissionCompletePop;  // shown with a win: the result's SHARE button
    engine::Ref<engine::GameObject> ShareButtonPointer;
    engine::Ref<engine::GameObject> SwitchCameraPointer;
    engine::Ref<engine::Text> Notification;  // the message line; its object carries a TweenColor
    int Level = 0;                           // the number in analytics events; 0 where there is none
    bool canShoot = false;
    int BunkerDestoryCount = 0;
    int KillCount = 0;
    int TargetKills = 0;  // the kill goal, set every frame for the HUD
    engine::Ref<engine::Text> Timer;
    bool isTraining = false;
    int TotalRingCount = 0;
    int CollectedRings = 0;
    engine::Ref<engine::Text> RingsCount;
    std::vector<engine::Ref<engine::GameObject>> Rings;
    std::vector<engine::Ref<engine::GameObject>> InitialInstructions;
    engine::Ref<engine::GameObject> InGameUI;
    engine::Ref<engine::GameObject> RingIndicator;
    engine::Ref<engine::Image> TargetHp;
    int TotalTargetCount = 0;
    int DestroyedTargets = 0;
    engine::Ref<engine::Text> TargetCount;
    engine::Ref<engine::Text> ShootText;
    std::vector<engine::Ref<engine::GameObject>> Targets;
    std::vector<engine::Ref<engine::GameObject>> t3_InitialInstructions;
    engine::Ref<engine::GameObject> TargetIndicator;
    int TargetTimer = 0;
    std::vector<int> TimerValues;
    bool FuelEnd = false;  // out of fuel (or time, in training 4): the aircraft falls
    engine::Ref<engine::Text> TimerText;
    engine::Ref<engine::Image> Fuel;  // the fuel bar; its object carries a TweenFill (drain) and a TweenColor (flash)
    std::vector<engine::Ref<engine::GameObject>> t4_Instructions;
    engine::Ref<engine::GameObject> FuelFinishText;
    engine::Ref<engine::Text> Collectiontext;
    std::vector<std::string> CollectionResponse;
    engine::Ref<engine::GameObject> ObjecttoPoint;
    engine::Ref<engine::GameObject> UIPointer;
    engine::Ref<engine::Text> OutOfBoundTimer;
    engine::Ref<engine::GameObject> OutOfBoundIndicator;
    float planeFuel = 100.0f;
    engine::Ref<engine::Text> gyroTest;

    // Callbacks
    void Awake() override;
    void Start() override;
    void Update() override;  // the kind's rule, then the fall step
    void OnDestroy() override;

    // Operations for buttons, instruction screens and animations
    void GoToMenu();   // the menu, loaded in the background; writes no key
    void ResetFuel();  // a full tank: the bar restarts, the flashing stops, the clock ticks at once
    void FuelTimer();  // one tick of the fuel clock; schedules the next, or stops the aircraft when empty

    // The training courses: next items, the course 4 countdown, count lines and finishes
    void EnableNextRing();             // the first ring not yet collected nor shown
    void EnableNextTarget();           // the first target not yet destroyed nor shown, with a full bar
    void EnableNextTargetWithTimer();  // the same, with that target's time on the bar and the countdown
    void TargetTime();                 // one tick of course 4's countdown; at 0 the aircraft falls
    void TrainingOne();                // the rings-left line
    void TrainingThree();              // the targets-left line
    void TrainingFour();               // the same as TrainingThree
    void TrainingOneFinish();
    void TrainingThreeFinish();
    void TrainingFourFinish();

    static constexpr std::string_view kTrainingCompleteText = "TRAINING COMPLETE RETURN TO BASE";

private:
    struct Kind;                           // a kind's rule, goal, limit, ladder step and objective
    static const Kind& KindOf(Mission m);  // its row of the table of kinds

    // Completion steps, run once by a delayed call
    void InvasionComplete();
    void ModernDayComplete();
    void ModernDayCityComplete();
    void ModernNightComplete();
    void ModernNightFailed();
    void EnableButtonPointers();
    void TrainingOneComplete();
    void TrainingThreeComplete();
    void TrainingFourComplete();

    // The rules, each read from the kind's row, and their shared pieces
    void Announce(std::string_view text);  // an objective: shows after 2 s, its colour tween runs 5 s
    void BunkerRule(const Kind& kind);
    void UntimedKillRule(const Kind& kind);
    void TimedKillRule(const Kind& kind);
    void SendResultEventIfHidden();  // the completion event goes out only while the line is hidden
    void ShowResult(std::string_view text, std::string_view step);
    void ShowCompletePop();  // a win's panel (its SHARE button) for the seconds before the menu
    void ShowCountdown(int seconds);
    void ShowLeft(engine::Text* text, std::string_view prefix, int left);
    void FallStep();
    void Complete(int buildIndex);
    void ReportMissingPieces() const;
    void StartCourse(const Kind& kind);
    void CheckCourseCounts();
    void FinishCourse();
    void CompleteCourse(int trainingPanel, int missionPanel);
    int ShowNextTarget();  // the index shown, or -1
    void SetPlayerCollider(bool enabled);

    engine::Color fuelBarolor = engine::Color::white;  // the bar's colour as the scene set it, for refills
    bool resultShown_ = false;                         // a win or a time-up has been announced
    bool duplicate_ = false;  // a second hub in the level: its object goes at the end of the frame
};

}  // namespace game
