// Menu's way out into a level: the aircraft choice of a training course, the battle, free-roam and
// multiplayer buttons, the control choice, and the launch behind the loading screen.
#include <array>
#include <memory>
#include <string>

#include "engine/assets/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/services/ads/RewardedAd.h"
#include "engine/services/analytics/CustomEvents.h"
#include "engine/services/analytics/LoggedEvents.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "game/ads/GoogleAdManager.h"
#include "game/menu/Menu.h"
#include "game/menu/MenuTweens.h"
#include "game/mission/PrefKeys.h"

using namespace engine;
using namespace game::MenuTweens;

namespace game {

namespace {

// One row of the launch table. choice is matched against sceneCount_, event is the name logged for
// the launch, and scene is the name handed to the scene loader. The views point at string
// literals, so they stay valid for the whole run.
struct Launch {
    int choice;
    std::string_view event;
    std::string_view scene;
};

// The battle numbers in the method names and the choices part ways after BattleThree: there is no
// BattleFour, so BattleFive uses 4 and BattleNine uses 8. Rows 9 and 11 load the same scene under
// different event names. Keep 12 and 13 out of this table, because sceneCount_ uses them for the
// credits and high score popups.
constexpr std::array<Launch, 12> kLaunches{{
    {0, "Level-1", "Invasion"},
    {1, "Level-2", "ModernCity"},
    {2, "Level-3", "MissionSeven"},
    {3, "Level-4", "ModernDay"},
    {4, "Level-5", "MissionFive"},
    {5, "Level-6", "MissionEight"},
    {6, "Level-7", "Modern"},
    {7, "Level-8", "MissionSix"},
    {8, "Level-9", "MissionNine"},
    {9, "Level-FreeRoam", "FreeRoam"},
    {10, "Level-Loading", "LoadingMultiplayer"},
    {11, "Free Roam", "FreeRoam"},
}};

// Has to equal the choice of the LoadingMultiplayer row above.
constexpr int kMultiplayerChoice = 10;

}  // namespace

// Searches by the choice field and not by position, so rows may be reordered. For an unknown
// choice both outputs keep the values the caller gave them.
bool Menu::LaunchEntry(int choice, std::string_view& event, std::string_view& scene) {
    for (const Launch& launch : kLaunches) {
        if (launch.choice != choice) continue;
        event = launch.event;
        scene = launch.scene;
        return true;
    }
    return false;
}

// Courses count from 1, so course 3 reads index 2 and gives "TrainingThree". 0, 5 or a negative
// number gives an empty view, which ChooseControl takes as "launch nothing". The returned view
// refers to a literal and so outlives the local array.
std::string_view Menu::CourseScene(int course) {
    constexpr std::array<std::string_view, 4> kCourses{"TrainingOne", "TrainingTwo", "TrainingThree", "TrainingFour"};
    return course >= 1 && course <= 4 ? kCourses[static_cast<std::size_t>(course - 1)] : std::string_view{};
}

// ---- aircraft choice ----

void Menu::LaunchCourse(int course, std::string_view planeKey) {
    PlayerPrefs::SetInt(planeKey, 0);
    // Has to be set before SelectControl_Touch, which looks at Training to decide between a course
    // and a battle.
    Training = course;
    SelectControl_Touch();
}

// Shown when no rewarded video can be asked for: the ad manager has not started.
void Menu::OfferVideo() {
    // Activated before the tween is reset and played, so the popup is present when its animation
    // starts.
    SetActive(RewardVideoPop, true);
    Flash<TweenScale>(RewardVideoPop);
}

// The video is asked for first and the aircraft's request set right after, in the same press; the
// manager plays the video once it loads and grants every pending request when it is watched.
void Menu::AskForVideo(std::atomic<bool> GoogleAdManager::*request) {
    GoogleAdManager* ads = GoogleAdManager::Instance();
    // A missing manager and one whose rewardedAd flag is still false are treated alike: the popup
    // appears and no request is recorded, so this press cannot lead to a grant later.
    if (!ads || !ads->rewardedAd.load()) {
        OfferVideo();
        return;
    }
    ads->UserChoseRewardedAd();
    (ads->*request).store(true);
}

void Menu::t1_PlaneOne() { LaunchCourse(1, PrefKeys::t1_Plane); }
// The press starts no level by itself. The launch follows from Update once the manager has raised
// the matching reward flag.
void Menu::t1_PlaneTwo() { AskForVideo(&GoogleAdManager::RV_t1PlaneTwo); }
void Menu::t1_PlaneThree() { AskForVideo(&GoogleAdManager::RV_t1PlaneThree); }
void Menu::t2_PlaneOne() { LaunchCourse(2, PrefKeys::t2_Plane); }
void Menu::t2_PlaneTwo() { AskForVideo(&GoogleAdManager::RV_t2PlaneTwo); }
void Menu::t2_PlaneThree() { AskForVideo(&GoogleAdManager::RV_t2PlaneThree); }
void Menu::t3_PlaneOne() { LaunchCourse(3, PrefKeys::t3_Plane); }
void Menu::t3_PlaneTwo() { AskForVideo(&GoogleAdManager::RV_t3PlaneTwo); }
void Menu::t3_PlaneThree() { AskForVideo(&GoogleAdManager::RV_t3PlaneThree); }
void Menu::t4_PlaneOne() { LaunchCourse(4, PrefKeys::t4_Plane); }
void Menu::t4_PlaneTwo() { AskForVideo(&GoogleAdManager::RV_t4PlaneTwo); }
void Menu::t4_PlaneThree() { AskForVideo(&GoogleAdManager::RV_t4PlaneThree); }

// ---- grants ----

namespace {

// Gathers what differs between the courses as pointers to members, so one pair of grant methods
// can serve all four. The key stores the chosen aircraft: 0 for the first, 1 for the second and 2
// for the third.
struct Course {
    std::string_view key;
    Menu::TextRef Menu::*secondText;  // "X n" under the second aircraft
    Menu::TextRef Menu::*thirdText;   // and under the third
    int Menu::*counter;               // videos the third aircraft still needs
};

// Indexed by course minus 1. The field names run one behind the aircraft: PlaneOneAdCount is the
// text of the second aircraft and PlaneTwoAdCount that of the third, while secondPlaneAdCount
// counts videos for the third.
constexpr std::array<Course, 4> kCourses{{
    {PrefKeys::t1_Plane, &Menu::t1_PlaneOneAdCount, &Menu::t1_PlaneTwoAdCount, &Menu::t1_secondPlaneAdCount},
    {PrefKeys::t2_Plane, &Menu::t2_PlaneOneAdCount, &Menu::t2_PlaneTwoAdCount, &Menu::t2_secondPlaneAdCount},
    {PrefKeys::t3_Plane, &Menu::t3_PlaneOneAdCount, &Menu::t3_PlaneTwoAdCount, &Menu::t3_secondPlaneAdCount},
    {PrefKeys::t4_Plane, &Menu::t4_PlaneOneAdCount, &Menu::t4_PlaneTwoAdCount, &Menu::t4_secondPlaneAdCount},
}};

void SetCount(const Menu::TextRef& text, int count) {
    if (Text* t = text.get()) t->Content = "X " + std::to_string(count);
}

}  // namespace

// One video is enough here, so the aircraft is stored and the course launched at once. course must
// be 1 to 4, as it is turned into an index without a check.
void Menu::GrantSecondPlane(int course) {
    const Course& c = kCourses[static_cast<std::size_t>(course - 1)];
    PlayerPrefs::SetInt(c.key, 1);
    Training = course;
    SelectControl_Touch();
    SetCount(this->*c.secondText, 0);
}

void Menu::GrantThirdPlane(int course) {
    const Course& c = kCourses[static_cast<std::size_t>(course - 1)];
    // A reference, so the decrement below changes the Menu field and is still there when the next
    // video is granted.
    int& counter = this->*c.counter;
    // Tested before the decrement, so 1 means that this video is the last one needed. Starting
    // from 2, the first grant skips this block and shows "X 1"; the second stores aircraft 2,
    // launches the course and shows "X 0".
    if (counter == 1) {
        PlayerPrefs::SetInt(c.key, 2);
        Training = course;
        SelectControl_Touch();
    }
    --counter;
    SetCount(this->*c.thirdText, counter);
}

// The names count the aircraft that need a video, so rewardPlaneOne grants the second aircraft and
// rewardPlaneTwo works towards the third.
void Menu::t1_rewardPlaneOne() { GrantSecondPlane(1); }
void Menu::t1_rewardPlaneTwo() { GrantThirdPlane(1); }
void Menu::t2_rewardPlaneOne() { GrantSecondPlane(2); }
void Menu::t2_rewardPlaneTwo() { GrantThirdPlane(2); }
void Menu::t3_rewardPlaneOne() { GrantSecondPlane(3); }
void Menu::t3_rewardPlaneTwo() { GrantThirdPlane(3); }
void Menu::t4_rewardPlaneOne() { GrantSecondPlane(4); }
void Menu::t4_rewardPlaneTwo() { GrantThirdPlane(4); }

// Each grant flag set, in this order: its method, then the flag cleared.
void Menu::Update() {
    // Pairs a flag in the ad manager with the Menu method that answers it. Mind the shift in the
    // rows below: a PlaneTwo flag goes with a rewardPlaneOne method.
    struct Check {
        std::atomic<bool> GoogleAdManager::*grant;
        void (Menu::*method)();
    };
    static constexpr std::array<Check, 8> kChecks{{
        {&GoogleAdManager::reward_t1_PlaneTwo, &Menu::t1_rewardPlaneOne},
        {&GoogleAdManager::reward_t1_PlaneThree, &Menu::t1_rewardPlaneTwo},
        {&GoogleAdManager::reward_t2_PlaneTwo, &Menu::t2_rewardPlaneOne},
        {&GoogleAdManager::reward_t2_PlaneThree, &Menu::t2_rewardPlaneTwo},
        {&GoogleAdManager::reward_t3_PlaneTwo, &Menu::t3_rewardPlaneOne},
        {&GoogleAdManager::reward_t3_PlaneThree, &Menu::t3_rewardPlaneTwo},
        {&GoogleAdManager::reward_t4_PlaneTwo, &Menu::t4_rewardPlaneOne},
        {&GoogleAdManager::reward_t4_PlaneThree, &Menu::t4_rewardPlaneTwo},
    }};
    GoogleAdManager* ads = GoogleAdManager::Instance();
    if (!ads) return;
    for (const Check& check : kChecks) {
        std::atomic<bool>& flag = ads->*check.grant;
        if (!flag.load()) continue;
        (this->*check.method)();
        // Uses up the grant. Left set, the flag would run the same method again at the next
        // Update.
        flag.store(false);
    }
}

// ---- launches ----

void Menu::BattleZero() {
    // The choice has to be in place before the control step, which starts the launch routine. It
    // takes effect while Training is 0; otherwise ChooseControl launches that course instead.
    sceneCount_ = 0;
    SelectControl_Touch();
}
void Menu::BattleOne() {
    sceneCount_ = 1;
    SelectControl_Touch();
}
void Menu::BattleTwo() {
    sceneCount_ = 2;
    SelectControl_Touch();
}
void Menu::BattleThree() {
    sceneCount_ = 3;
    SelectControl_Touch();
}
void Menu::BattleFive() {
    // From here on the choice is one less than the battle's number.
    sceneCount_ = 4;
    SelectControl_Touch();
}
void Menu::BattleSix() {
    sceneCount_ = 5;
    SelectControl_Touch();
}
void Menu::BattleSeven() {
    sceneCount_ = 6;
    SelectControl_Touch();
}
void Menu::BattleEight() {
    sceneCount_ = 7;
    SelectControl_Touch();
}
void Menu::BattleNine() {
    sceneCount_ = 8;
    SelectControl_Touch();
}
void Menu::FreeRoam() {
    // Uses row 11 and not 9, so the launch is logged as "Free Roam".
    sceneCount_ = 11;
    SelectControl_Touch();
}

void Menu::MultiplayerButton() {
    // Goes straight to MissionSelect, so the stored control is left as it was and Training is not
    // consulted.
    sceneCount_ = kMultiplayerChoice;
    StartRoutine(MissionSelect());
}

void Menu::SelectControl_Touch() { ChooseControl(false); }
void Menu::SelectControl_Gyro() { ChooseControl(true); }

// Records the control and then launches, so calling it always counts as the final step of a
// choice. The four switch objects are set as opposite pairs: with touch, Touch_On and Gyro_Off are
// active.
void Menu::ChooseControl(bool gyro) {
    LoggedEvents::LogEvent(gyro ? "Gyro Control" : "Touch Control");
    PlayerPrefs::SetString(PrefKeys::Control, gyro ? PrefKeys::ControlGyro : PrefKeys::ControlTouch);
    SetActive(Touch_On, !gyro);
    SetActive(Touch_Off, gyro);
    SetActive(Gyro_Off, !gyro);
    SetActive(Gyro_On, gyro);
    if (GameObject* face = ChildOf(SelectControlPop, 0)) face->SetActive(false);
    // Battles, free roam and the like first play the exit of the play menu, while a course goes
    // directly to the loading screen. A Training value outside 0 to 4 yields an empty scene name
    // and starts nothing.
    if (Training == 0) {
        StartRoutine(MissionSelect());
    } else if (const std::string_view course = CourseScene(Training); !course.empty()) {
        StartRoutine(StartLoading(std::string(course)));
    }
}

// Sends the play menu's buttons away one after another, then launches. The waits add up to 2 s,
// and sceneCount_ is looked up at the end of them, so a change made in between would alter the
// level.
Routine Menu::MissionSelect() {
    Debug::Log("Mission select");
    Hide(freeRoam_button);
    co_await Wait(0.2f);
    Hide(Training_button);
    co_await Wait(0.3f);
    Hide(MissionSelect_button);
    co_await Wait(0.4f);
    Hide(Multiplayer_button);
    co_await Wait(0.5f);
    Hide(MissionSelectBack_button);
    co_await Wait(0.6f);
    std::string_view event;
    std::string_view scene;
    if (LaunchEntry(sceneCount_, event, scene)) {
        CustomEvents::LogCustom(event);
        StartRoutine(StartLoading(std::string(scene)));
    }
}

// Covers the menu, shows a tip and then loads the scene. The name is taken by value because the
// routine's frame must own it across the waits.
Routine Menu::StartLoading(std::string scene) {
    SetActive(LoadingScreen, true);
    Flash<TweenColor>(LoadingScreen);
    // Kept as an int to match the range limits and the bounds test below.
    const int tips = static_cast<int>(LoadingScreenTip.size());
    int tip = 0;
    if (scene == "TrainingOne" || scene == "TrainingTwo") {
        tip = Random::Range(0, 2);
    } else if (scene == "TrainingThree" || scene == "TrainingFour") {
        tip = Random::Range(2, 4);
    } else {
        tip = Random::Range(4, tips);
    }
    GameObject* tipObject = ChildOf(LoadingScreen, 1);
    Text* tipText = tipObject ? tipObject->GetComponent<Text>() : nullptr;
    // Guards against a tip list shorter than the ranges assume: with two tips and a drawn index of
    // 3, the text stays as the scene set it.
    if (tipText && tip < tips) tipText->Content = LoadingScreenTip[static_cast<std::size_t>(tip)];
    if (Camera* camera = Camera::main()) {
        if (auto* tween = camera->GetComponent<TweenPosition>()) tween->ResetAndPlay();
    }
    // The two waits let the cover settle before the tip appears and leave the tip readable before
    // loading begins, so the load starts 4 s after the cover.
    co_await Wait(2.0f);
    if (tipObject) tipObject->SetActive(true);
    co_await Wait(2.0f);
    std::shared_ptr<AsyncOperation> load = SceneManager::LoadSceneAsync(scene);
    if (!load) co_return;
    // The routine's frame keeps the operation alive; the predicate only looks at it.
    const AsyncOperation* operation = load.get();
    co_await WaitUntil([operation] { return operation->isDone(); });
    // On success the cover is left up, since the new scene is taking over.
    if (!operation->failed()) co_return;
    // A scene the build does not hold: the loader has said so; lift the cover so the menu can be used,
    // and bring back the play menu when the launch routine had hidden it.
    SetActive(LoadingScreen, false);
    if (tipObject) tipObject->SetActive(false);
    if (Camera* camera = Camera::main()) {
        if (auto* tween = camera->GetComponent<TweenPosition>()) {
            // Puts the camera back at the start of its move and stops the tween, undoing the
            // ResetAndPlay above.
            tween->ResetToBeginning();
            tween->SetEnabled(false);
        }
    }
    const auto* playBack = TweenOf<TweenPosition>(MissionSelectBack_button);
    const auto* listBack = TweenOf<TweenPosition>(missionSelectPanelBack_button);
    // Hiding plays a tween backwards, so a factor of 0 on the back button means the play menu has
    // been sent away. A factor above 0 on the list's back button means the battle list is open,
    // and the play menu must not come up over it. After a failed free-roam launch from the play
    // menu both are 0 and the five buttons return; a course launch hid nothing here, so it is
    // excluded by Training.
    if (Training == 0 && playBack && playBack->factor() == 0.0f && !(listBack && listBack->factor() > 0.0f)) {
        Show(freeRoam_button);
        Show(Training_button);
        Show(MissionSelect_button);
        Show(Multiplayer_button);
        Show(MissionSelectBack_button);
    }
}

}  // namespace game
