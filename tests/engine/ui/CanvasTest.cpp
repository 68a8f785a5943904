/*
 * Checks where canvas elements end up on screen and in what order they are drawn. The tests set a
 * screen size, build a small hierarchy, step the world once to lay it out and draw it, then read
 * the result from the overlay's draw list. Layout positions count up from the bottom of the
 * screen, while drawn vertices count down from the top, so expected y values are flipped. Widgets
 * drawn as one plain quad take four vertices, which lets a test find a widget by its vertex index.
 */
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace ui_tests {
namespace {

using CanvasTest = UIFixture;

struct ScreenCase {
    int width, height;
    float scale;  // expected screen pixels per canvas unit
};

// The smaller of the two ratios to the 1920 x 1080 reference.
const ScreenCase kScreens[] = {
    {1920, 1080, 1.0f}, {1280, 720, 2.0f / 3.0f}, {1024, 768, 1024.0f / 1920.0f}, {2340, 1080, 1.0f}};

// At 1024 x 768 the ratios are 1024 / 1920 = 0.533 and 768 / 1080 = 0.711, so the width decides.
// At 2340 x 1080 they are 1.219 and 1, so the height does.
TEST_F(CanvasTest, ScaleFollowsTheSmallerRatioToTheReference) {
    auto* canvas = MakeCanvas()->GetComponent<Canvas>();
    for (const ScreenCase& c : kScreens) {
        Screen::SetSize(c.width, c.height);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale) << c.width << "x" << c.height;
        // The canvas measures the screen in its own units: 1024 x 768 at scale 0.533 gives 1920 x
        // 1440, taller than the reference.
        EXPECT_NEAR(canvas->size().x, static_cast<float>(c.width) / c.scale, 1e-2f);
        EXPECT_NEAR(canvas->size().y, static_cast<float>(c.height) / c.scale, 1e-2f);
    }
}

struct AnchorCase {
    const char* name;
    Vector2 anchor, pivot, position;
    // Expected overlay rectangle as a function of screen size W, H and scale s:
    // x = ax * W + bx * s, y = ay * H + by * s (top left corner); size 200 x 100 times s.
    float ax, bx, ay, by;
};

TEST_F(CanvasTest, AnchorsHoldElementsToTheirCornersAtEveryScreenSize) {
    GameObject* canvas = MakeCanvas();
    // For "top right" the pivot is the element's right edge, 20 units in from the screen's, so the
    // left edge is at 20 + 200 = 220 units from it and the top 30 down. For "bottom left" the
    // lower edge is 30 up, which puts the top at 30 + 100 = 130 above the screen's bottom.
    const AnchorCase cases[] = {
        {"top right", {1, 1}, {1, 1}, {-20, -30}, 1, -220, 0, 30},
        {"bottom left", {0, 0}, {0, 0}, {20, 30}, 0, 20, 1, -130},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, 0.5f, -100, 0.5f, -50},
        {"top centre, pivot at its top", {0.5f, 1}, {0.5f, 1}, {0, -10}, 0.5f, -100, 0, 10},
    };
    for (const ScreenCase& screen : kScreens) {
        Screen::SetSize(screen.width, screen.height);
        for (const AnchorCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(screen.width) + "x" +
                         std::to_string(screen.height));
            GameObject* element = MakeElement(c.name, canvas, c.anchor, c.pivot, c.position, Vector2(200, 100));
            element->AddComponent<Image>();
            world.Step();
            const float s = screen.scale, w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
            const Rect drawn = Bounds();
            EXPECT_NEAR(drawn.xMin(), c.ax * w + c.bx * s, 0.01f);
            EXPECT_NEAR(drawn.yMin(), c.ay * h + c.by * s, 0.01f);
            EXPECT_NEAR(drawn.width, 200 * s, 0.01f);
            EXPECT_NEAR(drawn.height, 100 * s, 0.01f);
            // Removed within the loop, so the bounds measured in the next round belong to the next
            // element alone.
            Object::DestroyImmediate(element);
        }
    }
}

TEST_F(CanvasTest, StretchedChildrenFollowTheirParentsRectangleAndScale) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel =
        MakeElement("Panel", canvas, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(800, 400));
    GameObject* inner = GameObject::Create("Inner", panel->transform());
    auto* rt = inner->AddComponent<RectTransform>();
    rt->Stretch();
    rt->SizeDelta = Vector2(-40, -40);  // 20 units of margin on each side
    inner->AddComponent<Image>();
    panel->transform()->SetLocalScale(Vector3(0.5f, 0.5f, 1));  // as a scale tween halfway in
    world.Step();
    const Rect drawn = Bounds();
    // Stretching gives 800 - 40 = 760 by 400 - 40 = 360 units, and the panel's scale of 0.5 halves
    // that to 380 x 180 around the unchanged centre.
    EXPECT_NEAR(drawn.width, 380, 0.01f);
    EXPECT_NEAR(drawn.height, 180, 0.01f);
    EXPECT_NEAR(drawn.center().x, 960, 0.01f);
    EXPECT_NEAR(drawn.center().y, 540, 0.01f);
    EXPECT_TRUE(rt->laidOut());
    // The rectangle is in the element's own units, so the parent's scale does not show in it: 760,
    // not 380.
    EXPECT_NEAR(rt->rect().width, 760, 0.01f);
}

TEST_F(CanvasTest, WidgetsDrawInHierarchyOrderChildrenOverParents) {
    GameObject* canvas = MakeCanvas();
    GameObject* back =
        MakeElement("Back", canvas, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(300, 300));
    back->AddComponent<Image>()->Color = Color::red;
    MakeElement("Child", back, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(100, 100))
        ->AddComponent<Image>()
        ->Color = Color::green;
    MakeElement("Front", canvas, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(50, 50))
        ->AddComponent<Image>()
        ->Color = Color::blue;
    GameObject* hidden =
        MakeElement("Hidden", canvas, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(50, 50));
    hidden->AddComponent<Image>();
    hidden->SetActive(false);
    world.Step();
    const auto& v = Overlay::List().vertices();
    // Three visible images of four vertices each; the inactive one adds none. Back therefore
    // starts at vertex 0, Child at 4 and Front at 8. Child comes before Front because a widget's
    // children are drawn before its next sibling.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color, Color32(Color::red));
    EXPECT_EQ(v[4].color, Color32(Color::green));
    EXPECT_EQ(v[8].color, Color32(Color::blue));
    EXPECT_EQ(Overlay::List().commands().size(), 1u);  // one texture, one clip: one draw
}

TEST_F(CanvasTest, TheTransformsLocalPositionOffsetsTheAnchoredPlace) {
    GameObject* canvas = MakeCanvas();
    GameObject* button = MakeElement("Play", canvas, Vector2(0, 0), Vector2(0, 0), Vector2(100, 100), Vector2(200, 50));
    button->AddComponent<Image>();
    button->transform()->SetLocalPosition(Vector3(-300, 40, 0));  // where a position tween holds it
    world.Step();
    const Rect drawn = Bounds();
    // The offset adds to the anchored place: x is 100 - 300 = -200, and the lower edge is 100 + 40
    // = 140 above the bottom. The element is partly off screen, and its bounds are not cut at the
    // edge.
    EXPECT_NEAR(drawn.xMin(), -200, 0.01f);
    EXPECT_NEAR(drawn.yMax(), 1080 - 140, 0.01f);
}

}  // namespace
}  // namespace ui_tests

namespace ui_tests {
namespace {

TEST_F(CanvasTest, PlainImagesBetweenTextsShareTheTextsDrawCall) {
    GameObject* canvas = MakeCanvas();
    for (int i = 0; i < 8; ++i) {
        GameObject* button = MakeElement("Button", canvas, Vector2(0.5f, 1), Vector2(0.5f, 1),
                                         Vector2(0, -100.0f * static_cast<float>(i)), Vector2(300, 80));
        button->AddComponent<Image>()->Color = Color(0.2f, 0.3f, 0.9f, 1);
        GameObject* label =
            MakeElement("Label", button, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(280, 60));
        label->AddComponent<Text>()->Content = "Mission " + std::to_string(i);
    }
    world.Step();
    const DrawList2D& list = Overlay::List();
    // The first image has nothing before it; everything after rides on the glyph atlas.
    ASSERT_EQ(list.commands().size(), 2u);
    // A plain image needs no texture, so the first draw has none. The later images could break the
    // batch between two labels, but they take on the atlas instead.
    EXPECT_EQ(list.commands()[0].texture, nullptr);
    const Texture* atlas = list.commands()[1].texture;
    ASSERT_NE(atlas, nullptr);
    // A plain quad drawn on the atlas samples a solid texel: it keeps its colour.
    const Color32 blue = Color(0.2f, 0.3f, 0.9f, 1);
    // Starts past the first button's four vertices, which have the same colour but belong to the
    // untextured draw.
    const auto second = std::find_if(list.vertices().begin() + 4, list.vertices().end(),
                                     [&](const Vertex2D& v) { return v.color == blue; });  // the second button
    ASSERT_NE(second, list.vertices().end());
    const Vertex2D& plain = *second;
    // Scales the 0 to 1 texture coordinate to a texel index. That texel must be opaque white,
    // because the vertex colour is multiplied by it.
    const int x = static_cast<int>(plain.uv.x * static_cast<float>(atlas->width()));
    const int y = static_cast<int>(plain.uv.y * static_cast<float>(atlas->height()));
    EXPECT_EQ(atlas->GetPixel(x, y), Color32(255, 255, 255, 255));
}

}  // namespace
}  // namespace ui_tests

namespace ui_tests {
namespace {

TEST_F(CanvasTest, CanvasesDrawBySortOrderThenInTheOrderTheyWereEnabled) {
    struct Layer {
        int sortOrder;
        Color color;
    };
    // Two layers share order 5, red made before blue, so the tie shows that equal orders keep the
    // order of creation. Sorted, the four give -1 yellow, 0 green, 5 red, 5 blue.
    const Layer layers[] = {{5, Color::red}, {0, Color::green}, {5, Color::blue}, {-1, Color::yellow}};
    for (const Layer& layer : layers) {
        GameObject* canvas = MakeCanvas();
        canvas->GetComponent<Canvas>()->SortOrder = layer.sortOrder;
        MakeElement("Panel", canvas, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(10, 10))
            ->AddComponent<Image>()
            ->Color = layer.color;
    }
    world.Step();
    const auto& v = Overlay::List().vertices();
    ASSERT_EQ(v.size(), 16u);
    const Color expected[] = {Color::yellow, Color::green, Color::red, Color::blue};
    // Each canvas holds one image, so the canvas drawn at place i starts at vertex 4 * i.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(v[static_cast<std::size_t>(4 * i)].color, Color32(expected[i])) << i;
}

}  // namespace
}  // namespace ui_tests

namespace ui_tests {
namespace {

TEST_F(CanvasTest, AnElementCanBePutOnAScreenPointUnderAScaledRotatedParent) {
    // At this size a canvas unit is 2/3 of a pixel, so mixing up units and pixels would show in
    // the result.
    Screen::SetSize(1280, 720);
    GameObject* canvas = MakeCanvas();
    GameObject* panel =
        MakeElement("Markers", canvas, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2(100, 0), Vector2(600, 400));
    // With the parent doubled, turned by 30 degrees and placed off centre, the screen point has to
    // be taken back through all three to reach the marker's own position.
    panel->transform()->SetLocalScale(Vector3(2, 2, 1));
    panel->transform()->SetLocalEulerAngles(Vector3(0, 0, 30));
    GameObject* marker = MakeElement("Box", panel, Vector2(0, 0), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(40, 40));
    marker->AddComponent<Image>();
    auto* rt = marker->GetComponent<RectTransform>();
    world.Step();
    for (Vector2 target : {Vector2(200, 150), Vector2(1000, 600)}) {
        rt->SetScreenPosition(target);
        // Read once before the step, since the new place must be visible at once, and again after
        // it, since layout must not move the marker.
        EXPECT_NEAR(rt->screenPosition().x, target.x, 1e-2f);
        world.Step();
        EXPECT_NEAR(rt->screenPosition().x, target.x, 1e-2f) << target;
        EXPECT_NEAR(rt->screenPosition().y, target.y, 1e-2f) << target;
        EXPECT_NEAR(Bounds().center().x, target.x, 1e-2f);
        // Screen points count up and drawn ones down, so a target y of 150 is drawn at 720 - 150 =
        // 570. The marker's pivot is its middle, so the centre of its bounds is the target even
        // when it is turned.
        EXPECT_NEAR(Bounds().center().y, 720 - target.y, 1e-2f);
    }
}

}  // namespace
}  // namespace ui_tests
