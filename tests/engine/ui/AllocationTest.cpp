#include <cstdlib>
#include <new>

#include "engine/ui/Button.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIUtility.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/engine/ui/UIFixture.h"

namespace {

// Counts every plain operator new of this test program while counting is on. The replacements pair
// malloc with free on purpose; GCC cannot see that both sides are replaced.
bool counting = false;
int allocations = 0;

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)  // the sanitizer owns allocation; the count is taken without it
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

using namespace engine;

namespace ui_tests {
namespace {

using AllocationTest = UIFixture;

void DrawHud() {
    GUI::color = Color::black;
    GUI::Label(Rect(20, 20, 200, 50), "Kills 12/20");
    GUIUtility::RotateAroundPivot(15, Vector2(960, 540));
    GUI::DrawTexture(Rect(760, 538, 400, 4), Texture::White());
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
    allocations = 0;
    counting = true;
    for (int frame = 0; frame < 10; ++frame) {
        dial->FillAmount = 0.1f * static_cast<float>(frame);
        ui.OnGUIBegin();
        DrawHud();
        ui.OnGUIEnd();
    }
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(vertices, 12u * 4u * 20u);  // the frame did draw the whole interface
}

}  // namespace
}  // namespace ui_tests
