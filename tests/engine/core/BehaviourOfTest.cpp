/*
 * Compares Behaviour::Of with dynamic_cast on components that are behaviours and ones that are
 * not. It then checks that a disabled behaviour stays disabled in a copy, and gets its updates
 * once it is enabled there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Core.h"
#include "tests/engine/core/Probe.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using core_tests::Probe;
using testing_support::TestWorld;

namespace {

class Plain : public Component {};
class Base : public Behaviour {};
class Derived : public Base {
public:
    void Update() override { ++updates; }
    int updates = 0;
};
// Behaviour not first among the bases: the answer must land on the Behaviour part.
struct Extra {
    virtual ~Extra() = default;
    int value = 0;
};
// Extra is polymorphic and comes first, so the Behaviour part normally has another address than
// the whole object. Reusing the component's address without adjusting it would give the wrong
// pointer.
class Mixed : public Extra, public Behaviour {};

TEST(BehaviourOf, AnswersFromTheTypeWhatACastWould) {
    TestWorld w;
    GameObject* object = GameObject::Create("Object");
    const std::vector<Component*> parts{object->transform(),           object->AddComponent<Plain>(),
                                        object->AddComponent<Base>(),  object->AddComponent<Derived>(),
                                        object->AddComponent<Mixed>(), object->AddComponent<Probe>()};
    for (Component* part : parts) {
        EXPECT_EQ(Behaviour::Of(*part), dynamic_cast<Behaviour*>(part)) << part->type().name();
        const Component& constant = *part;
        // The const overload has to agree as well; for Plain both sides are null.
        EXPECT_EQ(Behaviour::Of(constant), dynamic_cast<const Behaviour*>(part)) << part->type().name();
    }
    // Copies and their lifecycle read the same flag: a copy's behaviour is called, disabled ones stay so.
    object->GetComponent<Derived>()->SetEnabled(false);
    GameObject* copy = Object::Instantiate(object);
    w.Step(2);
    // It was disabled before the first step, so not even one update may have been counted.
    EXPECT_EQ(object->GetComponent<Derived>()->updates, 0);
    EXPECT_FALSE(copy->GetComponent<Derived>()->enabled());
    copy->GetComponent<Derived>()->SetEnabled(true);
    w.Step(2);
    // Two frames ran with the copy enabled, and its earlier two while disabled added nothing.
    EXPECT_EQ(copy->GetComponent<Derived>()->updates, 2);
}

}  // namespace
