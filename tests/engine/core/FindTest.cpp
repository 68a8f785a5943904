/*
 * Checks the lookups by type, by tag and by name. They share one rule: only objects active in the
 * hierarchy are found, and a destroyed one is still found until its frame ends. Each test changes
 * activation, tags or lifetime step by step and repeats the lookup after each change, so later
 * expectations build on the earlier state. Lists are compared as sorted names, which leaves the
 * order of the results open.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/core/Rotator.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Probe;
using testing_support::TestWorld;
using Names = std::vector<std::string>;

namespace {

class DerivedProbe : public Probe {};

template <class T>
Names SortedNames(const std::vector<T*>& items) {
    // Equal names are kept, so an object returned twice would still fail the comparison.
    Names names;
    for (T* item : items) names.push_back(item->name());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Find, ObjectsOfTypeAreActiveOnesAndIncludeDerivedTypes) {
    TestWorld w;
    EXPECT_EQ(Object::FindObjectOfType<Probe>(), nullptr);
    EXPECT_TRUE(Object::FindObjectsOfType<Probe>().empty());

    // Inactive ones first, so a finder that stops at the first of a type is caught.
    GameObject* sleeping = GameObject::Create("Sleeping");
    // Inactive before it gets its component, while "Hidden" below is switched off afterwards; both
    // orders must keep the probe out of the results.
    sleeping->SetActive(false);
    sleeping->AddComponent<Probe>();
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent<DerivedProbe>();
    hidden->SetActive(false);
    // Two probes exist by now, but neither is on an active object.
    EXPECT_EQ(Object::FindObjectOfType<Probe>(), nullptr);

    GameObject::Create("Plain")->AddComponent<Probe>();
    GameObject::Create("Derived")->AddComponent<DerivedProbe>();
    GameObject::Create("Spinner")->AddComponent<Rotator>();

    EXPECT_EQ(SortedNames(Object::FindObjectsOfType<Probe>()), (Names{"Derived", "Plain"}));
    EXPECT_EQ(SortedNames(Object::FindObjectsOfType<DerivedProbe>()), (Names{"Derived"}));
    // Asking for a common base gathers probes and the rotator alike.
    EXPECT_EQ(SortedNames(Object::FindObjectsOfType<Behaviour>()), (Names{"Derived", "Plain", "Spinner"}));
    // ASSERT stops the test here on null, before the next line follows the pointer.
    ASSERT_NE(Object::FindObjectOfType<DerivedProbe>(), nullptr);
    EXPECT_EQ(Object::FindObjectOfType<DerivedProbe>()->name(), "Derived");
    ASSERT_NE(Object::FindObjectOfType<Rotator>(), nullptr);
    EXPECT_EQ(Object::FindObjectOfType<Rotator>()->name(), "Spinner");

    // Only a derived one left: the base type still finds it.
    Object::Destroy(GameObject::Find("Plain"));
    w.Step();
    ASSERT_NE(Object::FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(Object::FindObjectOfType<Probe>()->name(), "Derived");

    sleeping->SetActive(true);
    hidden->SetActive(true);
    // "Hidden" carries a DerivedProbe and counts as a Probe too, so both kinds come back once
    // their objects are active.
    EXPECT_EQ(SortedNames(Object::FindObjectsOfType<Probe>()), (Names{"Derived", "Hidden", "Sleeping"}));
}

TEST(Find, TagLookupsFollowActivationTagChangesAndDestroys) {
    TestWorld w;
    std::vector<GameObject*> enemies;
    for (const char* name : {"E1", "E2", "E3", "E4"}) {
        GameObject* object = GameObject::Create(name);
        object->SetTag("Enemy");
        // The index is one less than the number in the name: enemies[0] is E1 and enemies[3] is
        // E4.
        enemies.push_back(object);
    }
    GameObject::Create("Friend")->SetTag("Player");
    EXPECT_EQ(SortedNames(GameObject::FindGameObjectsWithTag("Enemy")), (Names{"E1", "E2", "E3", "E4"}));

    enemies[1]->SetActive(false);
    EXPECT_EQ(SortedNames(GameObject::FindGameObjectsWithTag("Enemy")), (Names{"E1", "E3", "E4"}));

    enemies[0]->SetTag("Player");
    // E2 is still inactive and E1 has changed its tag, so two of the four remain.
    EXPECT_EQ(SortedNames(GameObject::FindGameObjectsWithTag("Enemy")), (Names{"E3", "E4"}));
    // The new tag has to find E1 at once, without a step in between.
    EXPECT_EQ(SortedNames(GameObject::FindGameObjectsWithTag("Player")), (Names{"E1", "Friend"}));

    Object::Destroy(enemies[2]);
    EXPECT_EQ(SortedNames(GameObject::FindGameObjectsWithTag("Enemy")), (Names{"E3", "E4"})) << "until the frame ends";
    w.Step();
    EXPECT_EQ(SortedNames(GameObject::FindGameObjectsWithTag("Enemy")), (Names{"E4"}));

    // Copies carry the tag; a reactivated object is found again.
    Object::Instantiate(enemies[3])->SetName("E4copy");
    enemies[1]->SetActive(true);
    // E2 returns with the tag it had before it was switched off. E1 is now a Player and E3 is
    // destroyed.
    EXPECT_EQ(SortedNames(GameObject::FindGameObjectsWithTag("Enemy")), (Names{"E2", "E4", "E4copy"}));
    Object::Destroy(enemies[1]);
    Object::Destroy(enemies[3]);
    w.Step();
    // Destroying the original leaves its copy alone. As the only enemy left, the copy is also the
    // one possible answer for FindWithTag.
    EXPECT_EQ(SortedNames(GameObject::FindGameObjectsWithTag("Enemy")), (Names{"E4copy"}));
    ASSERT_NE(GameObject::FindWithTag("Enemy"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Enemy")->name(), "E4copy");
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Nobody").empty());
    EXPECT_EQ(GameObject::FindWithTag("Nobody"), nullptr);
}

TEST(Find, ByNameFindsActiveObjectsAnywhereInTheHierarchy) {
    TestWorld w;
    GameObject* root = GameObject::Create("Carrier");
    GameObject* deck = GameObject::Create("Deck", root->transform());
    GameObject* jet = GameObject::Create("Jet", deck->transform());
    EXPECT_EQ(GameObject::Find("Carrier"), root);
    EXPECT_EQ(GameObject::Find("Jet"), jet);
    EXPECT_EQ(GameObject::Find("Nothing"), nullptr);

    deck->SetActive(false);
    // The jet was not switched off itself; an inactive parent is enough to hide it.
    EXPECT_EQ(GameObject::Find("Jet"), nullptr);
    EXPECT_EQ(GameObject::Find("Deck"), nullptr);
    GameObject* other = GameObject::Create("Jet");
    // The hidden jet has the same name and is older, but must not stand in the way of the active
    // one.
    EXPECT_EQ(GameObject::Find("Jet"), other);
    deck->SetActive(true);
    // Two active jets now share the name, so the test only asks that one is found.
    EXPECT_NE(GameObject::Find("Jet"), nullptr);

    Object::Destroy(root);
    w.Step();
    EXPECT_EQ(GameObject::Find("Carrier"), nullptr);
    // The carrier took its deck and jet along, so the name now leads to the separate jet alone.
    EXPECT_EQ(GameObject::Find("Jet"), other);
}

}  // namespace
