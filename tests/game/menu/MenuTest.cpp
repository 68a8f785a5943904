/*
 * Drives the real menu scene through simulated taps and stepped game time, then reads back what a
 * player or the engine would see: tween state, active objects, stored keys, analytics events, log
 * lines and the active scene. Stored keys are normally set before the scene loads, because the
 * menu takes its opening state from them. A test then taps an element, steps past the delay of the
 * routine it started, and checks again. Delays are often pinned by two checks close together, one
 * just before the expected moment and one just after, so a changed wait in the menu shows up here.
 * Tests that loop over cases build a fresh world for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Core.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/services/ads/RewardedAd.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "game/ads/GoogleAdManager.h"
#include "game/menu/Menu.h"
#include "tests/support/Tap.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::Menu;
using testing_support::Tap;
using testing_support::TestWorld;

namespace {

// Looks up a child by its path under the element and gives null when the path matches nothing.
GameObject* Child(const Menu::Object& element, const char* path) {
    Transform* child = element->transform()->Find(path);
    return child ? child->gameObject() : nullptr;
}

// A tween component is enabled while it plays, so this tells that a move has begun, in either
// direction. The element must carry a TweenPosition, since the result of GetComponent is used
// unchecked.
bool Moving(const Menu::Object& element) { return element->GetComponent<TweenPosition>()->enabled(); }
// The factor runs from 0 at the start to 1 at the end, and a finished tween rests exactly on the
// end value, so the exact comparison holds. A move still under way counts as not shown.
bool ShownAt(const Menu::Object& element) { return element->GetComponent<TweenPosition>()->factor() == 1.0f; }
bool ScaledIn(const Menu::Object& element) { return element->GetComponent<TweenScale>()->factor() == 1.0f; }

// The real menu scene, started from the stored keys a test sets, driven by taps.
class MenuScene : public ::testing::Test {
protected:
    // Stores the keys first and loads second, because the menu reads them as it starts. The one
    // step afterwards lets the menu run its start before it is looked up. The ASSERT macros leave
    // the function with a plain return, so this helper has to return void.
    void Open(std::initializer_list<std::pair<const char*, int>> keys = {}) {
        for (const auto& [key, value] : keys) world_.prefs().SetInt(key, value);
        ASSERT_TRUE(world_.LoadScene("DemoScene")) << world_.scenes().lastError();
        world_.Step();
        menu_ = Object::FindObjectOfType<Menu>();
        ASSERT_NE(menu_, nullptr);
    }

    // The leading :: is needed: inside the fixture the name Tap finds these members first, and
    // they would hide the two-argument helper.
    void Tap(const Menu::Object& element) { ::Tap(world_, element.get()); }
    void Tap(GameObject* element) { ::Tap(world_, element); }

    // Steps to the given seconds after the press, whose release frame has already run.
    void After(double seconds) {
        // A tap has already used one frame, so the first call steps one frame less. Later calls
        // step just the difference: After(2.65) leaves elapsed_ at 2.65 less a frame, and
        // After(2.75) then steps 0.10 seconds.
        world_.StepSeconds(seconds - elapsed_ - world_.frameDelta());
        elapsed_ = seconds - world_.frameDelta();
    }
    // Call this right after the tap to be timed and before any other stepping, or the times given
    // to After count from the wrong moment.
    void Pressed() { elapsed_ = 0; }

    // The main menu needs about 3 seconds to come in before Play can be tapped. The back button is
    // the late one of the play menu: it starts to move a little over 3 seconds after the press, so
    // 3.8 seconds leaves time for its move to end.
    void ToPlayMenu() {
        world_.StepSeconds(3.2);
        Tap(menu_->Play_button);
        world_.StepSeconds(3.8);
        ASSERT_TRUE(ShownAt(menu_->MissionSelectBack_button));
    }

    TestWorld world_;
    Menu* menu_ = nullptr;
    double elapsed_ = 0;
};

// A stored Mission of m opens entries 0 to m and flashes entry m. With 3, entries 0 to 3 are open
// and entry 3 flashes. The main highlight sits on training below 4 and on the missions from 4 up.
TEST(MenuStartUp, UnlocksTheReachedEntriesAndHighlightsTheNextGoal) {
    struct Case {
        int mission;
        int unlocked;  // entries 0 .. unlocked-1
        int flashing;  // -1: none
        bool trainingFlashes;
        bool missionsFlash;
    };
    // The last two cases lie outside the list: -1 opens nothing and flashes nothing, while 40
    // opens all 13 entries and flashes none, as there is no entry 40.
    for (const Case c : {Case{0, 1, 0, true, false}, Case{3, 4, 3, true, false}, Case{4, 5, 4, false, true},
                         Case{12, 13, 12, false, true}, Case{-1, 0, -1, true, false}, Case{40, 13, -1, false, true}}) {
        SCOPED_TRACE(c.mission);
        TestWorld world;
        world.prefs().SetInt("Mission", c.mission);
        world.prefs().SetInt("kill", 7);
        ASSERT_TRUE(world.LoadScene("DemoScene"));
        world.Step();
        auto* menu = Object::FindObjectOfType<Menu>();
        ASSERT_EQ(menu->MissionButtons.size(), 13u);
        for (int i = 0; i < 13; ++i) {
            GameObject* entry = menu->MissionButtons[static_cast<std::size_t>(i)].get();
            const bool open = i < c.unlocked;
            EXPECT_EQ(entry->GetComponent<Button>()->enabled(), open) << i;
            // The entry's second child is the marker of a locked entry, so it is active exactly
            // when the button is disabled. The test depends on that child order in the scene.
            EXPECT_EQ(entry->transform()->GetChild(1)->gameObject()->activeSelf(), !open) << i;
            EXPECT_EQ(entry->GetComponent<TweenColor>()->enabled(), i == c.flashing) << i;
        }
        EXPECT_EQ(menu->Training_button->GetComponent<TweenColor>()->enabled(), c.trainingFlashes);
        EXPECT_EQ(menu->MissionSelect_button->GetComponent<TweenColor>()->enabled(), c.missionsFlash);
        EXPECT_EQ(menu->killCount->Content, "7 Plane's");
        EXPECT_EQ(world.analytics().Names("design"), std::vector<std::string>{"Menu"});
        EXPECT_EQ(world.analytics().Names("logged"), std::vector<std::string>{"Menu"});
        EXPECT_TRUE(world.log().Contains("Training Panel 0"));
        // The menu logs a line with these words for a reference left empty, so this proves the
        // scene has its references filled in.
        EXPECT_FALSE(world.log().Contains("is not set"));
    }
}

// Mission 4 is enough for battleZero_button, which another test launches with the same value, but
// not for battleOne_button.
TEST_F(MenuScene, ALockedBattleIgnoresItsTap) {
    Open({{"Mission", 4}});
    world_.prefs().SetInt("MissionPanel", 0);
    ToPlayMenu();
    Tap(menu_->MissionSelect_button);
    world_.StepSeconds(5.0);
    Tap(menu_->battleOne_button);
    // An accepted press shows the loading screen and sends its event about 2 seconds later, so 3
    // seconds of quiet proves that the tap was ignored and not merely slow.
    world_.StepSeconds(3.0);
    EXPECT_FALSE(menu_->LoadingScreen->activeSelf());
    EXPECT_TRUE(world_.analytics().Names("custom").empty());
}

TEST_F(MenuScene, FirstStartEntersTheMainMenuWithSoundAndVibrationOn) {
    Open();
    EXPECT_EQ(menu_->killCount->Content, "0 Plane's");
    // The panel waits a moment after start before it moves. One frame in it is still at rest, and
    // 0.45 seconds later its tween is running.
    EXPECT_FALSE(Moving(menu_->MenuPanel));
    world_.StepSeconds(0.45);
    EXPECT_TRUE(Moving(menu_->MenuPanel));
    world_.StepSeconds(2.6);
    for (const auto* element : {&menu_->MenuPanel, &menu_->Play_button, &menu_->rateus_button, &menu_->highScore_button,
                                &menu_->credit_button, &menu_->quit_button}) {
        EXPECT_TRUE(ShownAt(*element)) << (*element)->name();
    }
    // Each face is named for what a tap on it does. SoundOff is on show while sound is on, and the
    // same goes for vibration. A stored 0, which is also what a missing key gives, means on.
    EXPECT_TRUE(menu_->SoundOff->activeSelf());
    EXPECT_FALSE(menu_->SoundOn->activeSelf());
    EXPECT_TRUE(menu_->VibrationOff->activeSelf());
    EXPECT_FALSE(menu_->VibrationOn->activeSelf());
    EXPECT_FLOAT_EQ(Camera::main()->GetComponent<AudioSource>()->volume(), 1.0f);
}

// A value of 1 opens the list and is put back to 0, so the next visit starts on the main menu
// again. Other values are left as stored.
TEST(MenuStartUp, ReopenFlagsOpenTheirListOnceAndOtherValuesOpenNothing) {
    struct Case {
        const char* key;
        int value;
        bool trainingList, battleList;
    };
    for (const Case c : {Case{"TrainingPanel", 1, true, false}, Case{"MissionPanel", 1, false, true},
                         Case{"TrainingPanel", 2, false, false}, Case{"MissionPanel", -1, false, false}}) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        TestWorld world;
        world.prefs().SetInt("Mission", 12);
        world.prefs().SetInt(c.key, c.value);
        ASSERT_TRUE(world.LoadScene("DemoScene"));
        world.StepSeconds(6.0);
        auto* menu = Object::FindObjectOfType<Menu>();
        // Holds for the values 2 and -1 too: they open no list, yet they still keep the main menu
        // from coming in, although 6 seconds is about twice what a plain start needs.
        EXPECT_FALSE(ShownAt(menu->Play_button));
        EXPECT_EQ(ShownAt(menu->Trainingback_button), c.trainingList);
        EXPECT_EQ(ScaledIn(menu->PlanetSelectPanel), c.trainingList);
        EXPECT_EQ(ShownAt(menu->missionSelectPanelBack_button), c.battleList);
        EXPECT_EQ(world.prefs().GetInt(c.key), c.value == 1 ? 0 : c.value);
    }
}

// Stored 1 means off for both switches. A tap on the face on show writes the opposite value, swaps
// the two faces and, for sound, sets the camera's volume at once.
TEST_F(MenuScene, SoundOffAtStartMutesTheCameraAndItsFaceTurnsItBackOn) {
    Open({{"Sound", 1}, {"Vibrate", 1}});
    EXPECT_TRUE(menu_->SoundOn->activeSelf());
    EXPECT_FALSE(menu_->SoundOff->activeSelf());
    EXPECT_TRUE(menu_->VibrationOn->activeSelf());
    auto* audio = Camera::main()->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(audio->volume(), 0.0f);

    world_.StepSeconds(3.2);
    Tap(GameObject::Find("SettingsButton"));
    world_.StepSeconds(0.5);
    ASSERT_TRUE(ScaledIn(menu_->SettingPop));
    Tap(menu_->SoundOn);
    EXPECT_FLOAT_EQ(audio->volume(), 1.0f);
    EXPECT_TRUE(menu_->SoundOff->activeSelf());
    EXPECT_FALSE(menu_->SoundOn->activeSelf());
    EXPECT_EQ(world_.prefs().GetInt("Sound"), 0);
    Tap(menu_->VibrationOn);
    EXPECT_EQ(world_.prefs().GetInt("Vibrate"), 0);
    EXPECT_TRUE(menu_->VibrationOff->activeSelf());
    Tap(menu_->VibrationOff);
    EXPECT_EQ(world_.prefs().GetInt("Vibrate"), 1);
}

// Every button of the menu clicks through the scene's sound manager, on the camera's source whose volume
// the sound switch sets; with sound off nothing plays.
TEST(MenuSounds, ButtonsClickOnTheCamerasSourceOnlyWhileSoundIsOn) {
    for (const int sound : {0, 1}) {
        SCOPED_TRACE(sound);
        TestWorld world;
        world.prefs().SetInt("Sound", sound);
        ASSERT_TRUE(world.LoadScene("DemoScene"));
        world.StepSeconds(3.2);
        auto* menu = Object::FindObjectOfType<Menu>();
        const auto* camera = Camera::main()->GetComponent<AudioSource>();
        // Counts the click voices now playing. A voice counts only if it is a one-shot, comes from
        // the camera's own source and plays the click clip; each match adds 1 because the bool
        // converts to int.
        auto clicks = [&] {
            int count = 0;
            for (const AudioSystem::VoiceInfo& voice : AudioSystem::Instance().ActiveVoices()) {
                count += voice.oneShot && voice.source == camera && voice.clip->name() == "sounds/ui_click.wav";
            }
            return count;
        };
        EXPECT_EQ(clicks(), 0);
        ::Tap(world, menu->Play_button.get());
        // With sound off no voice is expected at all, which is stricter than a voice playing at
        // volume 0.
        EXPECT_EQ(clicks(), sound == 0 ? 1 : 0);
        EXPECT_FALSE(world.log().Contains("SoundManager on"));
    }
}

// The popup waits for the main menu to move out, between 2.65 and 2.75 seconds after the press.
// The way back is much shorter: the main panel starts between 0.35 and 0.45 seconds after Back.
TEST_F(MenuScene, CreditsComeInAfterTheMenuLeavesAndTheMenuReturnsSoonAfterBack) {
    Open();
    world_.StepSeconds(3.2);
    Tap(menu_->credit_button);
    Pressed();
    After(2.65);
    EXPECT_FALSE(Moving(menu_->creditPopUp));
    After(2.75);
    EXPECT_TRUE(Moving(menu_->creditPopUp));
    world_.StepSeconds(1.0);
    ASSERT_TRUE(ShownAt(menu_->creditPopUp));
    EXPECT_FALSE(ShownAt(menu_->quit_button));

    Tap(Child(menu_->creditPopUp, "Back"));
    Pressed();
    EXPECT_TRUE(Moving(menu_->creditPopUp));
    // Leaving replays the same tween backwards, so an enabled tween alone does not tell which way
    // the popup is going.
    EXPECT_FALSE(menu_->creditPopUp->GetComponent<TweenPosition>()->playingForward());
    After(0.35);
    EXPECT_FALSE(Moving(menu_->MenuPanel));
    After(0.45);
    EXPECT_TRUE(Moving(menu_->MenuPanel));
}

// The play menu arrives in two stages: the free roam button starts between 2.05 and 2.15 seconds
// after the press, the back button about a second later.
TEST_F(MenuScene, ThePlayMenuBeginsToShowAfterItsWaits) {
    Open();
    world_.StepSeconds(3.2);
    Tap(menu_->Play_button);
    Pressed();
    After(2.05);
    EXPECT_FALSE(Moving(menu_->freeRoam_button));
    After(2.15);
    EXPECT_TRUE(Moving(menu_->freeRoam_button));
    After(3.05);
    EXPECT_FALSE(Moving(menu_->MissionSelectBack_button));
    After(3.15);
    EXPECT_TRUE(Moving(menu_->MissionSelectBack_button));
}

TEST_F(MenuScene, TheBattleListMovesThePlaneAsideAndBackPutsItBack) {
    Open({{"Mission", 12}});
    ToPlayMenu();
    auto tweens = menu_->Plane->GetComponents<TweenPosition>();
    // The two tweens are told apart only by their order on the plane. The first runs while the
    // plane is in its usual place; the second carries it aside.
    ASSERT_EQ(tweens.size(), 2u);
    EXPECT_TRUE(tweens[0]->enabled());
    Tap(menu_->MissionSelect_button);
    world_.StepSeconds(5.0);
    EXPECT_TRUE(ShownAt(menu_->missionSelectPanelBack_button));
    // The first tween has to be off while the plane is aside, as both act on the same position.
    // Back rewinds the second to 0 and turns the first on again.
    EXPECT_FALSE(tweens[0]->enabled());
    EXPECT_EQ(tweens[1]->factor(), 1.0f);
    Tap(menu_->missionSelectPanelBack_button);
    world_.StepSeconds(6.0);
    EXPECT_TRUE(tweens[0]->enabled());
    EXPECT_EQ(tweens[1]->factor(), 0.0f);
    EXPECT_TRUE(ShownAt(menu_->MissionSelectBack_button));
}

TEST_F(MenuScene, InvasionLoadsSixSecondsAfterItsPressWithTouchControl) {
    Open({{"Mission", 4}});
    // Stored as Gyro beforehand so that the later check for Touch proves the press wrote it. The
    // control is written in the press itself, before any of the waits.
    world_.prefs().SetString("Control", "Gyro");
    ToPlayMenu();
    Tap(menu_->MissionSelect_button);
    world_.StepSeconds(4.0);
    Tap(menu_->battleZero_button);
    Pressed();
    EXPECT_EQ(world_.prefs().GetString("Control"), "Touch");
    After(1.95);
    EXPECT_TRUE(world_.analytics().Names("custom").empty());
    EXPECT_FALSE(menu_->LoadingScreen->activeSelf());
    After(2.05);
    // Two seconds after the press the event goes out and the loading screen appears. The tip's
    // text is already chosen by then, but the tip stays hidden until later, and the load is asked
    // for only at about 6 seconds.
    EXPECT_EQ(world_.analytics().Names("custom"), std::vector<std::string>{"Level-1"});
    ASSERT_TRUE(menu_->LoadingScreen->activeSelf());
    GameObject* tip = menu_->LoadingScreen->transform()->GetChild(1)->gameObject();
    EXPECT_FALSE(tip->activeSelf());
    const std::string& shown = tip->GetComponent<Text>()->Content;
    // The first four tips belong to the training courses, so a battle must pick from index 4
    // onwards. The choice within that range varies, hence the search instead of a fixed text.
    const std::vector<std::string> later(menu_->LoadingScreenTip.begin() + 4, menu_->LoadingScreenTip.end());
    EXPECT_NE(std::find(later.begin(), later.end(), shown), later.end()) << shown;
    After(4.05);
    EXPECT_TRUE(tip->activeSelf());
    After(5.95);
    EXPECT_FALSE(world_.scenes().HasPendingLoad());
    After(6.05);
    // The load may be still pending or already finished within the step, so either state passes.
    // The loop below gives it up to 600 frames to complete.
    EXPECT_TRUE(world_.scenes().HasPendingLoad() || SceneManager::GetActiveScene().name == "Invasion");
    for (int i = 0; i < 600 && SceneManager::GetActiveScene().name != "Invasion"; ++i) world_.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Invasion");
}

// Unlike a battle, a course shows its loading screen on the press itself. Course 1 draws from tips
// 0 and 1, courses 3 and 4 from tips 2 and 3.
TEST(MenuCourses, ACourseLaunchShowsItsOwnTipsAndSendsNoCustomEvent) {
    struct Case {
        int course;
        const char* scene;
        std::size_t firstTip;
    };
    for (const Case c : {Case{1, "TrainingOne", 0}, Case{3, "TrainingThree", 2}, Case{4, "TrainingFour", 2}}) {
        SCOPED_TRACE(c.scene);
        TestWorld world;
        world.prefs().SetInt("Mission", 12);
        world.prefs().SetInt("TrainingPanel", 1);
        const std::string planeKey = "t" + std::to_string(c.course) + "_Plane";
        // A value other than 0 is stored first, so that reading 0 after the tap proves the first
        // aircraft was written and not just read as a missing key.
        world.prefs().SetInt(planeKey, 2);
        world.prefs().SetString("Control", "Gyro");
        ASSERT_TRUE(world.LoadScene("DemoScene"));
        world.StepSeconds(4.0);
        auto* menu = Object::FindObjectOfType<Menu>();
        // Courses are numbered from 1 and these arrays from 0, which is why they are indexed with
        // c.course - 1.
        const Menu::Object* courses[] = {&menu->TrainingOne_button, &menu->TrainingTwo_button,
                                         &menu->TrainingThree_button, &menu->TrainingFour_button};
        const Menu::Object* firstPlane[] = {&menu->t1_Plane_1, &menu->t2_Plane_1, &menu->t3_Plane_1, &menu->t4_Plane_1};
        Tap(world, courses[c.course - 1]->get());
        world.StepSeconds(3.0);
        EXPECT_EQ(menu->trainingPanel(), c.course);
        Tap(world, firstPlane[c.course - 1]->get());
        EXPECT_EQ(world.prefs().GetInt(planeKey), 0);
        EXPECT_EQ(world.prefs().GetString("Control"), "Touch");
        ASSERT_TRUE(menu->LoadingScreen->activeSelf());
        const std::string& tip =
            menu->LoadingScreen->transform()->GetChild(1)->gameObject()->GetComponent<Text>()->Content;
        EXPECT_TRUE(tip == menu->LoadingScreenTip[c.firstTip] || tip == menu->LoadingScreenTip[c.firstTip + 1]) << tip;
        world.StepSeconds(4.5);
        EXPECT_TRUE(world.analytics().Names("custom").empty());
        // Courses load by name: a build without the scene gets the loader's line and a menu still running.
        if (!world.scenes().buildList().IndexOf(c.scene)) {
            EXPECT_TRUE(world.log().Contains(std::string("Scene '") + c.scene + "'")) << world.log().Lines().back();
            EXPECT_EQ(SceneManager::GetActiveScene().name, "DemoScene");
            EXPECT_FALSE(menu->LoadingScreen->activeSelf());
            EXPECT_TRUE(ScaledIn(*firstPlane[c.course - 1]));
        } else {
            // The course is read in the background: its switch waits on the loader thread, not on game time.
            for (int frame = 0; frame < 1800 && SceneManager::GetActiveScene().name != c.scene; ++frame) world.Step(1);
            EXPECT_EQ(SceneManager::GetActiveScene().name, c.scene);
        }
    }
}

// The multiplayer launch keeps the stored control, where a battle press changes it to Touch. Its
// scene is asked for about 6 seconds after the press, and the two waits here add up to 6.6.
TEST_F(MenuScene, MultiplayerLoadsTheArenaChainAndAMissingSceneGivesThePlayMenuBack) {
    Open();
    world_.prefs().SetString("Control", "Gyro");
    ToPlayMenu();
    Tap(menu_->Multiplayer_button);
    world_.StepSeconds(2.1);
    EXPECT_EQ(world_.analytics().Names("custom"), std::vector<std::string>{"Level-Loading"});
    EXPECT_EQ(world_.prefs().GetString("Control"), "Gyro");
    world_.StepSeconds(4.5);
    if (world_.scenes().buildList().IndexOf("LoadingMultiplayer")) {
        EXPECT_EQ(SceneManager::GetActiveScene().name, "LoadingMultiplayer");
        // The menu went away with its scene, so the checks below, which read menu_, may only run
        // when the load failed.
        return;
    }
    EXPECT_TRUE(world_.log().Contains("Scene 'LoadingMultiplayer'"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "DemoScene");
    EXPECT_FALSE(menu_->LoadingScreen->activeSelf());
    world_.StepSeconds(1.0);
    EXPECT_TRUE(ShownAt(menu_->MissionSelectBack_button));
    EXPECT_TRUE(ShownAt(menu_->freeRoam_button));
}

// Choosing a control also launches, even when the window was opened from the settings and no
// battle was picked: the event sent about 2 seconds later is Level-1.
TEST_F(MenuScene, TheTiltSwitchStoresGyroAndLaunchesThePendingChoice) {
    Open();
    world_.StepSeconds(3.2);
    Tap(GameObject::Find("SettingsButton"));
    world_.StepSeconds(0.5);
    Tap(Child(menu_->SettingPop, "Steering"));
    GameObject* window = menu_->SelectControlPop->transform()->GetChild(0)->gameObject();
    ASSERT_TRUE(window->activeSelf());
    // Gyro_Off is the face on show while tilt is not chosen, so tapping it chooses tilt.
    // Afterwards exactly one face of each pair is active.
    Tap(menu_->Gyro_Off);
    EXPECT_EQ(world_.prefs().GetString("Control"), "Gyro");
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(menu_->Gyro_On->activeSelf());
    EXPECT_FALSE(menu_->Gyro_Off->activeSelf());
    EXPECT_FALSE(menu_->Touch_On->activeSelf());
    EXPECT_TRUE(menu_->Touch_Off->activeSelf());
    // The extra parentheses keep the comma inside the braces from being read as a separator of
    // macro arguments.
    EXPECT_EQ(world_.analytics().Names("logged"), (std::vector<std::string>{"Menu", "Gyro Control"}));
    world_.StepSeconds(2.1);
    EXPECT_EQ(world_.analytics().Names("custom"), std::vector<std::string>{"Level-1"});
}

TEST_F(MenuScene, TheSecondAircraftWithoutAVideoShowsThePopup) {
    Open({{"TrainingPanel", 1}});
    world_.StepSeconds(4.0);
    Tap(menu_->TrainingOne_button);
    world_.StepSeconds(3.0);
    ASSERT_FALSE(menu_->RewardVideoPop->activeSelf());
    game::GoogleAdManager* ads = game::GoogleAdManager::Instance();
    ASSERT_NE(ads, nullptr);
    ads->rewardedAd.store(nullptr);  // as before the manager has started: no video to ask for
    Tap(menu_->t1_Plane_2);
    // No request may stay behind when there is no video to show, or a later reward could be paid
    // out for this aircraft.
    EXPECT_FALSE(ads->RV_t1PlaneTwo.load());
    EXPECT_TRUE(menu_->RewardVideoPop->activeSelf());
    EXPECT_FALSE(menu_->LoadingScreen->activeSelf());
    EXPECT_EQ(world_.prefs().GetInt("t1_Plane"), 0);
}

TEST_F(MenuScene, RatingOpensTheStorePageAndQuitEndsTheRun) {
    Open();
    world_.StepSeconds(3.2);
    Tap(menu_->rateus_button);
    world_.StepSeconds(0.5);
    Tap(Child(menu_->RateUsPop, "Yes"));
    ASSERT_EQ(world_.device().launches().size(), 1u);
    // The page address is the last argument of the launch that the device recorded.
    EXPECT_EQ(world_.device().launches()[0].back(), "https://contrail.invalid/store/contrail");
    Tap(Child(menu_->RateUsPop, "No"));
    world_.StepSeconds(0.5);
    EXPECT_EQ(menu_->RateUsPop->GetComponent<TweenScale>()->factor(), 0.0f);

    Tap(menu_->quit_button);
    world_.StepSeconds(0.5);
    // The button only brings up the question; the run ends on Yes.
    EXPECT_FALSE(world_.engine().quitRequested());
    Tap(Child(menu_->QuitPop, "Yes"));
    EXPECT_TRUE(world_.engine().quitRequested());
    EXPECT_EQ(world_.analytics().Names("logged").back(), "Quit");
}

// Overlapping routines are not cancelled, so the final state depends on how they interleave. The
// test therefore asks for something usable on screen and a way back, not for one exact panel.
TEST_F(MenuScene, PressesDuringTransitionsAlwaysLeaveAUsablePanel) {
    Open({{"Mission", 12}});
    world_.StepSeconds(3.2);
    // Faster than the moves play: each press starts its routine beside the running ones, and each ends on a whole
    // panel.
    Tap(menu_->Play_button);
    world_.StepSeconds(0.3);
    Tap(menu_->credit_button);
    world_.StepSeconds(2.6);
    Tap(menu_->MissionSelectBack_button);
    // Long enough for the routines of all three presses to run out.
    world_.StepSeconds(20.0);
    int usable = 0;
    for (Button* button : Object::FindObjectsOfType<Button>()) {
        auto* tween = button->GetComponent<TweenPosition>();
        // Usable means fully moved in and accepting presses. Buttons without a position tween are
        // left out, since nothing here tells whether they are on screen.
        if (tween && tween->factor() == 1.0f && button->IsInteractable()) ++usable;
    }
    EXPECT_GE(usable, 5);
    // And the backs on show lead to a whole main menu: the credits' first, since they lie over the play menu.
    ASSERT_TRUE(ShownAt(menu_->creditPopUp));
    Tap(Child(menu_->creditPopUp, "Back"));
    world_.StepSeconds(4.0);
    ASSERT_TRUE(ShownAt(menu_->MissionSelectBack_button));
    Tap(menu_->MissionSelectBack_button);
    world_.StepSeconds(6.0);
    for (const auto* element : {&menu_->Play_button, &menu_->rateus_button, &menu_->highScore_button,
                                &menu_->credit_button, &menu_->quit_button}) {
        EXPECT_TRUE(ShownAt(*element)) << (*element)->name();
    }
}

// A menu with no references at all must get through its start, its button handlers and their
// delayed parts without failing.
TEST(MenuReferences, AMissingReferenceIsOneLineNamingItAndTheRestWorks) {
    TestWorld world;
    GameObject* object = GameObject::Create("Menu");
    auto* menu = object->AddComponent<Menu>();
    world.Step();
    EXPECT_EQ(world.log().Count("Menu on 'Menu': MenuPanel is not set"), 1);
    EXPECT_EQ(world.log().Count("Menu on 'Menu': LoadingScreen is not set"), 1);
    menu->PlayButton();
    menu->CreditPopUp();
    menu->TrainingOne();
    menu->PlaneSelect_Back();
    menu->Sound(1);
    menu->t2_PlaneOne();
    // Eight seconds takes the started routines past their waits, including the one of about 6
    // seconds before a load, so their later steps also meet the empty references.
    world.StepSeconds(8.0);
    EXPECT_EQ(world.prefs().GetInt("Sound"), 1);
    EXPECT_EQ(world.prefs().GetString("Control"), "Touch");
    // The handlers still do the work that needs no reference: the course number, the sound key and
    // the control are all kept.
    EXPECT_EQ(menu->trainingPanel(), 1);
}

}  // namespace
