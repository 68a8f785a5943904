/*
 * Plays a scripted touch on an element's centre over three frames; a null element fails the test
 * but returns only from here.
 */
#include "tests/support/Tap.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

void Tap(TestWorld& world, engine::GameObject* element) {
    using namespace engine;
    ASSERT_NE(element, nullptr);
    world.Step();
    Vector2 corners[4];
    element->GetComponent<RectTransform>()->GetScreenCorners(corners);
    // Corners 0 and 2 are opposite, so their average is the middle.
    ScriptedInput::SetTouches({{1, (corners[0] + corners[2]) * 0.5f}});
    world.Step();
    ScriptedInput::SetTouches({});
    world.Step();
}

}  // namespace testing_support
