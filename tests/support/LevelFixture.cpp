/*
 * Loads the named scene, runs it, then looks up the player's jet and the mission hub.
 */
#include "tests/support/LevelFixture.h"

#include "game/combat/PlayerManager.h"
#include "game/mission/MissionInfo.h"

namespace testing_support {

void LevelFixture::SetUp() {
    // A failed ASSERT here makes gtest skip the test body, so tests can use player and mission
    // without null checks.
    ASSERT_TRUE(world.LoadScene(scene_)) << world.scenes().lastError();
    world.Step(2);
    player = ThePlayer();
    ASSERT_NE(player, nullptr) << "no player's jet in " << scene_;
    mission = game::MissionInfo::instance.get();
    ASSERT_NE(mission, nullptr) << "no mission hub in " << scene_;
}

engine::GameObject* LevelFixture::ThePlayer() {
    auto* marker = engine::Object::FindObjectOfType<game::PlayerManager>();
    return marker ? marker->gameObject() : nullptr;
}

}  // namespace testing_support
