// Every prefab the levels can use builds from its file, including those no shipped level uses yet
// (the training planes, bombs), and the variants carry what sets them apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/DamageManager.h"
#include "game/flight/Damage.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/WeaponLauncher.h"
#include "tests/support/LevelCheck.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Builds names in the form that the prefab library takes: the path below the root, without its
// extension and with forward slashes, so prefabs/aircraft/player_jet.json becomes
// aircraft/player_jet. The directory walk has no fixed order, so callers must not rely on one.
std::vector<std::string> PrefabNames() {
    const std::filesystem::path root = TestWorld::ProjectContent() / "prefabs";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".json") continue;
        names.push_back(std::filesystem::relative(entry.path(), root).replace_extension().generic_string());
    }
    return names;
}

}  // namespace

TEST(Prefabs, EveryFileBuilds) {
    TestWorld world;
    const std::vector<std::string> names = PrefabNames();
    // Without a lower bound, an empty or misplaced folder would let the loop below pass without
    // checking anything.
    ASSERT_GT(names.size(), 30u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        GameObject* prefab = nullptr;
        // A throw is recorded and the loop goes on with a null prefab, so one run names every file
        // that fails.
        EXPECT_NO_THROW(prefab = world.scenes().prefabs().Get(name));
        EXPECT_NE(prefab, nullptr);
    }
    const std::vector<std::string> problems = testing_support::DiagnosticLines(world.log());
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
}

// A mesh is resolved at its first draw, which a run without pictures never makes; so every named
// mesh is resolved here, where a wrong name shows as the magenta stand-in.
TEST(Prefabs, EveryNamedMeshResolvesToItsOwnMesh) {
    TestWorld world;
    MeshLibrary composites;
    int named = 0;
    for (const std::string& name : PrefabNames()) {
        GameObject* prefab = world.scenes().prefabs().Get(name);
        ASSERT_NE(prefab, nullptr) << name;
        // The true takes in inactive children too, whose meshes would otherwise go unchecked until
        // something switched them on.
        for (MeshRenderer* renderer : prefab->GetComponentsInChildren<MeshRenderer>(true)) {
            // A renderer with parts is put together from those and has no single named mesh to
            // look up.
            if (!renderer->parts.empty()) continue;
            ++named;
            EXPECT_NE(renderer->ResolveMesh(composites), MeshLibrary::Missing().get())
                << name << ": " << renderer->gameObject()->name() << " names '" << renderer->mesh << "'";
        }
    }
    EXPECT_GT(named, 20);
    // Stricter than the test above: here the log must hold no line at all, not just no problems.
    EXPECT_TRUE(world.log().Lines().empty()) << world.log().Lines().front();
}

TEST(Prefabs, TrainingPlanesDifferFromThePlayersJet) {
    TestWorld world;
    auto& prefabs = world.scenes().prefabs();
    GameObject* base = prefabs.Get("aircraft/player_jet");
    GameObject* second = prefabs.Get("aircraft/player_jet_2");
    GameObject* third = prefabs.Get("aircraft/player_jet_3");
    ASSERT_NE(prefabs.Get("aircraft/player_jet_1"), nullptr);
    // Reads the mesh of the child called Body, which each of these jets must therefore have.
    auto mesh = [](GameObject* jet) {
        return jet->transform()->Find("Body")->gameObject()->GetComponent<MeshRenderer>()->mesh;
    };
    EXPECT_EQ(mesh(base), "meshes/aircraft/player_jet.json");
    EXPECT_EQ(mesh(second), "meshes/aircraft/enemy_interceptor.json");
    EXPECT_EQ(mesh(third), "meshes/aircraft/enemy_striker.json");
    EXPECT_GT(second->GetComponent<game::FlightSystem>()->Speed, base->GetComponent<game::FlightSystem>()->Speed);
    EXPECT_GT(third->GetComponent<game::DamageManager>()->HP, base->GetComponent<game::DamageManager>()->HP);
    // The variants must keep the player's tag and object name, whatever else they change.
    EXPECT_EQ(second->tag(), "Player");
    EXPECT_EQ(third->name(), "PlayerJet");
}

TEST(Prefabs, EnemyMissilesHitSofterThanThePlayers) {
    TestWorld world;
    auto& prefabs = world.scenes().prefabs();
    // The class is itself called Damage, and inside it that name means the class, so the inherited
    // field has to be reached through DamageBase.
    auto punch = [&](const char* name) { return prefabs.Get(name)->GetComponent<game::Damage>()->DamageBase::Damage; };
    // Strictly less, so a player's jet at full hit points survives one enemy missile.
    EXPECT_LT(punch("weapons/enemy_missile"),
              prefabs.Get("aircraft/player_jet")->GetComponent<game::DamageManager>()->HP);
    EXPECT_GE(punch("weapons/missile"), 100);  // one hit downs an enemy jet
    const auto* rack = prefabs.Get("aircraft/enemy_striker")
                           ->transform()
                           ->Find("Missiles")
                           ->gameObject()
                           ->GetComponent<game::WeaponLauncher>();
    // The striker's rack must fire the softer missile; handing it the player's would show here as
    // a different damage.
    EXPECT_EQ(rack->Missile->GetComponent<game::Damage>()->DamageBase::Damage, punch("weapons/enemy_missile"));
}
