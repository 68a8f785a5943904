/*
 * Drives buttons with scripted pointer input and checks which ones report a click, and how they
 * look while it happens. Each test builds widgets on the fixture's canvas, steps the world so they
 * are laid out, then clicks at screen points and reads the counters bound to the buttons. The
 * cases cover hit areas, switched-off elements, overlap, hit filters, state tints and instantiated
 * copies.
 */
#include <functional>
#include <map>

#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/ClickCounter.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace ui_tests {
namespace {

// Accepts the pointer only while its switch is on: a hit filter as the game writes them.
class Gate : public Behaviour, public RaycastFilter {
public:
    // The answer ignores the point and the camera, so a test decides the outcome by open alone.
    bool IsRaycastLocationValid(const Vector2&, const Camera*) const override { return open; }
    bool open = true;
};

// The counters sit together on a separate listener object, so switching a button or the canvas off
// leaves them untouched.
class ButtonTest : public UIFixture {
protected:
    ButtonTest() : canvas(MakeCanvas()), listener(GameObject::Create("Menu")) {}

    // A 300 x 100 button centred at canvas point (x, y) whose click calls its own counter.
    Button* MakeButton(const std::string& name, float x, float y) {
        GameObject* object =
            MakeElement(name, canvas, Vector2::zero, Vector2(0.5f, 0.5f), Vector2(x, y), Vector2(300, 100));
        object->AddComponent<Image>();
        auto* button = object->AddComponent<Button>();
        auto* counter = listener->AddComponent<ClickCounter>();
        // All counters share one object and one method name, so the binding names the component
        // itself to tell them apart.
        button->OnClick.AddListener({listener, counter, "Count", {}});
        counters[button] = counter;
        return button;
    }
    // Valid just for buttons made by MakeButton: for another key, operator[] would insert a null
    // counter, which is dereferenced at once.
    int Clicks(Button* button) { return counters[button]->count; }

    GameObject* canvas;
    GameObject* listener;
    std::map<Button*, ClickCounter*> counters;
};

struct ClickCase {
    const char* name;
    Vector2 press, release;
    int clicks;
};

TEST_F(ButtonTest, AScriptedClickCallsTheBoundMethodOnce) {
    Button* button = MakeButton("Play_button", 500, 400);
    world.Step();
    // The button covers x 350 to 650 and y 350 to 450. So (360, 355) and (640, 445) lie just
    // inside opposite corners, while x 700 and 900 are off it. A click needs both ends on the
    // button.
    const ClickCase cases[] = {
        {"press and release on it", {500, 400}, {500, 400}, 1},
        {"on its corner", {360, 355}, {640, 445}, 1},
        {"released off it", {500, 400}, {900, 400}, 0},
        {"pressed off it", {900, 400}, {500, 400}, 0},
        {"beside it", {700, 400}, {700, 400}, 0},
    };
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        counters[button]->count = 0;
        Click(c.press, c.release);
        // The extra frames would show a click that is reported more than once.
        world.Step(5);
        EXPECT_EQ(Clicks(button), c.clicks);
    }
}

TEST_F(ButtonTest, APressAndReleaseBetweenTwoFramesStillClick) {
    Button* button = MakeButton("Play_button", 500, 400);
    world.Step();
    UIPointer::Press(Vector2(500, 400));
    // No frame runs between press and release, so by the next step the pointer is already up. The
    // click is found only if both events are kept until then; looking at the current pointer state
    // would miss it.
    UIPointer::Release(Vector2(500, 400));
    world.Step(2);
    EXPECT_EQ(Clicks(button), 1);
}

TEST_F(ButtonTest, InactiveOrDisabledElementsReachNothing) {
    Button* button = MakeButton("battleOne_button", 500, 400);
    struct Case {
        const char* name;
        std::function<void()> off, on;
    };
    // Each case takes away one condition for a click and then restores it, so the next case starts
    // from a working button.
    const Case cases[] = {
        {"object inactive", [&] { button->gameObject()->SetActive(false); },
         [&] { button->gameObject()->SetActive(true); }},
        {"canvas inactive", [&] { canvas->SetActive(false); }, [&] { canvas->SetActive(true); }},
        {"button disabled", [&] { button->SetEnabled(false); }, [&] { button->SetEnabled(true); }},
        {"not interactable", [&] { button->Interactable = false; }, [&] { button->Interactable = true; }},
        {"graphic disabled", [&] { button->GetComponent<Image>()->SetEnabled(false); },
         [&] { button->GetComponent<Image>()->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        counters[button]->count = 0;
        c.off();
        // Runs a frame in the switched-off state before the click is tried.
        world.Step();
        Click(Vector2(500, 400));
        EXPECT_EQ(Clicks(button), 0);
        c.on();
        world.Step();
        Click(Vector2(500, 400));
        EXPECT_EQ(Clicks(button), 1);  // the same click works once it is back
    }
}

TEST_F(ButtonTest, TheTopmostWidgetTakesThePointer) {
    Button* below = MakeButton("Below", 500, 400);
    Button* above = MakeButton("Above", 600, 400);  // later sibling: drawn over the overlap
    world.Step();
    // Below covers x 350 to 650 and Above 450 to 750, so x 550 lies on both.
    Click(Vector2(550, 400));
    EXPECT_EQ(Clicks(above), 1);
    EXPECT_EQ(Clicks(below), 0);

    // A plain image on top blocks; without RaycastTarget it lets the pointer through.
    GameObject* cover =
        MakeElement("Cover", canvas, Vector2::zero, Vector2(0.5f, 0.5f), Vector2(550, 400), Vector2(50, 50));
    auto* image = cover->AddComponent<Image>();
    Click(Vector2(550, 400));
    // The cover has no button, yet the click stops there: Above keeps its earlier count of 1.
    EXPECT_EQ(Clicks(above), 1);
    image->RaycastTarget = false;
    Click(Vector2(550, 400));
    EXPECT_EQ(Clicks(above), 2);

    // A button's own label (a child Text) clicks the button.
    GameObject* label = MakeElement("Label", above->gameObject(), Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f),
                                    Vector2::zero, Vector2(200, 60));
    auto* text = label->AddComponent<Text>();
    text->Content = "Play";
    // Makes the text itself take the hit, so the click has to pass from the child to the button on
    // its parent.
    text->RaycastTarget = true;
    Click(Vector2(600, 400));
    EXPECT_EQ(Clicks(above), 3);
}

TEST_F(ButtonTest, AHitFilterThatRefusesPassesThePointerToWhatIsBeneath) {
    Button* below = MakeButton("Below", 500, 400);
    Button* above = MakeButton("Above", 600, 400);
    auto* gate = above->gameObject()->AddComponent<Gate>();
    // Above is still drawn on top at the clicked point; only the filter's refusal lets the click
    // fall to Below.
    gate->open = false;
    world.Step();
    Click(Vector2(550, 400));
    EXPECT_EQ(Clicks(above), 0);
    EXPECT_EQ(Clicks(below), 1);
    gate->open = true;
    Click(Vector2(550, 400));
    EXPECT_EQ(Clicks(above), 1);
    // The counts are not reset between the two clicks, so 1 here means Below got nothing from the
    // second.
    EXPECT_EQ(Clicks(below), 1);
}

TEST_F(ButtonTest, TheTargetGraphicIsTintedForTheButtonsState) {
    Button* button = MakeButton("Play_button", 500, 400);
    Image* image = button->GetComponent<Image>();
    // Parks the pointer off the button, so that the first state read is not a highlighted one.
    UIPointer::Move(Vector2(100, 100));
    world.Step();
    EXPECT_EQ(button->state(), Button::State::Normal);
    UIPointer::Move(Vector2(500, 400));
    world.Step();
    EXPECT_EQ(button->state(), Button::State::Highlighted);
    EXPECT_EQ(image->tint(), button->HighlightedColor);
    UIPointer::Press(Vector2(500, 400));
    world.Step();
    EXPECT_EQ(button->state(), Button::State::Pressed);
    // Looks at the drawn colour and not just the state. The button's image is the only widget on
    // the canvas, so vertex 0 is one of its corners.
    EXPECT_EQ(Overlay::List().vertices()[0].color, Color32(button->PressedColor));
    UIPointer::Release(Vector2(500, 400));
    // The pointer still rests on the button after the release, so Disabled has to win over
    // Highlighted.
    button->Interactable = false;
    world.Step();
    EXPECT_EQ(button->state(), Button::State::Disabled);
}

}  // namespace
}  // namespace ui_tests

namespace ui_tests {
namespace {

TEST_F(ButtonTest, AnInstantiatedButtonKeepsItsLayoutLookAndBinding) {
    Button* original = MakeButton("Marker", 500, 400);
    original->GetComponent<Image>()->Sprite = std::make_shared<Texture>(2, 2);
    GameObject* copy = Object::Instantiate(original->gameObject(), canvas->transform());
    auto* rt = copy->GetComponent<RectTransform>();
    ASSERT_TRUE(rt);
    EXPECT_EQ(rt->SizeDelta, Vector2(300, 100));
    // Compares the pointers: the copy must share the original's texture, not hold a duplicate of
    // it.
    EXPECT_EQ(copy->GetComponent<Image>()->Sprite, original->GetComponent<Image>()->Sprite);
    // Moved well clear of the original, whose right edge is at x 650, so the click can land on the
    // copy alone.
    copy->GetComponent<RectTransform>()->AnchoredPosition = Vector2(1500, 400);
    world.Step();
    Click(Vector2(1500, 400));  // the copy's click reaches the original's listener
    // The copy has no entry in counters. Its binding points to a listener outside the copied
    // object, so it must still name the original's counter.
    EXPECT_EQ(Clicks(original), 1);
}

}  // namespace
}  // namespace ui_tests
