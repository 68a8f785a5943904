// ModernCity played through the engine's desktop controls, as a player at a keyboard would: the
// keys reach the jet, its weapons, the camera rig and the pause panel the level's files wire up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/combat/GameManager.h"
#include "game/flight/AIController.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/FlightView.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/LevelFixture.h"

using namespace engine;
using testing_support::LevelFixture;

namespace {

// The fixture loads the level and supplies the world and player that the tests use.
class ModernCityPlay : public LevelFixture {
protected:
    ModernCityPlay() : LevelFixture("ModernCity") {}

    // The key is down for one frame and up for the next, so a second tap of the same key counts as
    // a new press.
    void Tap(KeyCode key) {
        ScriptedInput::PressKey(key);
        world.Step(1);
        ScriptedInput::ReleaseKey(key);
        world.Step(1);
    }

    // Other objects may share the tag under another name, so both the tag and the name have to
    // match.
    int OwnBullets() const {
        int count = 0;
        for (GameObject* bullet : GameObject::FindGameObjectsWithTag("Bullet")) {
            if (bullet->name() == "Bullet") ++count;
        }
        return count;
    }
};

// Degrees from +z, growing toward +x: a forward of (1, 0, 1) gives 45. The result lies between
// -180 and 180, so subtracting two headings gives the turn only while it doesn't cross that seam.
float Heading(const Transform& t) { return std::atan2(t.forward().x, t.forward().z) * 57.29578f; }

}  // namespace

TEST_F(ModernCityPlay, SpaceFiresTheGunAndTheArrowsTurnTheJet) {
    EXPECT_EQ(OwnBullets(), 0);
    ScriptedInput::PressKey(KeyCode::Space);
    world.StepSeconds(0.5);
    // The key is held throughout, so more than three bullets also shows that the gun keeps firing
    // on one press.
    EXPECT_GT(OwnBullets(), 3);
    ScriptedInput::ReleaseKey(KeyCode::Space);

    const float before = Heading(*player->transform());
    ScriptedInput::PressKey(KeyCode::RightArrow);
    world.StepSeconds(2.0);
    ScriptedInput::ReleaseKey(KeyCode::RightArrow);
    EXPECT_GT(Heading(*player->transform()) - before, 10.0f);  // turned right, toward +x
}

TEST_F(ModernCityPlay, QSwitchesToMissilesAndCCyclesToTheCockpit) {
    auto* weapons = player->GetComponent<game::WeaponController>();
    ASSERT_NE(weapons, nullptr);
    world.StepSeconds(0.6);  // the flight display looks up the jet's weapons half a second in
    EXPECT_EQ(weapons->CurrentWeapon, 0);
    Tap(KeyCode::Q);
    EXPECT_EQ(weapons->CurrentWeapon, 1);

    auto* rig = Object::FindObjectOfType<game::FlightView>();
    ASSERT_NE(rig, nullptr);
    Tap(KeyCode::C);
    EXPECT_EQ(rig->indexCamera, 1);
    Transform* cockpit = player->transform()->Find("Cockpit");
    ASSERT_NE(cockpit, nullptr);
    EXPECT_TRUE(cockpit->gameObject()->GetComponent<Camera>()->enabled());
    // Enabling the cockpit camera is not enough: the engine's main camera and the mission's
    // CurrentCamera must both follow the switch.
    EXPECT_EQ(Camera::main(), cockpit->gameObject()->GetComponent<Camera>());
    EXPECT_EQ(game::MissionInfo::instance->CurrentCamera.get(), cockpit->gameObject());
}

TEST_F(ModernCityPlay, EscapePausesWithThePausePanelAndResumeCarriesOn) {
    auto* manager = Object::FindObjectOfType<game::GameManager>();
    ASSERT_NE(manager, nullptr);
    Tap(KeyCode::Escape);
    // Frames still run at time scale 0, which is how the tap's release and the resume below are
    // handled while the game stands still.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_NE(manager->PausePop.get(), nullptr);
    EXPECT_TRUE(manager->PausePop->activeSelf());
    EXPECT_NE(manager->PausePop->transform()->Find("Frame/Resume"), nullptr);
    EXPECT_NE(manager->PausePop->transform()->Find("Frame/Menu"), nullptr);
    EXPECT_EQ(manager->PausePop->transform()->Find("Frame/Restart"), nullptr);  // a reload would keep time stopped
    EXPECT_NE(manager->GameOverPop->transform()->Find("Frame/Restart"), nullptr);

    // Sent straight to the button object, so the test doesn't depend on where the panel puts it on
    // the screen.
    manager->PausePop->transform()->Find("Frame/Resume")->gameObject()->SendMessage("Click");
    world.Step(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(manager->PausePop->activeSelf());
}

TEST_F(ModernCityPlay, AMissileFromTheJetDownsAnEnemyAndTheKillCounts) {
    // With the spawner off and the other two jets removed, the drone is the one enemy left for a
    // missile to seek.
    GameObject::Find("EnemySpawner")->SetActive(false);
    std::vector<GameObject*> enemies = GameObject::FindGameObjectsWithTag("Enemy");
    ASSERT_EQ(enemies.size(), 3u);
    for (std::size_t i = 1; i < enemies.size(); ++i) Object::Destroy(enemies[i]);
    // A drone held still ahead of the jet.
    Ref<GameObject> drone(enemies[0]);
    // Both the pilot and the flight model are switched off, and the kinematic body ignores forces,
    // so the drone stays where it is put.
    drone->GetComponent<game::AIController>()->SetEnabled(false);
    drone->GetComponent<game::FlightSystem>()->SetEnabled(false);
    drone->GetComponent<Rigidbody>()->isKinematic = true;
    drone->transform()->SetPosition(player->transform()->position() + player->transform()->forward() * 450.0f);
    world.StepSeconds(0.6);

    Tap(KeyCode::Q);  // missiles
    auto* weapons = player->GetComponent<game::WeaponController>();
    ASSERT_TRUE(weapons->GetCurrentWeapon()->Seeker);
    ScriptedInput::PressKey(KeyCode::Space);
    // Gives up after 360 frames, six seconds at 60 a second, and stops early once the reference
    // turns false because the drone is gone.
    for (int i = 0; i < 6 * 60 && drone; ++i) world.Step(1);
    ScriptedInput::ReleaseKey(KeyCode::Space);
    world.Step(2);
    EXPECT_FALSE(drone);
    // Exactly one: the two jets removed with Object::Destroy must not count as kills.
    EXPECT_EQ(game::MissionInfo::instance->KillCount, 1);
}
