/*
 * Loads scenes from JSON files in a temporary content folder and checks what comes out of them.
 * The first test follows one scene all the way: fields are read into components, the overlay is
 * drawn at 2/3 of the canvas size, and a pointer click reaches a method bound in the file. The
 * second feeds in one bad field at a time and checks that the load fails with a message that helps
 * to correct it. Component types defined by the tests must be registered before a scene that names
 * them is loaded.
 */
#include <stb_image_write.h>

#include "engine/core/Describe.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenFill.h"
#include "tests/engine/ui/ClickCounter.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace ui_tests {
namespace {

// Draws a label with the skin its scene gave it, as the flight HUD does.
class SkinnedHud : public Behaviour {
public:
    // Binds the JSON key "skin" to the member, which is how the scene's values get into it.
    static void Describe(TypeInfo<SkinnedHud>& t) { t.Field("skin", &SkinnedHud::skin); }
    void OnGUI() override {
        // GUI::skin is shared by all immediate-mode drawing, and a Label without a style argument
        // takes its look from it, so it has to be set before the call.
        GUI::skin = skin;
        GUI::Label(Rect(980, 20, 200, 50), "HEALTH 100");
    }
    GUISkin skin;
};

// The disabled TweenFill is there to have its fields read without running: if it played, it would
// drive FillAmount from 1 and the half-filled bar checked below would be lost. The skin sets just
// three fields of the label style, which leaves the others to show their defaults. The button's
// handler names its target by object and component, "@Menu:ClickCounter", and the method by its
// name.
constexpr const char* kScene = R"({
  "objects": [
    {"name": "Menu", "components": [{"type": "ClickCounter"}]},
    {"name": "Hud", "components": [{"type": "SkinnedHud",
      "skin": {"label": {"alignment": "UpperRight", "fontSize": 45, "textColor": [0, 0, 0]}}}]},
    {
      "name": "Canvas",
      "components": [{"type": "Canvas", "ReferenceResolution": [1920, 1080]}],
      "children": [
        {
          "name": "Title",
          "components": [
            {"type": "RectTransform", "AnchorMin": [0.5, 1], "AnchorMax": [0.5, 1], "Pivot": [0.5, 1],
             "AnchoredPosition": [0, -40], "SizeDelta": [800, 100]},
            {"type": "Text", "Content": "Contrail", "FontSize": 64, "Alignment": "UpperCenter", "Color": "#ffcc00"}
          ]
        },
        {
          "name": "Fuel",
          "components": [
            {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [0, 0], "Pivot": [0, 0],
             "AnchoredPosition": [100, 100], "SizeDelta": [400, 40]},
            {"type": "Image", "Sprite": "textures/bar.png", "FillMethod": "Horizontal", "FillAmount": 0.5},
            {"type": "TweenFill", "enabled": false, "From": 1, "To": 0, "Duration": 100, "Curve": "EaseOut"}
          ]
        },
        {
          "name": "Play_button",
          "components": [
            {"type": "RectTransform", "SizeDelta": [300, 100]},
            {"type": "Image", "Color": [0.2, 0.4, 0.8, 1]},
            {"type": "Button", "OnClick": [{"target": "@Menu:ClickCounter", "method": "Count"}]}
          ],
          "children": [
            {
              "name": "Label",
              "components": [
                {"type": "RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [0, 0]},
                {"type": "Text", "Content": "Play", "Alignment": "MiddleCenter"}
              ]
            }
          ]
        }
      ]
    }
  ]
})";

TEST(SceneFileTest, ACanvasWithTextImageAndButtonLoadsDrawsAndClicks) {
    ClickCounter::Register();
    TypeRegistry::Instance().Register<SkinnedHud>("SkinnedHud");
    // Declared before the world, so the folder object is still there when the world is destroyed.
    testing_support::TempDir content;
    content.Write("build.json", R"({"scenes": ["Menu"]})");
    content.Write("scenes/Menu.json", kScene);
    // Four opaque green RGBA pixels for a 2 x 2 image; the last argument of the write is the row
    // stride, 2 pixels x 4 bytes = 8.
    const unsigned char green[4 * 4] = {0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    // stbi_write_png does not create folders, so the target folder must exist first.
    std::filesystem::create_directories(content.path() / "textures");
    ASSERT_TRUE(stbi_write_png((content.path() / "textures/bar.png").string().c_str(), 2, 2, 4, green, 8));

    testing_support::TestWorld world(testing_support::TestWorld::Options{.content = content.path()});
    // Against the scene's 1920 x 1080 reference this gives a canvas scale of 2/3, which the
    // positions below rely on.
    Screen::SetSize(1280, 720);
    ASSERT_TRUE(world.LoadScene("Menu")) << world.scenes().lastError();
    world.Step();

    // The skin from the file: the health text right-aligned in the box from x 980 to 1180.
    const GUIStyle& label = GameObject::Find("Hud")->GetComponent<SkinnedHud>()->skin.label;
    EXPECT_EQ(label.alignment, TextAnchor::UpperRight);
    EXPECT_EQ(label.fontSize, 45);
    EXPECT_EQ(label.textColor, Color::black);
    EXPECT_TRUE(label.wordWrap);  // what the file leaves out keeps the default skin's value
    // Starting from 0 makes the check fail if no black vertex was drawn at all. The box is given
    // in pixels, so its right edge stays at 980 + 200 = 1180 whatever the canvas scale.
    float healthRight = 0;
    for (const Vertex2D& v : Overlay::List().vertices()) {
        if (v.color == Color32(0, 0, 0, 255)) healthRight = std::max(healthRight, v.position.x);
    }
    EXPECT_NEAR(healthRight, 1180, 1.0f);

    auto* title = GameObject::Find("Title")->GetComponent<Text>();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->Alignment, TextAnchor::UpperCenter);
    auto* fuel = GameObject::Find("Fuel")->GetComponent<Image>();
    ASSERT_TRUE(fuel && fuel->Sprite);
    EXPECT_EQ(fuel->Sprite->GetPixel(1, 1), Color32(0, 255, 0, 255));
    // Magenta is what a missing sprite is drawn with, so its mention in the log would mean that
    // the bar's file was not found.
    EXPECT_FALSE(world.log().Contains("magenta"));
    auto* tween = fuel->GetComponent<TweenFill>();
    // An ease-out is ahead of a straight line at half time: 1 - (1 - 0.5)^2 = 0.75, where a linear
    // curve would give 0.5.
    EXPECT_NEAR(tween->Curve.Evaluate(0.5f), 0.75f, 1e-5f);

    // Drawn: the title's glyphs and both images, in scene order.
    const auto& commands = Overlay::List().commands();
    bool glyphs = false, sprite = false;
    for (const DrawCommand2D& command : commands) {
        glyphs |= command.texture && command.texture->name.find("DejaVuSans") != std::string::npos;
        sprite |= command.texture == fuel->Sprite.get();
    }
    EXPECT_TRUE(glyphs);
    EXPECT_TRUE(sprite);
    // The fuel bar at canvas (100, 100), 400 x 40, half filled, scaled by 2/3.
    const auto fuelQuad = std::find_if(commands.begin(), commands.end(),
                                       [&](const DrawCommand2D& c) { return c.texture == fuel->Sprite.get(); });
    ASSERT_NE(fuelQuad, commands.end());
    // Two triangles make one quad. The lookups below count on its index order: the first index is
    // the top left corner and the third the bottom right one.
    ASSERT_EQ(fuelQuad->indexCount, 6u);
    const auto& v = Overlay::List().vertices();
    const Vertex2D& topLeft = v[Overlay::List().indices()[fuelQuad->firstIndex]];
    const Vertex2D& bottomRight = v[Overlay::List().indices()[fuelQuad->firstIndex + 2]];
    // The bar runs from x 100 to 100 + 400 x 0.5 = 300 in canvas units, or from 66.67 to 200 in
    // pixels. Its bottom edge is 100 units up, which is 653.33 pixels down from the top.
    EXPECT_NEAR(topLeft.position.x, 100 * 2.0f / 3.0f, 0.01f);
    EXPECT_NEAR(bottomRight.position.x, 300 * 2.0f / 3.0f, 0.01f);
    EXPECT_NEAR(bottomRight.position.y, 720 - 100 * 2.0f / 3.0f, 0.01f);

    // The button sits at the centre of the screen; a click there calls the bound method.
    UIPointer::Press(Vector2(640, 360));
    world.Step();
    UIPointer::Release(Vector2(640, 360));
    // The extra frames would show a click that is raised more than once.
    world.Step(3);
    EXPECT_EQ(GameObject::Find("Menu")->GetComponent<ClickCounter>()->count, 1);
}

TEST(SceneFileTest, BadInterfaceFieldsFailTheLoadWithAMessage) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // For a misspelt name the expected text is one of the valid names, so the message has to list
    // the choices. The curve's keys have times 1 and then 0, which is out of order. The path cases
    // are refused for being absolute or for leaving the content folder.
    const Case cases[] = {
        {R"({"type": "Text", "Alignment": "Sideways"})", "UpperLeft"},
        {R"({"type": "TweenScale", "Curve": "Wobbly"})", "EaseInOut"},
        {R"({"type": "TweenScale", "Curve": [[1, 0], [0, 1]]})", "keys in order of time"},
        {R"({"type": "Image", "Sprite": 5})", "Image.Sprite: expected an image file under content/"},
        {R"({"type": "Image", "Sprite": "/etc/passwd"})", "Image.Sprite: expected an image file under content/"},
        {R"({"type": "Image", "Sprite": "../textures/logo.png"})", "expected an image file under content/"},
        {R"({"type": "Text", "Font": "/dev/zero"})", "Text.Font: expected a font file under content/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        testing_support::TempDir content;
        content.Write("build.json", R"({"scenes": ["Bad"]})");
        // Wraps the component in the smallest scene that can hold it, so that the bad field is the
        // one thing that can fail the load.
        content.Write("scenes/Bad.json",
                      std::string(R"({"objects": [{"name": "X", "components": [)") + c.component + "]}]}");
        testing_support::TestWorld world(testing_support::TestWorld::Options{.content = content.path()});
        EXPECT_FALSE(world.LoadScene("Bad"));
        EXPECT_NE(world.scenes().lastError().find(c.expected), std::string::npos) << world.scenes().lastError();
    }
}

}  // namespace
}  // namespace ui_tests
