// AI pilots flown by their own flight models on real Bullet bodies for a minute of game time.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/BattleCenter.h"
#include "game/flight/AIController.h"
#include "game/flight/FlightSystem.h"
#include "tests/game/flight/Aircraft.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::AIController;
using game::AIState;
using testing_support::TestWorld;

// Writes down every state its pilot is in, and how far from the centre it strays.
class StateLog final : public engine::Behaviour {
public:
    void LateUpdate() override {
        states.insert(pilot->AIstate);
        const Vector3 p = transform()->position();
        finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
        farthest = std::max(farthest, Vector3::Distance(p, centre));
    }
    AIController* pilot = nullptr;
    Vector3 centre;
    std::set<AIState> states;
    bool finite = true;
    float farthest = 0;
};

using flight_tests::Aircraft;

TEST(AIDogfight, PilotsChaseBreakOffAndStayInTheirBattleArea) {
    TestWorld world;
    const Vector3 centre(0, 400, 0);
    GameObject::Create("Battle")->transform()->SetPosition(centre);
    GameObject::Find("Battle")->AddComponent<game::BattleCenter>();
    // The player circles the centre on autopilot, as something to hunt.
    GameObject* player = Aircraft("Player", "Player", centre + Vector3(0, 0, -300));
    auto* playerFlight = player->GetComponent<game::FlightSystem>();
    playerFlight->AutoPilot = true;
    playerFlight->FollowTarget = true;

    std::vector<StateLog*> logs;
    for (int i = 0; i < 3; ++i) {
        GameObject* bandit = Aircraft("Bandit", "Enemy", centre + Vector3(400.0f * static_cast<float>(i - 1), 50, 500));
        auto* pilot = bandit->AddComponent<AIController>();
        pilot->TargetTag = {"Player"};
        auto* log = bandit->AddComponent<StateLog>();
        log->pilot = pilot;
        log->centre = centre;
        logs.push_back(log);
    }
    const int frames = 60 * 60;
    for (int i = 0; i < frames; ++i) {
        const float angle = static_cast<float>(i) * 0.004f;
        playerFlight->PositionTarget = centre + Vector3(std::sin(angle), 0, -std::cos(angle)) * 400.0f;
        world.Step(1);
    }
    for (const StateLog* log : logs) {
        EXPECT_TRUE(log->finite);
        EXPECT_TRUE(log->states.count(AIState::Attacking)) << "never took the player";
        EXPECT_TRUE(log->states.count(AIState::TurnPosition)) << "never broke off";
        // Past the area's edge only by what turning back takes at about 100 m/s.
        EXPECT_LT(log->farthest, 1000.0f + 300.0f);
        EXPECT_GT(log->pilot->GetComponent<engine::Rigidbody>()->velocity().magnitude(), 90.0f);
    }
}

}  // namespace
