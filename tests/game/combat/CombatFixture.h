#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenColor.h"
#include "game/combat/DamageManager.h"
#include "game/combat/DamagePackage.h"
#include "game/combat/GameManager.h"
#include "game/flight/PlayerController.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/TestWorld.h"

namespace combat_test {

using namespace engine;
using game::DamageManager;
using game::DamagePackage;
using game::GameManager;
using game::MissionInfo;

// Records every death message its object receives, with the killer's name ("" for none); also into
// a list of the test's own when the object may be gone before the test looks.
class DeathLog : public Behaviour {
public:
    static void Describe(TypeInfo<DeathLog>& t);
    void OnDead(GameObject* killer) {
        killers.push_back(killer ? killer->name() : "");
        if (outliving) outliving->push_back(killers.back());
    }
    std::vector<std::string> killers;
    std::vector<std::string>* outliving = nullptr;
};

// A level's game manager with its panels, kill icon and hint, and the player's controls (kept
// disabled: their own frame belongs to the pilots' code, only their Active flag matters here).
struct Flight {
    GameManager* manager = nullptr;
    TweenColor* skull = nullptr;
    GameObject* pausePop = nullptr;
    GameObject* gameOverPop = nullptr;
    GameObject* inGameUI = nullptr;
    Text* instruction = nullptr;
    game::PlayerController* play = nullptr;

    static Flight Make(bool withPlayer = true);
    void DestroyAll() const;  // for tables of cases: the next case's manager must not find this player
};

// A described field by name, as a scene file reaches it: for fields the scene sets that code keeps private.
template <class F, class C>
F& FieldOf(C& component, const char* name) {
    const FieldInfo* field = TypeInfo<C>::Get().FindField(name);
    EXPECT_NE(field, nullptr) << name;
    return *static_cast<F*>(field->access(static_cast<Component*>(&component)));
}

// A headless world whose frames are one physics step (0.02 s) long, with the level's hub in place.
// MissionInfo's own start-up and rules stay off (its component is disabled), so only the fields
// these tests set decide; the hub is made the instance here because its wake-up belongs to the mission code.
class CombatTest : public ::testing::Test {
protected:
    testing_support::TestWorld world{OneStepFrames()};
    MissionInfo* mission = nullptr;

    static testing_support::TestWorld::Options OneStepFrames() {
        testing_support::TestWorld::Options options;
        options.frameDelta = 0.02f;
        return options;
    }

    void SetUp() override {
        Time::SetTimeScale(1);
        GameObject* hub = GameObject::Create("Mission");
        mission = hub->AddComponent<MissionInfo>();
        mission->SetEnabled(false);
        MissionInfo::instance = mission;
        mission->mission = MissionInfo::Mission::FreeRoam;
    }
    void TearDown() override { Time::SetTimeScale(1); }

    // An aircraft (or any target) with hit points and a death log; started after the next Step.
    static DamageManager* Target(const std::string& name, int hp, const Vector3& position = Vector3::zero) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetPosition(position);
        auto* dm = o->AddComponent<DamageManager>();
        dm->HP = hp;
        o->AddComponent<DeathLog>();
        return dm;
    }
    // A solid box in the physics world; with a body it moves, without it is scenery.
    static GameObject* Solid(GameObject* o, const Vector3& size, bool body) {
        o->AddComponent<BoxCollider>()->size = size;
        if (body) o->AddComponent<Rigidbody>()->useGravity = false;
        return o;
    }
    static const std::vector<std::string>& Deaths(const Component* c) { return c->GetComponent<DeathLog>()->killers; }
};

}  // namespace combat_test
