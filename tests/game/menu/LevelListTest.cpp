/*
 * Loads the level menu, compares its list with the scenes of the build list, then touches the
 * first level's button and expects that scene to become active. The button is found by the scene's
 * name, so the menu must name its button objects after their levels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/core/Core.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/menu/LevelList.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The build list's menu stand-in: what it lists, and that a tap on a button opens that level.
TEST(LevelList, ListsTheLevelsOfTheBuildListAndATapOpensOne) {
    TestWorld world;
    ASSERT_TRUE(world.LoadScene("Levels")) << world.scenes().lastError();
    world.Step();
    auto* list = Object::FindObjectOfType<game::LevelList>();
    ASSERT_NE(list, nullptr);
    std::vector<std::string> expected;
    for (const std::string& scene : world.scenes().buildList().scenes()) {
        // Leaves out four scenes that the menu must not offer. The build list's order is kept, and
        // the comparison below checks it too.
        if (scene != "Levels" && scene != "Debrief" && scene != "DemoScene" && scene != "Sample") expected.push_back(scene);
    }
    EXPECT_EQ(list->levels(), expected);
    ASSERT_FALSE(expected.empty());

    GameObject* button = GameObject::Find(expected.front());
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->GetComponent<Button>(), nullptr);
    const Vector2 centre = button->GetComponent<RectTransform>()->screenPosition();
    ScriptedInput::SetTouches({{1, centre}});
    world.Step();
    // The empty list lifts the finger, which completes the tap.
    ScriptedInput::SetTouches({});
    world.Step(2);
    EXPECT_EQ(SceneManager::GetActiveScene().name, expected.front());
}

}  // namespace
