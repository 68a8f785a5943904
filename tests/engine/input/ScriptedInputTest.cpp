/*
 * Drives the engine through ScriptedInput and checks the keys, touches, cursor, key bindings and
 * interface pointer that come of it. A script call takes effect at the next world.Step(), after
 * which a test reads Input or the count of a PressCounter bound as a listener. Two calls made
 * before the same step therefore fall in one frame, which several tests use to make a tap shorter
 * than a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/input/Cursor.h"
#include "engine/input/Input.h"
#include "engine/input/KeyBinding.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/input/PressCounter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace input_tests {
namespace {

struct KeyFrame {
    const char* what;
    bool press, release;  // before the frame, in that order
    // Expected GetKeyDown, GetKey and GetKeyUp after the step.
    bool down, held, up;
};

TEST(ScriptedInputTest, KeysGoDownAreHeldAndGoUpFrameByFrame) {
    testing_support::TestWorld world;
    // The rows run in order in one world, so each one's expectations rest on the state the row
    // before it left.
    const KeyFrame frames[] = {
        {"idle", false, false, false, false, false},
        {"pressed", true, false, true, true, false},
        {"held", false, false, false, true, false},
        {"released", false, true, false, false, true},
        {"idle after", false, false, false, false, false},
        {"pressed and released between two frames", true, true, true, true, false},
        {"so it goes up the frame after", false, false, false, false, true},
        {"pressed again", true, false, true, true, false},
    };
    for (const KeyFrame& f : frames) {
        SCOPED_TRACE(f.what);
        if (f.press) ScriptedInput::PressKey(KeyCode::Q);
        // With both flags set this is a whole tap between frames: the frame reports down and held,
        // and the release is kept for the next one, where the key is up and no longer held.
        if (f.release) ScriptedInput::ReleaseKey(KeyCode::Q);
        world.Step();
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Q), f.down);
        EXPECT_EQ(Input::GetKey(KeyCode::Q), f.held);
        EXPECT_EQ(Input::GetKeyUp(KeyCode::Q), f.up);
        // anyKey goes with the held state, so it is already false in the frame that reports the
        // key going up.
        EXPECT_EQ(Input::anyKey(), f.held);
        EXPECT_FALSE(Input::GetKey(KeyCode::W));
    }
}

TEST(ScriptedInputTest, TouchesKeepTheirPhasesDeltasAndTaps) {
    testing_support::TestWorld world;
    // Each entry is a finger id and its position. The id ties a finger to itself from one call to
    // the next, and each call gives the complete set.
    ScriptedInput::SetTouches({{3, {100, 100}}, {5, {900, 200}}});
    world.Step();
    ScriptedInput::SetTouches({{3, {110, 100}}, {5, {900, 200}}});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Finger 3 went from x 100 to 110, finger 5 stayed where it was.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
    EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, world.frameDelta());
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    // Leaving finger 3 out lifts it. It is still reported once, as Ended, at 110, 100 where it was
    // last seen.
    ScriptedInput::SetTouches({{5, {900, 200}}});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(110, 100));

    // A second tap soon after at the same place counts two; one elsewhere starts again.
    ScriptedInput::SetTouches({{5, {900, 200}}, {3, {112, 102}}});
    // Finger 3 is back 2 pixels each way from where it lifted, near enough to be the same place.
    // It is listed second here but expected at index 0, before finger 5.
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 2);
    // The empty set lifts both fingers, and the step gives them their Ended frame before finger 3
    // lands somewhere else.
    ScriptedInput::SetTouches({});
    world.Step();
    ScriptedInput::SetTouches({{3, {600, 600}}});
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST(ScriptedInputTest, ScriptCallsInALiveRunAreRefusedWithALogLine) {
    testing_support::TestWorld::Options options;
    options.input = InputSystem::Source::Live;
    testing_support::TestWorld world(options);
    // The refused call must change nothing: the key stays up after the step, and the log names the
    // call.
    ScriptedInput::PressKey(KeyCode::Space);
    world.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(world.log().Contains("ScriptedInput.PressKey"));
}

TEST(ScriptedInputTest, ALockedHiddenCursorIsStillAFinger) {
    testing_support::TestWorld world;
    EXPECT_TRUE(Cursor::visible());  // each run starts with it free
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    // The lock and the hidden cursor must not pin the position: moving from 900, 300 to 920, 310
    // still gives a delta of 20, 10.
    ScriptedInput::PressMouse(0, {900, 300});
    world.Step();
    ScriptedInput::MoveMouse({920, 310});
    world.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 10));
    EXPECT_EQ(Input::mousePosition(), Vector2(920, 310));
}

class KeyBindingTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the world already exists when the objects
    // are created.
    KeyBindingTest() {
        GameObject* hud = GameObject::Create("Hud");
        counter = hud->AddComponent<PressCounter>();
        binding = hud->AddComponent<KeyBinding>();
        // The listener names its object, the component on it, the method by name and, here, no
        // arguments.
        binding->OnPress.AddListener({hud, counter, "Count", {}});
    }
    testing_support::TestWorld world;
    // Both pointers refer to components of the Hud object and are not deleted here.
    PressCounter* counter;
    KeyBinding* binding;
};

TEST_F(KeyBindingTest, ABindingCallsItsMethodOncePerPress) {
    binding->Key = KeyCode::Q;
    binding->AltKey = KeyCode::GamepadLeftShoulder;
    ScriptedInput::PressKey(KeyCode::Q);
    world.Step(10);
    EXPECT_EQ(counter->count, 1);  // held is not pressed again
    // The key has to go up for a frame before the next press can count as a new one.
    ScriptedInput::ReleaseKey(KeyCode::Q);
    world.Step();
    ScriptedInput::PressKey(KeyCode::Q);
    ScriptedInput::PressKey(KeyCode::GamepadLeftShoulder);  // both in one frame: still one press
    world.Step();
    EXPECT_EQ(counter->count, 2);
    ScriptedInput::ReleaseKey(KeyCode::Q);
    ScriptedInput::ReleaseKey(KeyCode::GamepadLeftShoulder);
    world.Step();
    // The alternative key alone is enough. E is not bound and adds nothing, so the count goes from
    // 2 to 3.
    ScriptedInput::PressKey(KeyCode::GamepadLeftShoulder);
    ScriptedInput::PressKey(KeyCode::E);
    world.Step();
    EXPECT_EQ(counter->count, 3);
}

TEST_F(KeyBindingTest, EscapeIsTheDefaultKeyAndAPausedGameStillHearsIt) {
    // No key is assigned in this test, so the binding has its default, and with time stopped the
    // press must still arrive in the same frame.
    Time::SetTimeScale(0);
    ScriptedInput::PressKey(KeyCode::Escape);
    world.Step();
    EXPECT_EQ(counter->count, 1);
    // The scale was set through a static call, so it is put back before the test ends.
    Time::SetTimeScale(1);
}

TEST(KeyBindingSceneTest, ASceneFileNamesItsKeys) {
    // The type must be registered before the scene loads, since the file refers to it only by its
    // name.
    PressCounter::Register();
    testing_support::TempDir content;
    content.Write("build.json", R"({"scenes": ["Level"]})");
    content.Write("scenes/Level.json", R"({"objects": [
      {"name": "Hud", "components": [{"type": "PressCounter"},
        {"type": "KeyBinding", "Key": "C", "AltKey": "GamepadY", "OnPress": [{"target": "@Hud:PressCounter", "method": "Count"}]}]}
    ]})");
    testing_support::TestWorld world(testing_support::TestWorld::Options{.content = content.path()});
    ASSERT_TRUE(world.LoadScene("Level")) << world.scenes().lastError();
    // Pressing the AltKey rather than the Key shows that the second name was read too; the count
    // of 1 also proves that the listener's target was found.
    ScriptedInput::PressKey(KeyCode::GamepadY);
    world.Step();
    EXPECT_EQ(GameObject::Find("Hud")->GetComponent<PressCounter>()->count, 1);

    // Overwrites the scene with a key name that is not known. The load must fail, and the error
    // must name the component and the field.
    content.Write("scenes/Level.json",
                  R"({"objects": [{"name": "Hud", "components": [{"type": "KeyBinding", "Key": "Fire"}]}]})");
    EXPECT_FALSE(world.LoadScene("Level"));
    EXPECT_NE(world.scenes().lastError().find("KeyBinding.Key"), std::string::npos) << world.scenes().lastError();
}

// A finger (or the mouse) on a canvas button clicks it as the interface's pointer; the desktop's
// virtual fingers never do.
TEST(InputPointerTest, AScriptedTapOnACanvasButtonCallsItsBoundMethod) {
    testing_support::TestWorld world;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* object = GameObject::Create("Pause_button", canvas->transform());
    auto* rt = object->AddComponent<RectTransform>();
    // The whole right half of the screen, where the fire finger rests.
    rt->SetAnchors(Vector2(0.5f, 0), Vector2(1, 1));
    // The anchors already span the right half, so a zero SizeDelta makes the button fill exactly
    // that area.
    rt->SizeDelta = Vector2::zero;
    object->AddComponent<Image>();
    auto* button = object->AddComponent<Button>();
    auto* counter = object->AddComponent<PressCounter>();
    button->OnClick.AddListener({object, counter, "Count", {}});
    world.Step();

    // Three quarters of the width lies within the right half, so this point is on the button.
    const Vector2 onIt(static_cast<float>(Screen::width()) * 0.75f, 300);
    ScriptedInput::SetTouches({{1, onIt}});
    world.Step();
    ScriptedInput::SetTouches({});
    world.Step(2);
    EXPECT_EQ(counter->count, 1);

    ScriptedInput::PressMouse(0, onIt);  // pressed and released between two frames: still a click
    ScriptedInput::ReleaseMouse(0, onIt);
    world.Step(3);
    EXPECT_EQ(counter->count, 2);

    // The fire finger that Space brings up rests on this button, yet press and release must leave
    // the count at 2.
    ScriptedInput::PressKey(KeyCode::Space);
    world.Step(2);
    ScriptedInput::ReleaseKey(KeyCode::Space);
    world.Step(2);
    EXPECT_EQ(counter->count, 2);
}

// The bottom-left corner of the screen as an immediate-mode button.
class CornerButton : public Behaviour {
public:
    // GUI rectangles count y from the top, so height - 100 puts the button at the bottom. In touch
    // coordinates it covers x 0 to 200 and y 0 to 100.
    void OnGUI() override { GUI::Button(Rect(0, static_cast<float>(Screen::height()) - 100, 200, 100), "OK"); }
};

// A finger that begins on a canvas graphic that takes the pointer, or on a GUI button, is the
// interface's for as long as it lasts, wherever it moves; one that begins elsewhere never becomes it.
TEST(InputPointerTest, AFingerThatBeginsOnTheInterfaceIsTheInterfacesWhileItLasts) {
    testing_support::TestWorld world;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Adds an Image that fills the area between the two anchors; target says whether it takes the
    // pointer.
    auto place = [&](const char* name, Vector2 anchorMin, Vector2 anchorMax, bool target) {
        GameObject* object = GameObject::Create(name, canvas->transform());
        auto* rt = object->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SizeDelta = Vector2::zero;
        object->AddComponent<Image>()->RaycastTarget = target;
    };
    place("Weapon", Vector2(0.75f, 0), Vector2(1, 0.5f), true);    // bottom right quarter
    place("Backdrop", Vector2(0.5f, 0.5f), Vector2(1, 1), false);  // top right, decoration only
    GameObject::Create("Gui")->AddComponent<CornerButton>();
    world.Step();

    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    struct Case {
        const char* name;
        std::vector<Vector2> path;  // one point a frame, then the lift
        // The onInterface value expected in each frame of the path and in the lift.
        bool interface;
    };
    // Weapon starts at 0.75 w and reaches up to 0.5 h, so 0.9, 0.2 begins on it and 0.6, 0.2
    // beside it. The point 50, 50 is on the corner button. Only the first point of a path decides.
    const Case cases[] = {
        {"on the button, resting", {{w * 0.9f, h * 0.2f}, {w * 0.9f, h * 0.2f}}, true},
        {"on the button, sliding off it", {{w * 0.9f, h * 0.2f}, {w * 0.6f, h * 0.2f}, {w * 0.3f, h * 0.7f}}, true},
        {"off the button, sliding onto it", {{w * 0.6f, h * 0.2f}, {w * 0.9f, h * 0.2f}}, false},
        {"on a graphic that takes no pointer", {{w * 0.9f, h * 0.8f}, {w * 0.9f, h * 0.8f}}, false},
        {"on a GUI button", {{50, 50}, {60, 50}}, true},
        {"on open ground", {{w * 0.25f, h * 0.5f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Vector2& at : c.path) {
            ScriptedInput::SetTouches({{1, at}});
            world.Step();
            ASSERT_EQ(Input::touchCount(), 1);
            EXPECT_EQ(Input::GetTouch(0).onInterface, c.interface);
        }
        // The lift keeps the answer given at the start, even when the finger ended far from where
        // it began.
        ScriptedInput::SetTouches({});
        world.Step();
        ASSERT_EQ(Input::touchCount(), 1);
        EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
        EXPECT_EQ(Input::GetTouch(0).onInterface, c.interface);
        // Clears the Ended touch, so that the next case begins with a new finger and a count of 1.
        world.Step();
    }

    // The desktop's fire key rests a virtual finger at (3/4 w, 1/2 h); on a button it still fires.
    place("Over the fire point", Vector2(0.5f, 0.25f), Vector2(1, 0.75f), true);
    // The new graphic spans 0.5 to 1 of the width and 0.25 to 0.75 of the height, so the fire
    // point at 3/4, 1/2 is inside it.
    world.Step();
    ScriptedInput::PressKey(KeyCode::Space);
    world.Step(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_FALSE(Input::GetTouch(0).onInterface);
    ScriptedInput::ReleaseKey(KeyCode::Space);
    world.Step(2);
}

}  // namespace
}  // namespace input_tests
