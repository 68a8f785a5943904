/*
 * Writes levels as JSON into a temporary content folder, loads them by name and checks the
 * components that come out. The first test loads a whole flight level, steps once so that waking
 * and starting are done, and then follows the links the components have made to one another before
 * it cycles the camera rig. The second loads levels with a bad enum name and reads the loader's
 * error text. The files have to be on disk before the world is created on the folder and asked for
 * the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "game/combat/GameUI.h"
#include "game/combat/PlayerManager.h"
#include "game/flight/FlightView.h"
#include "game/flight/Indicator.h"
#include "game/flight/ModernIndicator.h"
#include "game/flight/RadarSystem.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;

// FlightView has no Target here and PlayerManager no Indicate, so finding them set later proves
// that the components look them up themselves. The marker asks for Cockpit mode while the seat's
// camera is off, so the mode seen after a step must come from the camera and not from the file.
constexpr const char* kFlight = R"({
  "objects": [
    {"name": "Tower", "components": [{"type": "Camera", "enabled": false}]},
    {"name": "Rig", "tag": "MainCamera", "components": [
      {"type": "Camera"},
      {"type": "FlightView", "Cameras": ["@Tower"], "FollowSpeedMult": 2, "TurnSpeedMult": 3,
       "Offset": [12, 0.25, 8]}
    ]},
    {"name": "Player", "transform": {"position": [0, 120, 0]}, "components": [
      {"type": "ModernIndicator", "Mode": "Cockpit", "CrosshairOffset": [1, 2], "PrimaryCameraIndex": 0,
       "DistanceSee": 500, "Alpha": 0.4, "TargetTag": ["Enemy"], "HlineTexture": null},
      {"type": "PlayerManager"},
      {"type": "RadarSystem", "Size": 180, "Distance": 900, "Scale": 5, "PositionAlignment": "MiddleBot",
       "MapRotation": true, "EnemyTag": ["Enemy", "Bunker"], "ColorMult": [1, 0.5, 0.5, 1]}
    ], "children": [
      {"name": "Seat", "components": [{"type": "Camera", "enabled": false}]},
      {"name": "Spare", "active": false, "components": [{"type": "Camera"}]}
    ]},
    {"name": "Hud", "components": [{"type": "GameUI", "Mode": 2, "skin": {"label": {"fontSize": 20}}}]}
  ]
})";

std::vector<std::string> CycleNames(const game::FlightView& rig) {
    std::vector<std::string> names;
    // An empty reference is listed as a word of its own, so a gap in the cycle shows up in the
    // comparison instead of being followed as a null pointer.
    for (const auto& entry : rig.Cameras) names.push_back(entry ? entry->name() : "(none)");
    return names;
}

TEST(ViewSceneFileTest, ALevelWiresItsCameraRigMarkerOverlaysAndHud) {
    testing_support::TempDir content;
    content.Write("build.json", R"({"scenes": ["Flight"]})");
    content.Write("scenes/Flight.json", kFlight);
    // Declared after the folder and so destroyed before it: the content stays on disk for as long
    // as the world exists.
    testing_support::TestWorld world({.content = content.path()});
    ASSERT_TRUE(world.LoadScene("Flight")) << world.scenes().lastError();
    world.Step();

    auto* rig = GameObject::Find("Rig")->GetComponent<game::FlightView>();
    GameObject* player = GameObject::Find("Player");
    EXPECT_EQ(rig->Target.get(), player);
    EXPECT_EQ(rig->FollowSpeedMult, 2);
    EXPECT_EQ(rig->TurnSpeedMult, 3);
    EXPECT_EQ(rig->Offset, engine::Vector3(12, 0.25f, 8));
    // The scene's camera, the rig itself when it woke, the cockpit handed over when the marker started.
    EXPECT_EQ(CycleNames(*rig), (std::vector<std::string>{"Tower", "Rig", "Seat"}));

    auto* display = player->GetComponent<game::ModernIndicator>();
    // A lookup by the base type must find the derived display, since that is the one marker on the
    // player.
    EXPECT_EQ(player->GetComponent<game::Indicator>(), display);
    EXPECT_EQ(player->GetComponent<game::PlayerManager>()->Indicate.get(), display);
    EXPECT_EQ(display->CrosshairOffset, engine::Vector2(1, 2));
    EXPECT_EQ(display->DistanceSee, 500);
    EXPECT_EQ(display->Alpha, 0.4f);
    EXPECT_EQ(display->TargetTag, std::vector<std::string>{"Enemy"});
    EXPECT_EQ(display->Mode, game::NavMode::Third);  // the seat's camera is off
    // The player has two cameras below it, but Spare is inactive and is left out.
    ASSERT_EQ(display->CockpitCamera.size(), 1u);
    EXPECT_EQ(display->CockpitCamera[0]->gameObject()->name(), "Seat");

    auto* radar = player->GetComponent<game::RadarSystem>();
    EXPECT_EQ(radar->PositionAlignment, game::Alignment::MiddleBot);
    EXPECT_TRUE(radar->MapRotation);
    EXPECT_EQ(radar->Scale, 5);
    EXPECT_EQ(radar->EnemyTag, (std::vector<std::string>{"Enemy", "Bunker"}));
    EXPECT_EQ(radar->ColorMult, engine::Color(1, 0.5f, 0.5f, 1));
    // Size is 180 on a 1280 by 720 screen: x = 640 - 180 / 2 = 550 centres the radar, and y = 720
    // - 180 = 540 rests it on the bottom edge.
    EXPECT_EQ(radar->inposition, engine::Vector2(640 - 90, 720 - 180));

    auto* hud = GameObject::Find("Hud")->GetComponent<game::GameUI>();
    EXPECT_EQ(hud->Mode, 2);
    EXPECT_EQ(hud->skin.label.fontSize, 20);

    rig->SwitchCameras();  // the rig's own view
    // The cycle is Tower, Rig, Seat, so the first switch must leave the seat's camera off and the
    // second must turn it on.
    EXPECT_EQ(display->CockpitCamera[0]->enabled(), false);
    rig->SwitchCameras();  // the seat
    EXPECT_EQ(display->CockpitCamera[0]->enabled(), true);
    // Switching changes the cameras at once, but the marker works out its mode during a step.
    world.Step();
    EXPECT_EQ(display->Mode, game::NavMode::Cockpit);
}

TEST(ViewSceneFileTest, AnUnknownAlignmentOrViewModeNamesTheChoices) {
    struct Case {
        const char* component;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"type": "RadarSystem", "PositionAlignment": "Centre"})",
         "one of None, LeftTop, RightTop, LeftBot, RightBot, MiddleTop, MiddleBot"},
        {R"({"type": "Indicator", "Mode": "Outside"})", "one of Third, Cockpit, None"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Folder and world are made anew for each case, so neither a scene file nor an error text
        // carries over from the one before.
        testing_support::TempDir content;
        content.Write("build.json", R"({"scenes": ["Broken"]})");
        // The component's text is set into a level of one object, which leaves the bad name as the
        // one thing the loader can object to.
        content.Write("scenes/Broken.json",
                      std::string(R"({"objects": [{"name": "Player", "components": [)") + c.component + "]}]}");
        testing_support::TestWorld world({.content = content.path()});
        EXPECT_FALSE(world.LoadScene("Broken"));
        EXPECT_NE(world.scenes().lastError().find(c.expected), std::string::npos) << world.scenes().lastError();
    }
}

}  // namespace
