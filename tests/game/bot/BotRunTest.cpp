// What a bot run tells at its end: how each flight ended, read as a player reads the game (the result
// on the notification line; the game-over panel after the jet went down, and how it went down).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/bot/BotRun.h"
#include "game/combat/DamageManager.h"
#include "game/combat/DamagePackage.h"
#include "game/combat/FlightOnHit.h"
#include "game/combat/GameManager.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/Battle.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using game::BotRun;
using testing_support::Battle;
using testing_support::TestWorld;

namespace {

struct Flight {
    const char* how;
    int missionKind;                     // MissionInfo::Mission
    std::function<void(Battle&)> ended;  // what ends the flight, a second after it begins
    double seconds;                      // the most it may take
    BotRun::Ending ending;
    bool gameOver;  // the game-over panel shows
};

void PrintTo(const Flight& f, std::ostream* os) { *os << f.how; }

class BotRunFlight : public ::testing::TestWithParam<Flight> {};

TEST_P(BotRunFlight, EndsAsTheGameShowsItAndTheSummarySaysSo) {
    const Flight& f = GetParam();
    TestWorld world;
    Battle battle({.missionKind = f.missionKind});
    battle.AddFuelPickups();
    BotRun::Reset();
    BotRun::Attach(7);
    world.StepSeconds(1.0);
    ASSERT_EQ(BotRun::flights(), std::vector<BotRun::Ending>{BotRun::Ending::Flying});
    f.ended(battle);
    const int frames = static_cast<int>(f.seconds / world.frameDelta());
    for (int i = 0; i < frames && BotRun::flights().back() == BotRun::Ending::Flying; ++i) world.Step();

    EXPECT_EQ(BotRun::flights(), std::vector<BotRun::Ending>{f.ending});
    const std::string summary = BotRun::Summary(1.0);
    // A scene built in code has no name.
    EXPECT_EQ(summary.substr(summary.rfind(", flights: ")), ", flights: (unnamed) " + std::string(f.how)) << summary;
    if (f.gameOver) {
        EXPECT_TRUE(battle.manager->GameOverPop->activeSelf());
    }
}

const Flight kFlights[] = {
    {"won", 3, [](Battle& b) { b.mission->KillCount = 10; }, 2.0, BotRun::Ending::Won, false},
    // MissionSeven's two minutes run out with no kill.
    {"time up", 12, [](Battle&) {}, 121.0, BotRun::Ending::TimeUp, false},
    {"shot down", 3,
     [](Battle& b) {
         b.playerDamage->ApplyDamage(game::DamagePackage{1000, b.SpawnDrone(Vector3(0, 400, 800))});
     },
     1.0, BotRun::Ending::ShotDown, true},
    {"crashed", 3, [](Battle& b) { b.player->GetComponent<game::FlightOnHit>()->Hit(); }, 1.0, BotRun::Ending::Crashed,
     true},
    // The engine stops and the jet falls to the ground.
    {"out of fuel", 3,
     [](Battle& b) {
         b.mission->planeFuel = 0.0f;
         b.mission->FuelTimer();
     },
     30.0, BotRun::Ending::OutOfFuel, true},
    // Far out, heading away: the countdown runs out before the bot is back.
    {"out of the area", 3, [](Battle& b) { b.player->transform()->SetPosition(Vector3(0, 400, 20000)); }, 30.0,
     BotRun::Ending::OutOfArea, true},
};

INSTANTIATE_TEST_SUITE_P(Endings, BotRunFlight, ::testing::ValuesIn(kFlights), [](const auto& info) {
    std::string name;
    for (const char* c = info.param.how; *c; ++c) name += *c == ' ' ? '_' : *c;
    return name;
});

// A mission whose goal is reached stays won, whatever befalls the jet in its last two seconds.
TEST(BotRun, AFlightEndsOnce) {
    TestWorld world;
    Battle battle({});
    BotRun::Reset();
    BotRun::Attach(7);
    world.Step(5);
    battle.mission->KillCount = 10;
    world.Step(2);
    battle.player->GetComponent<game::FlightOnHit>()->Hit();
    world.Step(2);
    EXPECT_TRUE(battle.manager->GameOverPop->activeSelf());
    EXPECT_EQ(BotRun::flights(), std::vector<BotRun::Ending>{BotRun::Ending::Won});
}

}  // namespace
