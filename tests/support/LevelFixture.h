#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/Core.h"
#include "tests/support/TestWorld.h"

namespace game {
class MissionInfo;
}  // namespace game

namespace testing_support {

// A real level of content/ loaded and run for two frames, with the player's jet (found by its
// PlayerManager marker) and the level's mission hub.
class LevelFixture : public testing::Test {
protected:
    explicit LevelFixture(std::string scene) : scene_(std::move(scene)) {}
    void SetUp() override;

    static engine::GameObject* ThePlayer();  // in the running scene; nullptr without a marked jet

    TestWorld world;
    engine::GameObject* player = nullptr;
    game::MissionInfo* mission = nullptr;

private:
    std::string scene_;
};

}  // namespace testing_support
