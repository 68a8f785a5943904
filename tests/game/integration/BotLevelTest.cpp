// The bot playing the real levels, as `contrail --bot` does: the missions to their end and every
// level for a minute with a clean log. A level not yet in the build list skips with a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/bot/BotRun.h"
#include "game/combat/DamageManager.h"
#include "game/combat/DamagePackage.h"
#include "game/combat/GameManager.h"
#include "game/flight/PlayerController.h"
#include "tests/support/LevelCheck.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::BotRun;
using testing_support::TestWorld;

namespace {

constexpr std::uint32_t kSeed = 11;

bool InBuildList(TestWorld& world, const std::string& scene) {
    return world.scenes().buildList().IndexOf(scene).has_value();
}

// Loads the level, puts the bot on its jet and plays until the level hands back to the menu at
// build position 0 or the seconds run out. Returns whether it got back to the menu.
bool PlayToTheEnd(TestWorld& world, const std::string& scene, double seconds) {
    BotRun::Reset();
    if (!world.LoadScene(scene)) return false;
    BotRun::Attach(kSeed);
    const auto frames = static_cast<int>(seconds / world.frameDelta());
    for (int i = 0; i < frames; ++i) {
        world.Step();
        if (SceneManager::GetActiveScene().buildIndex == 0) return true;
    }
    return false;
}


struct Mission {
    const char* scene;
    int ladderBefore;
    bool bunkers;  // Invasion: five bunkers rather than kills
};

class BotMission : public ::testing::TestWithParam<Mission> {};

TEST_P(BotMission, TheBotWinsItAndTheLadderMovesOn) {
    const Mission m = GetParam();
    TestWorld world;
    if (!InBuildList(world, m.scene)) GTEST_SKIP() << m.scene << " is not in content/build.json yet";
    PlayerPrefs::SetInt("Mission", m.ladderBefore);
    const bool backAtMenu = PlayToTheEnd(world, m.scene, 15 * 60.0);
    ASSERT_TRUE(BotRun::attached()) << "no player's jet in " << m.scene;
    EXPECT_TRUE(backAtMenu) << "kills " << BotRun::kills() << ", bunkers " << BotRun::bunkers();
    EXPECT_EQ(BotRun::notification(), "Mission Complete Return to base");
    EXPECT_EQ(PlayerPrefs::GetInt("Mission"), m.ladderBefore + 1);
    if (m.bunkers) {
        EXPECT_EQ(BotRun::bunkers(), 5);
    }
    for (const std::string& line : testing_support::DiagnosticLines(world.log())) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Levels, BotMission,
                         ::testing::Values(Mission{"ModernCity", 5, false}, Mission{"Invasion", 4, true}),
                         [](const auto& info) { return std::string(info.param.scene); });

struct GameOver {
    const char* run;
    bool windowed;
    std::vector<BotRun::Ending> flights;  // after five seconds of the game-over panel
};

void PrintTo(const GameOver& g, std::ostream* os) { *os << g.run; }

class BotGameOverPanel : public ::testing::TestWithParam<GameOver> {};

// Watched in a window, the bot takes the game-over panel as a player would: a moment after it shows,
// Restart, and the level is flown again. Headless, the panel stays until the run's seconds are up.
TEST_P(BotGameOverPanel, InAWindowTheBotPressesRestartAndFliesAgain) {
    const GameOver g = GetParam();
    TestWorld world;
    BotRun::Reset();
    ASSERT_TRUE(world.LoadScene("ModernCity"));
    BotRun::Attach(kSeed, g.windowed);
    world.StepSeconds(2.0);
    auto* jet = Object::FindObjectOfType<game::PlayerController>();
    const std::vector<GameObject*> enemies = GameObject::FindGameObjectsWithTag("Enemy");
    ASSERT_NE(jet, nullptr);
    ASSERT_FALSE(enemies.empty());
    jet->GetComponent<game::DamageManager>()->ApplyDamage(game::DamagePackage{100000, enemies.front()});
    const int scene = Engine::Current().world().sceneId();
    for (int i = 0; i < static_cast<int>(5.0 / world.frameDelta()); ++i) {
        world.Step();
        if (Engine::Current().world().sceneId() != scene) BotRun::Attach(kSeed, g.windowed);  // as the engine does
    }
    EXPECT_EQ(SceneManager::GetActiveScene().name, "ModernCity");
    auto* manager = Object::FindObjectOfType<game::GameManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GameOverPop->activeSelf(), !g.windowed);
    EXPECT_EQ(BotRun::flights(), g.flights);
    for (const std::string& line : testing_support::DiagnosticLines(world.log())) ADD_FAILURE() << line;
}

INSTANTIATE_TEST_SUITE_P(Runs, BotGameOverPanel,
                         ::testing::Values(GameOver{"Window", true, {BotRun::Ending::ShotDown, BotRun::Ending::Flying}},
                                           GameOver{"Headless", false, {BotRun::Ending::ShotDown}}),
                         [](const auto& info) { return std::string(info.param.run); });

TEST(BotLevels, EveryLevelPlaysAMinuteWithNoErrorInTheLog) {
    std::vector<std::string> scenes;
    {
        TestWorld world;
        scenes = world.scenes().buildList().scenes();
    }
    int levels = 0;
    for (std::size_t i = 1; i < scenes.size(); ++i) {
        TestWorld world;
        ASSERT_TRUE(world.LoadScene(scenes[i])) << world.scenes().lastError();
        if (!Object::FindObjectOfType<game::PlayerController>()) continue;  // the menu, the debrief, demos
        ++levels;
        PlayToTheEnd(world, scenes[i], 60.0);
        EXPECT_TRUE(BotRun::attached()) << scenes[i];
        for (const std::string& line : testing_support::DiagnosticLines(world.log())) ADD_FAILURE() << scenes[i] << ": " << line;
    }
    if (levels == 0) GTEST_SKIP() << "no level with a player's jet in content/build.json yet";
}

}  // namespace
