/*
 * Checks that drawing a settled interface frame makes no counted allocation. A canvas with twelve
 * labelled buttons and a radial dial is drawn together with immediate-mode GUI calls, each frame
 * bracketed by OnGUIBegin and OnGUIEnd. Three frames run uncounted, then ten run with the shared
 * counter switched on.
 */
#include "engine/ui/Button.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIUtility.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"
#include "tests/support/CountingAllocator.h"

using testing_support::countedAllocations;
using testing_support::countingAllocations;

using namespace engine;

namespace ui_tests {
namespace {

using AllocationTest = UIFixture;

void DrawHud() {
    GUI::color = Color::black;
    GUI::Label(Rect(20, 20, 200, 50), "Kills 12/20");
    GUIUtility::RotateAroundPivot(15, Vector2(960, 540));
    GUI::DrawTexture(Rect(760, 538, 400, 4), Texture::White());
    // The strip's rotation stays in GUI::matrix until it is replaced; without this reset the
    // button would be turned by 15 degrees too.
    GUI::matrix = Matrix4x4::identity;
    GUI::Button(Rect(810, 700, 300, 60), "Main menu");
}

TEST_F(AllocationTest, ASteadyInterfaceFrameAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "allocations are counted in the build without sanitizers";
#endif
    GameObject* canvas = MakeCanvas();
    for (int i = 0; i < 12; ++i) {
        GameObject* button = MakeElement("Button", canvas, Vector2(0.5f, 1), Vector2(0.5f, 1),
                                         Vector2(0, -80.0f * static_cast<float>(i)), Vector2(300, 70));
        button->AddComponent<Image>();
        button->AddComponent<Button>();
        auto* label =
            MakeElement("Label", button, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(280, 60))
                ->AddComponent<Text>();
        label->Content = "Battle mission number " + std::to_string(i);
        label->Alignment = TextAnchor::MiddleCenter;
    }
    auto* dial = MakeElement("Dial", canvas, Vector2(0, 0), Vector2(0, 0), Vector2(50, 50), Vector2(200, 200))
                     ->AddComponent<Image>();
    dial->FillMethod = FillMethod::Radial;
    dial->FillAmount = 0.6f;
    UISystem ui;  // driven by hand, so only the interface's work is counted
    UIPointer::Move(Vector2(960, 1040));
    for (int frame = 0; frame < 3; ++frame) {  // warm up: atlases baked, buffers grown
        ui.OnGUIBegin();
        DrawHud();
        ui.OnGUIEnd();
    }
    const std::size_t vertices = Overlay::List().vertices().size();
    countedAllocations = 0;
    countingAllocations = true;
    for (int frame = 0; frame < 10; ++frame) {
        // Changing the fill from 0 to 0.9 makes the frames differ, so a changing dial has to stay
        // within the grown buffers as well.
        dial->FillAmount = 0.1f * static_cast<float>(frame);
        ui.OnGUIBegin();
        DrawHud();
        ui.OnGUIEnd();
    }
    // Switched off before the checks, so that nothing the test framework allocates is counted.
    countingAllocations = false;
    EXPECT_EQ(countedAllocations, 0);
    // Each label has at least 20 non-space characters (6 + 7 + 6 + 1), and 960 is four vertices
    // for each of those over twelve labels.
    EXPECT_GT(vertices, 12u * 4u * 20u);  // the frame did draw the whole interface
}

}  // namespace
}  // namespace ui_tests
