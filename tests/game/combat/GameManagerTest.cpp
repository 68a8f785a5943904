// The game manager: kills and the lifetime total, pause, game over, respawn, and the ways out.
#include "engine/assets/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/services/ads/SimulatedPrimaryNetwork.h"
#include "engine/services/device/DeviceServices.h"
#include "game/ads/GoogleAdManager.h"
#include "game/flight/MouseLock.h"
#include "game/mission/PrefKeys.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/support/TempDir.h"

namespace combat_test {
namespace {

namespace Keys = game::PrefKeys;
using game::MouseLock;

// The ad manager is created before the flight, and one Step runs both start-ups, so each test
// begins with a manager that is ready for use.
class GameManagerTest : public CombatTest {
protected:
    Flight flight;
    game::GoogleAdManager* ads = nullptr;

    void SetUp() override {
        CombatTest::SetUp();
        ads = GameObject::Create("Ads")->AddComponent<game::GoogleAdManager>();
        flight = Flight::Make();
        world.Step();
    }
    // One frame sees the key down and the next sees it released, so a second call counts as a new
    // press.
    void PressEscape() {
        ScriptedInput::PressKey(KeyCode::Escape);
        world.Step();
        ScriptedInput::ReleaseKey(KeyCode::Escape);
        world.Step();
    }
    int Vibrations() { return world.device().vibrations(); }
    std::vector<std::string> Events(const char* service) { return world.analytics().Names(service); }
};

// Each kill adds 1 to the two counters and 2 to the stored total, so 10 becomes 10 + 3 * 2 = 16.
// The score passed in does not affect these numbers.
TEST_F(GameManagerTest, ThreeKillsCountThreeAndAddSixToTheStoredTotal) {
    PlayerPrefs::SetInt(Keys::kill, 10);
    for (int i = 0; i < 3; ++i) flight.manager->AddScore(250);
    EXPECT_EQ(flight.manager->Killed, 3);
    EXPECT_EQ(mission->KillCount, 3);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::kill), 16);
    EXPECT_EQ(Vibrations(), 3);
    // Flashed: back at its start and playing forward.
    EXPECT_TRUE(flight.skull->enabled());
    EXPECT_TRUE(flight.skull->playingForward());
    // No frame has run since the last kill, so the flash must still stand at its very start.
    EXPECT_EQ(flight.skull->factor(), 0.0f);

    // A second store opened on the same file sees what was written to disk, so this fails if the
    // total is merely held in memory.
    PreferenceStore stored(world.prefsFile());  // what a later run reads
    EXPECT_EQ(stored.GetInt(Keys::kill), 16);
}

TEST_F(GameManagerTest, VibrationFollowsTheStoredSetting) {
    struct Case {
        int setting;
        int vibrations;
    };
    // The setting is inverted: 0 lets the device vibrate. The kill and the game over then give one
    // vibration each, which makes 2.
    for (const Case& c : {Case{0, 2}, Case{1, 0}}) {
        PlayerPrefs::SetInt(Keys::Vibrate, c.setting);
        const int before = Vibrations();
        flight.manager->AddScore(1);
        flight.manager->GameOver();
        EXPECT_EQ(Vibrations() - before, c.vibrations) << c.setting;
    }
}

TEST_F(GameManagerTest, EscapePausesTwiceOverAndOnlyResumeUnpauses) {
    // The mouse is locked first, so finding it unlocked after the pause shows that pausing
    // released it.
    MouseLock::MouseLocked(true);
    PressEscape();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(flight.pausePop->activeSelf());
    EXPECT_FALSE(flight.inGameUI->activeSelf());
    EXPECT_FALSE(flight.play->Active);
    EXPECT_FALSE(MouseLock::MouseLocked());

    // Escape does not toggle: a second press leaves the game paused, and it takes Resume to bring
    // back the time scale, the game's panel and the controls.
    PressEscape();  // still paused, nothing changes
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(flight.pausePop->activeSelf());

    flight.manager->Resume();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(flight.pausePop->activeSelf());
    EXPECT_TRUE(flight.inGameUI->activeSelf());
    EXPECT_TRUE(flight.play->Active);
}

// An already visible panel is what holds back the events on the second call. The ad request does
// not depend on it and is made both times.
TEST_F(GameManagerTest, GameOverSendsItsEventsOnceWhileThePanelShowsAndAsksForAnAdEachTime) {
    struct Case {
        int level;
        const char* custom;
        const char* logged;
    };
    // The two services get differently spelled names for a numbered level, with and without the
    // hyphen, but the same name for level 0, which stands for free roam.
    const Case cases[] = {
        {3, "Player dead in Level-3", "Player dead in Level3"},
        {0, "Player dead in Level-FreeRoam", "Player dead in Level-FreeRoam"},
    };
    for (const Case& c : cases) {
        world.analytics().Clear();
        mission->Level = c.level;
        // Both panels are put back by hand. With the panel left on from the case before, this case
        // would send no events.
        flight.gameOverPop->SetActive(false);
        flight.inGameUI->SetActive(true);
        MouseLock::MouseLocked(true);
        // The number of ads is taken before the calls, so ads made at start-up or in the earlier
        // case do not count.
        const int adsBefore = world.runtime().primaryAds().adsMade();

        flight.manager->GameOver();
        flight.manager->GameOver();
        EXPECT_EQ(Events("custom"), (std::vector<std::string>{c.custom}));
        EXPECT_EQ(Events("logged"), (std::vector<std::string>{c.logged}));
        EXPECT_EQ(world.runtime().primaryAds().adsMade() - adsBefore, 2) << "an interstitial requested at each";
        EXPECT_TRUE(flight.gameOverPop->activeSelf());
        EXPECT_FALSE(flight.inGameUI->activeSelf());
        EXPECT_FALSE(flight.play->Active);
        EXPECT_FALSE(MouseLock::MouseLocked());
        EXPECT_EQ(Time::timeScale(), 1.0f) << "the world goes on behind the panel";
    }
}

TEST_F(GameManagerTest, SpawnBringsTheFlightBackFromGameOver) {
    flight.manager->GameOver();
    // Game over leaves the time scale at 1, so it is changed here to show that Spawn itself sets
    // it back.
    Time::SetTimeScale(0.5f);
    flight.manager->Spawn();
    EXPECT_FALSE(flight.gameOverPop->activeSelf());
    EXPECT_TRUE(flight.inGameUI->activeSelf());
    EXPECT_TRUE(flight.play->Active);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GameManagerTest, WithoutAPlayerEveryOperationStillWorks) {
    // The first flight's player has to be gone before the new manager starts, or that manager
    // would find it and the test would not run without a player.
    flight.DestroyAll();
    world.Step();
    Flight bare = Flight::Make(false);
    world.Step();
    bare.manager->PauseButton();
    bare.manager->Resume();
    bare.manager->GameOver();
    bare.manager->Spawn();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(bare.inGameUI->activeSelf());
}

TEST_F(GameManagerTest, TheTiltHintShowsOnlyForGyroSteeringAndTheGyroIsAlwaysOn) {
    // The stored word must match exactly, case included: "gyro" and an empty setting leave the
    // drag hint as it was.
    for (const char* control : {"Gyro", "Touch", "", "gyro"}) {
        PlayerPrefs::SetString(Keys::Control, control);
        // The gyro is switched off before each manager starts, so finding it on afterwards is the
        // work of that start-up.
        Input::SetGyroEnabled(false);
        Flight other = Flight::Make(false);
        // The manager reads the control setting in its start-up, so the preference has to be
        // stored before this Step.
        world.Step();
        const bool gyro = std::string(control) == "Gyro";
        EXPECT_EQ(other.instruction->Content, gyro ? "ROTATE DEVICE tO MOVE" : "DRAG TO MOVE") << control;
        EXPECT_TRUE(Input::gyroEnabled()) << control;
        other.DestroyAll();
        world.Step();
    }
}

TEST_F(GameManagerTest, MissionMenuChangesNothing) {
    // The time scale and both panel settings are given values that the other ways out would
    // change, so any such step taken here would show.
    Time::SetTimeScale(0);
    PlayerPrefs::SetInt(Keys::MissionPanel, 1);
    PlayerPrefs::SetInt(Keys::TrainingPanel, 1);
    flight.manager->MissionMenu();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(world.scenes().HasPendingLoad());
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::MissionPanel), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::TrainingPanel), 1);
}

// The ways out load scenes: a build list of a menu and one level.
class LeavingTheLevelTest : public ::testing::Test {
protected:
    // The content folder is declared before the world, so it is destroyed after it and the files
    // outlast their reader.
    testing_support::TempDir content;
    // The world is optional because it cannot be built until SetUp has written the build list and
    // the scenes it reads.
    std::optional<testing_support::TestWorld> world;
    MissionInfo* mission = nullptr;

    void SetUp() override {
        content.Write("build.json", R"({"scenes": ["Menu", "Level"]})");
        content.Write("scenes/Menu.json", R"({"objects": [{"name": "Title"}]})");
        content.Write("scenes/Level.json",
                      R"({"objects": [{"name": "Manager", "components": [{"type": "GameManager"}]}]})");
        world.emplace(testing_support::TestWorld::Options{.content = content.path()});
        ASSERT_TRUE(world->LoadScene("Level")) << world->scenes().lastError();
        // The level file holds just the manager, so the mission hub is added in code and made the
        // instance by hand, with its own rules switched off.
        GameObject* hub = GameObject::Create("Mission");
        mission = hub->AddComponent<MissionInfo>();
        mission->SetEnabled(false);
        MissionInfo::instance = mission;
        world->Step();
    }
    void TearDown() override { Time::SetTimeScale(1); }
    // The manager is looked up on each call, because loading a scene replaces it and a kept
    // pointer would dangle.
    static GameManager* Manager() { return GameObject::Find("Manager")->GetComponent<GameManager>(); }
    static std::string Scene() { return SceneManager::GetActiveScene().name; }
};

TEST_F(LeavingTheLevelTest, MenuReopensTheBattleListExceptFromFreeRoam) {
    using M = MissionInfo::Mission;
    struct Case {
        M kind;
        int missionPanel;
    };
    for (const Case& c : {Case{M::FreeRoam, 0}, Case{M::Invasion, 1}, Case{M::MissionNine, 1}}) {
        // The case before ended in the menu, so the level is loaded again and given a fresh hub,
        // since the old one went with its scene.
        ASSERT_TRUE(world->LoadScene("Level"));
        mission = GameObject::Create("Mission")->AddComponent<MissionInfo>();
        mission->SetEnabled(false);
        MissionInfo::instance = mission;
        mission->mission = c.kind;
        world->Step();
        // 7 is neither of the expected values, so a 0 or a 1 afterwards must have been written by
        // Menu.
        PlayerPrefs::SetInt(game::PrefKeys::MissionPanel, 7);
        Time::SetTimeScale(0);
        Manager()->Menu();
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_EQ(PlayerPrefs::GetInt(game::PrefKeys::MissionPanel), c.missionPanel) << static_cast<int>(c.kind);
        // The load is carried out by the next Step. The time scale and the preference are
        // therefore checked before it, and the scene after it.
        world->Step();
        EXPECT_EQ(Scene(), "Menu");
    }
}

TEST_F(LeavingTheLevelTest, TrainingMenuReopensTheTrainingList) {
    // The battle list is marked as open first, to show that leaving for the training list clears
    // that mark and does not leave both set.
    PlayerPrefs::SetInt(game::PrefKeys::MissionPanel, 1);
    Time::SetTimeScale(0);
    Manager()->TrainingMenu();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt(game::PrefKeys::TrainingPanel), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(game::PrefKeys::MissionPanel), 0);
    EXPECT_TRUE(world->log().Contains("Training Panel 1"));
    world->Step();
    EXPECT_EQ(Scene(), "Menu");
}

TEST_F(LeavingTheLevelTest, RestartReloadsTheLevelWithItsEventRunningAtTimeScaleOne) {
    struct Case {
        int level;
        const char* event;
    };
    for (const Case& c : {Case{4, "Level-4"}, Case{0, "Level-FreeRoam"}}) {
        mission->Level = c.level;
        world->analytics().Clear();
        // Unlocked beforehand, so the lock found after Restart is its own doing.
        MouseLock::MouseLocked(false);
        Time::SetTimeScale(0);  // Escape on the game-over panel paused the game
        // Old and new manager share a name, so this reference to the old object is what shows that
        // the level was really replaced.
        const Ref<GameObject> before(GameObject::Find("Manager"));
        Manager()->Restart();
        EXPECT_EQ(world->analytics().Names("custom"), (std::vector<std::string>{c.event}));
        EXPECT_TRUE(MouseLock::MouseLocked());
        world->Step();
        EXPECT_EQ(Scene(), "Level");
        EXPECT_FALSE(before) << "a fresh copy of the level";
        ASSERT_NE(GameObject::Find("Manager"), nullptr);
        EXPECT_EQ(Time::timeScale(), 1.0f);
        // A level clock that moves on over one frame proves the reloaded scene is not still frozen
        // by the time scale of 0 set above.
        const float clock = Time::timeSinceLevelLoad();
        world->Step();
        EXPECT_GT(Time::timeSinceLevelLoad(), clock) << "the reloaded level runs";
        // The reload destroyed the hub along with the old level, so a new one is needed before the
        // next case writes its level number.
        mission = GameObject::Create("Mission")->AddComponent<MissionInfo>();
        mission->SetEnabled(false);
        MissionInfo::instance = mission;
        world->Step();
    }
}

}  // namespace
}  // namespace combat_test
