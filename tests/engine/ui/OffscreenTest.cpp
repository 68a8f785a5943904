/*
 * Renders a small interface to an offscreen frame and checks single pixels of it, so the path from
 * components to captured image is covered as a whole. The canvas elements are laid out in 1920 x
 * 1080 units and land on a 1280 x 720 frame, a scale of 2/3, while the caption is placed directly
 * in pixels.
 */
#include "engine/render/RenderSystem.h"
#include "engine/render/RgbImage.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace ui_tests {
namespace {

// Draws a white label through the immediate-mode GUI over the canvas.
class Caption : public Behaviour {
public:
    void OnGUI() override {
        GUIStyle style;
        style.fontSize = 40;
        GUI::Label(Rect(40, 600, 600, 80), "Mission Complete", style);
    }
};

TEST(OffscreenTest, TheInterfaceIsInTheCapturedFrame) {
    testing_support::TestWorld::Options options;
    options.render = RenderBackendKind::Offscreen;
    testing_support::TestWorld world(options);
    ASSERT_EQ(Screen::width(), 1280);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto element = [&](const char* name, Vector2 anchor, Vector2 size) {
        GameObject* object = GameObject::Create(name, canvas->transform());
        auto* rt = object->AddComponent<RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SizeDelta = size;
        return object->AddComponent<Image>();
    };
    element("Panel", Vector2(0.5f, 0.5f), Vector2(600, 300))->Color = Color(0, 0, 1, 1);
    element("Missing", Vector2(0.25f, 0.75f), Vector2(150, 150))->Sprite =
        ResourceCache::Get<Texture>("textures/absent.png");
    GameObject::Create("Hud")->AddComponent<Caption>();
    world.Step(2);

    RgbImage frame;
    ASSERT_TRUE(world.render().ReadFrame(frame));
    ASSERT_EQ(frame.width, 1280);
    ASSERT_EQ(frame.height, 720);
    // The panel's 600 x 300 units become 400 x 200 pixels around the centre, so this pixel is well
    // inside it.
    const Color32 panel = frame.GetPixel(640, 360);
    EXPECT_TRUE(panel.b > 200 && panel.r < 30 && panel.g < 30) << panel;
    // The missing sprite shows magenta where it stands: canvas (480, 810) is pixel (320, 180).
    const Color32 missing = frame.GetPixel(320, 180);
    EXPECT_TRUE(missing.r > 200 && missing.g < 30 && missing.b > 200);
    // The caption's glyphs: white pixels in its box.
    int bright = 0;
    // The loops cover the caption's own rectangle, so the two must change together. Counting by
    // green leaves out the blue panel and the magenta square, which have almost none.
    for (int y = 600; y < 680; ++y) {
        for (int x = 40; x < 640; ++x) bright += frame.GetPixel(x, y).g > 200;
    }
    EXPECT_GT(bright, 300);
}

}  // namespace
}  // namespace ui_tests
