// The interface's share of a frame: a menu-sized canvas (panels, 40 buttons with labels, filled
// bars, a paragraph of wrapped text, running tweens) and a HUD drawn through the immediate-mode GUI,
// at 1280 x 720 with no renderer. Reports the overlay's vertices and draw commands.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/app/EngineTypes.h"
#include "engine/app/Runtime.h"
#include "engine/core/Core.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIUtility.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/UIPointer.h"

using namespace engine;

namespace {

class BenchHud : public Behaviour {
public:
    void OnGUI() override {
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        GUI::color = Color::black;
        GUI::skin.label.fontSize = 45;
        GUI::Label(Rect(20, 20, 200, 50), "Kills 12/20");
        // GUI colour and skin are shared state, so a setting holds for later calls: the right
        // alignment set here governs the two labels that follow.
        GUI::skin.label.alignment = TextAnchor::UpperRight;
        GUI::Label(Rect(w - 300, 20, 200, 50), "HEALTH 100");
        GUI::Label(Rect(w - 230, h - 260, 200, 30), "Reloading 37%");
        // The rotation would apply to everything drawn after it, so the matrix is put back before
        // the button. At 1280 x 720 the bar spans 440 to 840 by 358 to 362, centred on the pivot
        // at 640, 360, and so turns about its own middle.
        const Matrix4x4 saved = GUI::matrix;
        GUIUtility::RotateAroundPivot(12, Vector2(w / 2, h / 2));
        GUI::DrawTexture(Rect(w / 2 - 200, h / 2 - 2, 400, 4), Texture::White());
        GUI::matrix = saved;
        if (GUI::Button(Rect(w / 2 - 150, h / 2 + 160, 300, 60), "Main menu")) ++clicks;
    }
    int clicks = 0;
};

// Pins both anchors to one point of the parent, so the element has a fixed size rather than one
// that follows the parent's; labels use Stretch instead.
RectTransform* Element(GameObject* object, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rt = object->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->AnchoredPosition = position;
    rt->SizeDelta = size;
    return rt;
}

void BM_InterfaceFrame(benchmark::State& state) {
    RegisterEngineTypes();
    Runtime::Options options;
    options.content = std::filesystem::path(__FILE__).parent_path().parent_path() / "content";
    Runtime runtime(options);
    Screen::SetSize(1280, 720);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    for (int p = 0; p < 4; ++p) {
        GameObject* panel = GameObject::Create("Panel", canvas->transform());
        Element(panel, Vector2(0.125f + 0.25f * static_cast<float>(p), 0.5f), Vector2::zero, Vector2(440, 1000));
        panel->AddComponent<Image>()->Color = Color(0, 0, 0, 0.5f);
        for (int b = 0; b < 10; ++b) {
            GameObject* button = GameObject::Create("Button", panel->transform());
            // Rows are 90 apart and 70 tall, which leaves gaps of 20; the last, b = 9, sits at
            // -870, within the panel's 1000.
            Element(button, Vector2(0.5f, 1), Vector2(0, -60 - 90 * static_cast<float>(b)), Vector2(380, 70));
            button->AddComponent<Image>();
            button->AddComponent<Button>();
            auto* slide = button->AddComponent<TweenPosition>();
            slide->From = Vector3(-400, 0, 0);
            // PingPong runs back and forth without ending, so all 40 tweens are still moving in
            // the timed frames.
            slide->Style = TweenStyle::PingPong;
            GameObject* label = GameObject::Create("Label", button->transform());
            label->AddComponent<RectTransform>()->Stretch();
            auto* text = label->AddComponent<Text>();
            text->Content = "Battle mission " + std::to_string(p * 10 + b);
            text->Alignment = TextAnchor::MiddleCenter;
        }
    }
    GameObject* fuel = GameObject::Create("Fuel", canvas->transform());
    Element(fuel, Vector2(0.5f, 0), Vector2(0, 60), Vector2(600, 30));
    auto* bar = fuel->AddComponent<Image>();
    bar->FillMethod = FillMethod::Radial;
    bar->FillAmount = 0.6f;
    GameObject* story = GameObject::Create("Story", canvas->transform());
    Element(story, Vector2(0.5f, 0.5f), Vector2::zero, Vector2(900, 400));
    std::string paragraph;
    // Twelve copies of a 49-character sentence make 588 characters, far too long for one line of
    // the 900-wide box, so the text has to wrap.
    for (int i = 0; i < 12; ++i) paragraph += "Fly through every ring before the fuel runs out. ";
    story->AddComponent<Text>()->Content = paragraph;
    GameObject::Create("Hud")->AddComponent<BenchHud>();
    // The middle of the screen, away from the HUD's button, which starts at y 520; nothing here
    // presses, so clicks stays 0.
    UIPointer::Move(Vector2(640, 360));
    // One frame outside the timing takes the components' first-time work.
    runtime.engine().Frame(1.0f / 60.0f);

    for (auto _ : state) runtime.engine().Frame(1.0f / 60.0f);
    // Read from the list the last frame left behind, so the counts are for one frame, not a sum.
    state.counters["vertices"] = static_cast<double>(Overlay::List().vertices().size());
    state.counters["commands"] = static_cast<double>(Overlay::List().commands().size());
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
