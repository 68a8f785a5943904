// The player's controls on a real aircraft in the engine's frame loop: stored steering choice,
// touch areas from the screen, steering, throttle, firing and the aim hint; and the desktop's keys,
// which reach the controls only as the engine's virtual fingers and tilt.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Core.h"
#include "engine/input/ScriptedInput.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/FlightView.h"
#include "game/flight/PlayerController.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/Target.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::Rect;
using engine::ScriptedInput;
using engine::Vector2;
using engine::Vector3;
using game::FlightSystem;
using game::MissionInfo;
using game::PlayerController;
using testing_support::TestWorld;

TestWorld::Options OddWidth() {
    TestWorld::Options options;
    options.width = 1281;  // the halves split at 640
    options.height = 720;
    return options;
}

class ControlsPlayerTest : public testing::Test {
protected:
    TestWorld world{OddWidth()};

    void TearDown() override { MissionInfo::instance = nullptr; }

    // The level's hub with only its fields: its own rules stay off, so they cannot interfere.
    static MissionInfo& Mission(MissionInfo::Mission kind, bool canShoot) {
        GameObject* hub = GameObject::Create("Mission");
        auto* info = hub->AddComponent<MissionInfo>();
        info->SetEnabled(false);
        info->mission = kind;
        info->canShoot = canShoot;
        MissionInfo::instance = info;
        return *info;
    }
    static GameObject* Player(bool controls = true) {
        GameObject* jet = GameObject::Create("Player");
        jet->SetTag("Player");
        jet->transform()->SetPosition(Vector3(0, 500, 0));
        jet->AddComponent<engine::BoxCollider>()->size = Vector3(10, 3, 12);
        jet->AddComponent<engine::Rigidbody>()->useGravity = false;
        jet->AddComponent<FlightSystem>();
        if (controls) jet->AddComponent<PlayerController>();
        return jet;
    }
    static void Release(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) ScriptedInput::ReleaseKey(k);
    }
};

TEST_F(ControlsPlayerTest, OnlyAStoredGyroMeansTiltSteering) {
    struct Case {
        std::optional<std::string> control;
        bool tilt;
    };
    const Case cases[] = {{std::nullopt, false}, {"Gyro", true},  {"Touch", false},
                          {"", false},           {"gyro", false}, {"Gyro ", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control ? "\"" + *c.control + "\"" : "never stored");
        if (c.control) engine::PlayerPrefs::SetString("Control", *c.control);
        GameObject* jet = Player();
        auto* controls = jet->GetComponent<PlayerController>();
        controls->Acceleration = !c.tilt;  // start decides, whatever the scene said
        world.Step(1);
        EXPECT_EQ(controls->Acceleration, c.tilt);
        auto& flight = *jet->GetComponent<FlightSystem>();
        EXPECT_EQ(flight.FixedX, !c.tilt);  // touch steering levels the nose too
        EXPECT_TRUE(flight.FixedZ);
        engine::Object::Destroy(jet);
        world.Step(1);
    }
}

TEST_F(ControlsPlayerTest, TouchAreasSplitTheScreenAtStart) {
    auto* rig = GameObject::Create("Camera rig")->AddComponent<game::FlightView>();
    rig->SetEnabled(false);  // its own work is not at issue here
    GameObject* jet = Player();
    jet->GetComponent<FlightSystem>()->DirectVelocity = false;
    world.Step(1);
    const auto& c = *jet->GetComponent<PlayerController>();
    EXPECT_EQ(c.controllerTouch.AreaTouch, Rect(0, 0, 640, 620));
    EXPECT_EQ(c.fireTouch.AreaTouch, Rect(640, 0, 640, 720));
    EXPECT_EQ(c.switchTouch.AreaTouch, Rect(0, 620, 640, 100));
    EXPECT_EQ(c.sliceTouch.AreaTouch, Rect(0, 0, 640, 50));
    EXPECT_EQ(c.flight.get(), jet->GetComponent<FlightSystem>());
    EXPECT_EQ(c.View.get(), rig);
    EXPECT_FALSE(c.directVelBack);
}

TEST_F(ControlsPlayerTest, TheThrottleStripKeepsItsLastValue) {
    struct Case {
        float x;
        float throttle;
        float moveSpeedAbove;  // after two seconds with the finger gone
        float moveSpeedBelow;
    };
    // SpeedUp pulls toward SpeedMax (60) each frame; each step relaxes toward Speed (50), from the
    // starting 10 by 2 % a step, which is all that happens at the strip's left end.
    const Case cases[] = {{640, 1, 58, 60}, {320, 0.5f, 56, 58.5f}, {0, 0, 44, 46}};
    for (const Case& c : cases) {
        SCOPED_TRACE("strip at " + std::to_string(c.x));
        GameObject* jet = Player();
        world.Step(1);
        auto& controls = *jet->GetComponent<PlayerController>();
        ScriptedInput::SetTouches({{1, {c.x, 25}}});
        world.Step(1);
        ScriptedInput::SetTouches({});
        world.Step(120);
        EXPECT_FLOAT_EQ(controls.sliceTouch.slideVal.x, c.throttle);
        const float moveSpeed = jet->GetComponent<FlightSystem>()->MoveSpeed;
        EXPECT_GT(moveSpeed, c.moveSpeedAbove);
        EXPECT_LT(moveSpeed, c.moveSpeedBelow);
        engine::Object::Destroy(jet);
        world.Step(1);
    }
}

// How a desktop player steers: arrows (or WASD, or the left stick) move a virtual finger on the
// left half, or tip the emulated phone with "Gyro" stored; both arrive here as the phone's input.
TEST_F(ControlsPlayerTest, DesktopKeysSteerThroughTheTouchAndTiltRules) {
    struct Case {
        const char* control;
        KeyCode key;
        Vector3 along;  // the nose has turned this way
    };
    const Case cases[] = {
        {"Touch", KeyCode::RightArrow, Vector3::right},
        {"Touch", KeyCode::LeftArrow, Vector3::left},
        {"Touch", KeyCode::UpArrow, Vector3::down},
        {"Touch", KeyCode::S, Vector3::up},
        {"Gyro", KeyCode::D, Vector3::right},
        {"Gyro", KeyCode::LeftArrow, Vector3::left},
        {"Gyro", KeyCode::W, Vector3::down},
        {"Gyro", KeyCode::DownArrow, Vector3::up},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " key " + std::to_string(static_cast<int>(c.key)));
        engine::PlayerPrefs::SetString("Control", c.control);
        GameObject* jet = Player();
        world.Step(1);
        ScriptedInput::PressKey(c.key);
        world.StepSeconds(1.5);
        EXPECT_GT(Vector3::Dot(jet->transform()->forward(), c.along), 0.1f) << jet->transform()->forward();
        ScriptedInput::ReleaseKey(c.key);
        world.Step(2);
        engine::Object::Destroy(jet);
        world.Step(1);
    }
}

// A desktop throttle: R and F (PageUp, PageDown, the right stick) tap along the strip.
TEST_F(ControlsPlayerTest, DesktopThrottleKeysSetTheStrip) {
    GameObject* jet = Player();
    world.Step(1);
    auto& controls = *jet->GetComponent<PlayerController>();
    ScriptedInput::PressKey(KeyCode::R);
    world.StepSeconds(0.75);
    Release({KeyCode::R});
    world.Step(30);
    EXPECT_NEAR(controls.sliceTouch.slideVal.x, 0.5f, 0.03f);  // half the strip in 0.75 s
    EXPECT_GT(jet->GetComponent<FlightSystem>()->MoveSpeed, 55.0f);
    ScriptedInput::PressKey(KeyCode::F);
    world.StepSeconds(2);
    Release({KeyCode::F});
    world.Step(2);
    EXPECT_NEAR(controls.sliceTouch.slideVal.x, 0.0f, 0.03f);
}

TEST_F(ControlsPlayerTest, SwitchedOffOrForeignControlsTouchNothing) {
    struct Case {
        const char* name;
        bool active;
        std::optional<int> ownerPeer;  // a network view owned by this peer; session peer 1
    };
    const Case cases[] = {
        {"acting", true, std::nullopt},
        {"owned here", true, 1},
        {"switched off", false, std::nullopt},
        {"another peer's aircraft", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<engine::RecordingNetworkSession> session;
        GameObject* jet = Player(false);
        if (c.ownerPeer) {
            session.emplace(1);
            jet->AddComponent<engine::NetworkView>()->ownerPeer = *c.ownerPeer;
        }
        auto* controls = jet->AddComponent<PlayerController>();
        controls->Active = c.active;
        auto& flight = *jet->GetComponent<FlightSystem>();
        world.Step(1);
        ScriptedInput::SetTouches({{1, {300, 300}}});
        world.Step(1);
        ScriptedInput::SetTouches({{1, {330, 330}}});
        world.Step(1);
        const bool acting = c.active && (!c.ownerPeer || *c.ownerPeer == 1);
        EXPECT_EQ(flight.SimpleControl, acting);  // copied from the controls each frame they act
        EXPECT_EQ(flight.rollRate() > 0, acting);
        EXPECT_EQ(flight.pitchRate() > 0, acting);  // dragged up the screen: nose down
        ScriptedInput::SetTouches({});
        world.Step(2);
        engine::Object::Destroy(jet);
        world.Step(1);
    }
}

TEST_F(ControlsPlayerTest, ControlsWithoutAFlightModelSayWhereAndDoNothing) {
    Mission(MissionInfo::Mission::FreeRoam, true);
    GameObject* glider = GameObject::Create("Glider");
    glider->AddComponent<PlayerController>();
    ScriptedInput::SetTouches({{1, {100, 100}}, {2, {900, 300}}});
    world.Step(3);
    EXPECT_EQ(world.log().Count("PlayerController on 'Glider': no FlightSystem on its object; the controls do nothing"),
              1);
    EXPECT_EQ(glider->transform()->position(), Vector3::zero);
}

TEST_F(ControlsPlayerTest, TheAimHintShowsOnATrainingTargetAhead) {
    struct Case {
        const char* name;
        MissionInfo::Mission mission;
        const char* ahead;  // the object 200 m ahead: a target, a wall or nothing
        bool shown;
        bool logged;
    };
    using M = MissionInfo::Mission;
    const Case cases[] = {
        {"training 3, target", M::TrainingThree, "Target", true, true},
        {"training 4, target", M::TrainingFour, "Target", true, true},
        {"training 3, wall", M::TrainingThree, "Wall", false, true},
        {"training 4, clear sky", M::TrainingFour, nullptr, false, false},
        {"free roam, target", M::FreeRoam, "Target", false, false},
        {"mission, target", M::ModernDay, "Target", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MissionInfo& mission = Mission(c.mission, true);
        GameObject* hint = GameObject::Create("ShootText");
        mission.ShootText = hint->AddComponent<engine::Text>();
        GameObject* jet = Player();
        GameObject* ahead = nullptr;
        if (c.ahead) {
            ahead = GameObject::Create(c.ahead);
            ahead->transform()->SetPosition(Vector3(0, 500, 200));
            ahead->AddComponent<engine::BoxCollider>()->size = Vector3(50, 50, 5);
            if (std::string(c.ahead) == "Target") ahead->AddComponent<game::Target>()->SetEnabled(false);
        }
        world.log().Clear();
        world.Step(3);
        EXPECT_EQ(hint->activeSelf(), c.shown);
        EXPECT_EQ(mission.ShootText->Content, c.shown ? "SHOOT" : "");
        EXPECT_EQ(world.log().Count(std::string("Hit Object ") + (c.ahead ? c.ahead : "")), c.logged ? 3 : 0);
        for (GameObject* o : {jet, hint, ahead, mission.gameObject()}) {
            if (o) engine::Object::Destroy(o);
        }
        world.Step(1);
    }
}

// Needs the real weapon selector and launchers: a launcher's ammunition shows each real shot.
TEST_F(ControlsPlayerTest, FiresOnlyWhileTheMissionAllowsShooting_WithRealWeapons) {
    struct Case {
        const char* name;
        bool mission;
        bool canShoot;
        bool spaceKey;  // the desktop's fire key instead of a finger on the right half
        bool fires;
    };
    const Case cases[] = {
        {"finger, shooting allowed", true, true, false, true},
        {"Space, shooting allowed", true, true, true, true},
        {"finger, instruction screens", true, false, false, false},
        {"Space, instruction screens", true, false, true, false},
        {"no mission hub", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mission) Mission(MissionInfo::Mission::FreeRoam, c.canShoot);
        GameObject* jet = Player(false);
        GameObject* gun = GameObject::Create("Gun", jet->transform());
        auto* launcher = gun->AddComponent<game::WeaponLauncher>();
        launcher->Ammo = launcher->AmmoMax = 100;
        jet->AddComponent<game::WeaponController>();
        ASSERT_EQ(jet->GetComponent<game::WeaponController>()->WeaponLists.size(), 1u) << "the gun is gathered";
        jet->AddComponent<PlayerController>();
        world.Step(1);
        if (c.spaceKey) {
            ScriptedInput::PressKey(KeyCode::Space);
        } else {
            ScriptedInput::SetTouches({{1, {960, 360}}});
        }
        world.StepSeconds(1);
        EXPECT_EQ(launcher->Ammo < 100, c.fires) << launcher->Ammo;
        Release({KeyCode::Space});
        ScriptedInput::SetTouches({});
        world.Step(2);
        engine::Object::Destroy(jet);
        if (MissionInfo::instance) engine::Object::Destroy(MissionInfo::instance->gameObject());
        MissionInfo::instance = nullptr;
        world.Step(1);
    }
}

// A finger that presses an interface button on the right half is the button's, not the fire finger's,
// for as long as it is down; a finger that begins on open sky fires even when it slides onto one.
TEST_F(ControlsPlayerTest, AFingerOnAButtonPressesItAndFiresNothing) {
    Mission(MissionInfo::Mission::FreeRoam, true);
    GameObject* jet = Player(false);
    auto* launcher = GameObject::Create("Gun", jet->transform())->AddComponent<game::WeaponLauncher>();
    launcher->Ammo = launcher->AmmoMax = 100;
    auto* weapons = jet->AddComponent<game::WeaponController>();
    GameObject* second = GameObject::Create("Rack", jet->transform());
    second->AddComponent<game::WeaponLauncher>();
    weapons->WeaponLists.emplace_back(second->GetComponent<game::WeaponLauncher>());
    jet->AddComponent<PlayerController>();

    GameObject* canvas = GameObject::Create("Controls");
    canvas->AddComponent<engine::Canvas>();
    GameObject* switchButton = GameObject::Create("WeaponButton", canvas->transform());
    auto* rect = switchButton->AddComponent<engine::RectTransform>();
    rect->SetAnchors(Vector2(0.75f, 0), Vector2(1, 0.5f));  // the bottom right quarter
    rect->SizeDelta = Vector2::zero;
    switchButton->AddComponent<engine::Image>();
    switchButton->AddComponent<engine::Button>()->OnClick.AddListener({jet, weapons, "SwitchWeapon", {}});
    world.Step(2);

    struct Case {
        const char* name;
        std::vector<Vector2> path;  // a point a frame for half a second each
        bool clicks;
        bool fires;
    };
    const Case cases[] = {
        {"held on the button", {{1100, 100}}, true, false},
        {"on the button, sliding off it", {{1100, 100}, {800, 500}}, false, false},
        {"on open sky, sliding onto the button", {{800, 500}, {1100, 100}}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapons->CurrentWeapon = 0;
        launcher->Ammo = 100;
        for (const Vector2& at : c.path) {
            ScriptedInput::SetTouches({{1, at}});
            world.StepSeconds(0.5);
        }
        ScriptedInput::SetTouches({});
        world.Step(2);
        EXPECT_EQ(weapons->CurrentWeapon, c.clicks ? 1 : 0);
        EXPECT_EQ(launcher->Ammo < 100, c.fires) << launcher->Ammo;
    }
}

}  // namespace
