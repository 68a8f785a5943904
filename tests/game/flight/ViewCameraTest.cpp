/*
 * Checks a camera rig that trails an aircraft and switches between a list of cameras. The fixture
 * supplies a test world and a disabled MissionInfo hub, through which the tests read the camera
 * chosen last. Tests build a rig object, add FlightView, set its fields or camera list, and then
 * step the world so the rig can act. The follow tests compare the rig's position with a rest point
 * derived from Offset; the switching and network tests compare the enabled flags of cameras and
 * listeners.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Core.h"
#include "engine/net/NetworkSession.h"
#include "engine/net/NetworkView.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/combat/PlayerManager.h"
#include "game/flight/FlightView.h"
#include "game/mission/MissionInfo.h"
#include "game/mission/PrefKeys.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AudioListener;
using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using game::FlightView;
using game::MissionInfo;
using game::PlayerManager;

// An object with a camera and an ear, as the rig and the cockpit views carry.
GameObject* MakeCameraObject(const std::string& name) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<Camera>();
    // Each camera object has its own listener, so switching has to move the hearing along with the
    // picture.
    object->AddComponent<AudioListener>();
    return object;
}

// Reads the component's own flag. The object must carry a Camera, since the result of GetComponent
// is used without a null check; the same goes for the listener below.
bool CameraOn(const GameObject* object) { return object->GetComponent<Camera>()->enabled(); }
bool ListenerOn(const GameObject* object) { return object->GetComponent<AudioListener>()->enabled(); }

// A marked aircraft standing still; the rig follows it.
GameObject* MakeAircraft(const Vector3& position, const Vector3& euler) {
    GameObject* aircraft = GameObject::Create("Player");
    aircraft->transform()->SetPositionAndRotation(position, Quaternion::Euler(euler));
    // This component is the mark; the rig is handed no pointer to the aircraft and has to find it.
    aircraft->AddComponent<PlayerManager>();
    return aircraft;
}

class ViewCameraTest : public testing::Test {
protected:
    ViewCameraTest() {
        // The mission hub's own rules are kept out (disabled); only its CurrentCamera field is used here.
        GameObject* hub = GameObject::Create("Mission");
        mission = hub->AddComponent<MissionInfo>();
        mission->SetEnabled(false);
        // Set by hand to this test's hub. It is static and outlives the fixture, so the destructor
        // clears it.
        MissionInfo::instance = mission;
    }
    // The destructor's body runs before the members are destroyed, so the pointer is cleared while
    // the world still exists.
    ~ViewCameraTest() override { MissionInfo::instance = nullptr; }

    // Members are built before the constructor's body runs, so the world is ready when the hub is
    // created in it.
    testing_support::TestWorld world;
    MissionInfo* mission = nullptr;
};

struct FollowCase {
    const char* name;
    Vector3 position;
    Vector3 euler;
    // x is how far ahead of the nose the rig looks, z how far it trails, and y the height as a
    // fraction of z, not in world units.
    Vector3 offset;
};

TEST_F(ViewCameraTest, TrailsTheMarkedAircraftAndLooksAheadOfIt) {
    const FollowCase cases[] = {
        {"level, north", {0, 100, 0}, {0, 0, 0}, {10, 0.5f, 10}},
        {"heading east", {500, 80, -300}, {0, 90, 0}, {10, 0.5f, 10}},
        {"climbing", {0, 50, 0}, {-30, 0, 0}, {20, 1, 15}},
        {"rolled, far behind", {-200, 300, 40}, {0, 200, 45}, {5, 0.2f, 30}},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* aircraft = MakeAircraft(c.position, c.euler);
        GameObject* rigObject = GameObject::Create("Rig");
        // Starts 400 units away along world z whatever the aircraft's heading, so the rig has a
        // long way to close in.
        rigObject->transform()->SetPosition(c.position + Vector3(0, 0, -400));
        auto* rig = rigObject->AddComponent<FlightView>();
        rig->Offset = c.offset;
        world.Step();
        // The first step is enough for the rig to find an aircraft that was there before it.
        ASSERT_EQ(rig->Target.get(), aircraft);

        const engine::Transform& a = *aircraft->transform();
        // For the level row, (0, 100, 0) + (0.5 up - 1 forward) * 10 gives (0, 105, -10). The
        // aircraft's own axes are used, so when it climbs or rolls the rest point tilts with it.
        const Vector3 rest = a.position() + (a.up() * c.offset.y - a.forward()) * c.offset.z;
        // The extra 1 gives the first comparison some slack. After that the distance must shrink
        // in each second, so a rig that swings past or stops dead before the tenth second fails
        // too.
        float last = Vector3::Distance(rigObject->transform()->position(), rest) + 1;
        for (int second = 0; second < 10; ++second) {
            world.StepSeconds(1);
            const float now = Vector3::Distance(rigObject->transform()->position(), rest);
            EXPECT_LT(now, last) << "second " << second;
            last = now;
        }
        EXPECT_LT(last, 0.3f);
        // The rig's forward points at the look-ahead point in front of the nose.
        const Vector3 aim =
            Vector3::Normalize(a.position() + a.forward() * c.offset.x - rigObject->transform()->position());
        // A dot product of 0.9999 allows about 0.8 degrees between the two directions.
        EXPECT_GT(Vector3::Dot(rigObject->transform()->forward(), aim), 0.9999f);
        // Both have to go before the next row, whose rig must find its own aircraft and not this
        // one.
        engine::Object::Destroy(aircraft);
        engine::Object::Destroy(rigObject);
        world.Step();
    }
}

TEST_F(ViewCameraTest, WithoutATargetStaysUntilSetTargetFindsTheMarker) {
    GameObject* rigObject = GameObject::Create("Rig");
    const Vector3 start(10, 200, -50);
    rigObject->transform()->SetPosition(start);
    auto* rig = rigObject->AddComponent<FlightView>();
    world.StepSeconds(1);
    EXPECT_FALSE(rig->Target);
    // Compared exactly: without a target the rig must not drift at all.
    EXPECT_EQ(rigObject->transform()->position(), start);

    // A late spawn is not picked up by itself ...
    GameObject* aircraft = MakeAircraft({0, 100, 0}, {0, 0, 0});
    world.StepSeconds(1);
    EXPECT_EQ(rigObject->transform()->position(), start);

    // ... but by SetTarget, which then keeps what it follows.
    rig->SetTarget();
    EXPECT_EQ(rig->Target.get(), aircraft);
    world.StepSeconds(1);
    // The rest point is 5 above and 10 behind the aircraft at (0, 100, 0). The rig starts about
    // 104 units from it and must be within 5 after one second.
    EXPECT_LT(Vector3::Distance(rigObject->transform()->position(), Vector3(0, 105, -10)), 5.0f);
    MakeAircraft({900, 100, 0}, {0, 0, 0});
    // With a target already held, a second call keeps it, even though another marked aircraft now
    // exists.
    rig->SetTarget();
    EXPECT_EQ(rig->Target.get(), aircraft);
}

TEST_F(ViewCameraTest, SwitchingCyclesCamerasAndObeysTheSoundSetting) {
    for (const int sound : {0, 1}) {
        SCOPED_TRACE("Sound " + std::to_string(sound));
        // Stored before the rig is created, because the rig already applies it at start. A stored
        // 1 means silence and 0 means the listeners may be on.
        engine::PlayerPrefs::SetInt(game::PrefKeys::Sound, sound);
        GameObject* rigObject = MakeCameraObject("Rig");
        auto* rig = rigObject->AddComponent<FlightView>();
        GameObject* cockpit = MakeCameraObject("Cockpit");
        GameObject* tower = MakeCameraObject("Tower");
        rig->AddCamera(cockpit);
        rig->AddCamera(tower);
        world.Step();
        ASSERT_EQ(rig->Cameras.size(), 3u);
        EXPECT_EQ(rig->Cameras[0].get(), rigObject);  // appended when it woke
        // At start the live camera's ear is off when the sound is.
        EXPECT_EQ(ListenerOn(rigObject), sound == 0);

        // The list is rig, cockpit, tower and starts at index 0, so four switches visit 1, 2, 0
        // and 1. The third shows the wrap back to the rig.
        const GameObject* expected[] = {cockpit, tower, rigObject, cockpit};
        for (const GameObject* chosen : expected) {
            rig->SwitchCameras();
            world.Step();
            for (const GameObject* object : {rigObject, cockpit, tower}) {
                EXPECT_EQ(CameraOn(object), object == chosen) << object->name();
                // With the sound off, no listener may come on, not even the chosen camera's.
                EXPECT_EQ(ListenerOn(object), object == chosen && sound == 0) << object->name();
            }
            EXPECT_EQ(mission->CurrentCamera.get(), chosen);
        }
        EXPECT_EQ(rig->indexCamera, 1);
        for (GameObject* object : {rigObject, cockpit, tower}) engine::Object::Destroy(object);
        world.Step();
    }
}

TEST_F(ViewCameraTest, ARigWithOnlyItselfKeepsTheChaseCamera) {
    GameObject* rigObject = MakeCameraObject("Rig");
    auto* rig = rigObject->AddComponent<FlightView>();
    world.Step();
    // Turned off first, so that finding it on afterwards proves the switch did it. With one camera
    // in the list, the next index wraps from 0 to 0.
    rigObject->GetComponent<Camera>()->SetEnabled(false);
    rig->SwitchCameras();
    EXPECT_EQ(rig->indexCamera, 0);
    EXPECT_TRUE(CameraOn(rigObject));
    // No sound preference is stored in this test, and the listener is expected on, as it is for 0.
    EXPECT_TRUE(ListenerOn(rigObject));
    EXPECT_EQ(mission->CurrentCamera.get(), rigObject);
}

TEST_F(ViewCameraTest, TheSceneCanStartTheCycleElsewhere) {
    engine::PlayerPrefs::SetInt(game::PrefKeys::Sound, 1);
    GameObject* cockpit = MakeCameraObject("Cockpit");
    GameObject* rigObject = MakeCameraObject("Rig");
    auto* rig = rigObject->AddComponent<FlightView>();
    // As a scene gives them: the cockpit first, the rig's own object appended behind it.
    rig->Cameras.insert(rig->Cameras.begin(), cockpit);
    rig->indexCamera = 0;
    world.Step();
    // The silencing at start touches the camera at indexCamera, here the cockpit. The rig's
    // listener stays on until a switch sets it.
    EXPECT_FALSE(ListenerOn(cockpit));
    EXPECT_TRUE(ListenerOn(rigObject));
    rig->SwitchCameras();
    EXPECT_TRUE(CameraOn(rigObject));
    EXPECT_FALSE(CameraOn(cockpit));
    EXPECT_FALSE(ListenerOn(rigObject));
}

struct OwnerCase {
    const char* name;
    bool networked;
    // Used in networked rows alone; without a network view the value is ignored.
    int owner;
    bool cockpitOn;
    bool rigCameraOn;
};

TEST_F(ViewCameraTest, InANetworkedFlightTheOwnerAlwaysHasACamera) {
    const OwnerCase cases[] = {
        {"owner, no camera on", true, 1, false, true},
        {"owner, cockpit on", true, 1, true, false},
        {"someone else's rig", true, 2, false, false},
        {"no network view", false, 1, false, false},
    };
    // The local peer is 1, so a row with owner 1 is our own rig and owner 2 is someone else's.
    engine::RecordingNetworkSession session(1);
    for (const OwnerCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* rigObject = MakeCameraObject("Rig");
        if (c.networked) rigObject->AddComponent<engine::NetworkView>()->ownerPeer = c.owner;
        auto* rig = rigObject->AddComponent<FlightView>();
        GameObject* cockpit = MakeCameraObject("Cockpit");
        rig->AddCamera(cockpit);
        // Both cameras are set before the first step, so the rig meets the row's state when it
        // starts to run. In the first row nothing is on, and the owner's rig must turn its own
        // camera on.
        rigObject->GetComponent<Camera>()->SetEnabled(false);
        cockpit->GetComponent<Camera>()->SetEnabled(c.cockpitOn);
        world.Step(2);
        EXPECT_EQ(CameraOn(rigObject), c.rigCameraOn);
        // The cockpit must keep the state it was given: the rig steps in with its own camera and
        // leaves the others alone.
        EXPECT_EQ(CameraOn(cockpit), c.cockpitOn);
        // Removed between rows so that no leftover rig or camera runs alongside the next one.
        engine::Object::Destroy(rigObject);
        engine::Object::Destroy(cockpit);
        world.Step();
    }
}

}  // namespace
