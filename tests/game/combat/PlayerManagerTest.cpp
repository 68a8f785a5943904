/*
 * Builds small aircraft in code and checks what a PlayerManager finds beside it on its object and
 * how cockpit cameras reach the FlightView of the scene. Each test has its own TestWorld, adds the
 * PlayerManager after the components it is to find, steps a few frames, then reads the rig's
 * camera names or the log. That order matters, because the parts look each other up when they are
 * added or in the first frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "game/combat/PlayerManager.h"
#include "game/flight/FlightView.h"
#include "game/flight/Indicator.h"
#include "game/flight/PlayerController.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Camera;
using engine::GameObject;
using game::FlightView;
using game::Indicator;
using game::PlayerManager;

// An empty entry becomes "(none)", so it shows up as a readable mismatch rather than a null
// dereference.
std::vector<std::string> CycleNames(const FlightView& rig) {
    std::vector<std::string> names;
    for (const auto& entry : rig.Cameras) names.push_back(entry ? entry->name() : "(none)");
    return names;
}

Camera* MakeCamera(const std::string& name, GameObject* parent = nullptr) {
    return GameObject::Create(name, parent ? parent->transform() : nullptr)->AddComponent<Camera>();
}

TEST(PlayerManagerTest, FindsItsIndicatorAndControlsWhenItWakes) {
    testing_support::TestWorld world;
    GameObject* aircraft = GameObject::Create("Player");
    auto* controls = aircraft->AddComponent<game::PlayerController>();
    controls->SetEnabled(false);  // the controls' own rules are not what is tested here
    auto* indicator = aircraft->AddComponent<Indicator>();
    // Added last, since both fields are read straight afterwards with no frame stepped: the lookup
    // has to be finished by the time AddComponent returns.
    auto* marker = aircraft->AddComponent<PlayerManager>();
    EXPECT_EQ(marker->Indicate.get(), indicator);
    EXPECT_EQ(marker->PlayerControl.get(), controls);
}

struct CockpitCase {
    const char* name;
    bool rig;
    std::vector<const char*> cockpit;  // nullptr: an empty entry
    std::vector<std::string> cycle;    // the rig's cameras afterwards
};

TEST(PlayerManagerTest, HandsTheNonEmptyCockpitCamerasToTheRigInOrder) {
    const CockpitCase cases[] = {
        {"empty list", true, {}, {"Rig", "Tower"}},
        {"empty list, no rig", false, {}, {}},
        {"two cameras", true, {"Seat", "Tail"}, {"Rig", "Tower", "Seat", "Tail"}},
        {"empty entries skipped", true, {nullptr, "Tail", nullptr, "Seat"}, {"Rig", "Tower", "Tail", "Seat"}},
    };
    for (const CockpitCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world;
        FlightView* rig = nullptr;
        if (c.rig) {
            rig = GameObject::Create("Rig")->AddComponent<FlightView>();
            // Only Tower is added by hand, yet the expected lists begin with Rig: the FlightView
            // enters its own object first.
            rig->AddCamera(MakeCamera("Tower")->gameObject());
        }
        GameObject* aircraft = GameObject::Create("Player");
        // Added before the cameras exist, so its search on waking finds none and the list holds
        // exactly the entries pushed below, nulls included.
        auto* indicator = aircraft->AddComponent<Indicator>();
        for (const char* name : c.cockpit) {
            indicator->CockpitCamera.emplace_back(name ? MakeCamera(name, aircraft) : nullptr);
        }
        aircraft->AddComponent<PlayerManager>();
        // More than one frame, so a hand-over repeated each frame would show as duplicate names.
        world.Step(3);
        if (rig) {
            EXPECT_EQ(CycleNames(*rig), c.cycle);
        }
        // Holds for the case without a rig too: with no camera to hand over, a missing FlightView
        // is not worth a message.
        EXPECT_FALSE(world.log().Contains("PlayerManager"));
    }
}

TEST(PlayerManagerTest, EachSpawnedAircraftRegistersItsOwnOnce) {
    testing_support::TestWorld world;
    auto* rig = GameObject::Create("Rig")->AddComponent<FlightView>();
    for (int spawn = 0; spawn < 2; ++spawn) {
        GameObject* aircraft = GameObject::Create("Player");
        MakeCamera("Seat " + std::to_string(spawn), aircraft);
        aircraft->AddComponent<Indicator>();  // finds the cockpit camera below it when it wakes
        aircraft->AddComponent<PlayerManager>();
        // The first aircraft stays alive while the second spawns, so a second registration of Seat
        // 0 would appear in the list.
        world.Step(2);
    }
    EXPECT_EQ(CycleNames(*rig), (std::vector<std::string>{"Rig", "Seat 0", "Seat 1"}));
}

TEST(PlayerManagerTest, CockpitCamerasWithoutARigAreLogged) {
    testing_support::TestWorld world;
    GameObject* aircraft = GameObject::Create("Jet");
    MakeCamera("Seat", aircraft);
    aircraft->AddComponent<Indicator>();
    aircraft->AddComponent<PlayerManager>();
    GameObject::Create("Glider")->AddComponent<PlayerManager>();
    world.Step(2);
    // A count of exactly one after two frames shows that the message is not repeated.
    EXPECT_EQ(world.log().Count("PlayerManager on 'Jet': no FlightView in the scene"), 1);
    EXPECT_EQ(world.log().Count("PlayerManager on 'Glider': no Indicator"), 1);
}

}  // namespace
