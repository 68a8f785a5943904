/*
 * Checks how an Image fills, tints and falls back by stepping a headless world and reading back
 * the overlay's draw list. Each test puts a single Image on a canvas, sets its fields and steps
 * the world so that the overlay is drawn again. The result is then measured as triangle area and
 * vertex bounds, or read from the draw commands. Area and Bounds take in the whole overlay, so the
 * expected numbers hold only while nothing else is drawn.
 */
#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace ui_tests {
namespace {

using ImageTest = UIFixture;

// One fill setting and where it must land. What origin means depends on the method: 0 is the left
// or the bottom edge and 1 the opposite one for straight fills, while a radial fill starts at the
// bottom with 0 and at the top with 2.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    Rect quarter;  // the part of the element's rectangle (overlay pixels) that must hold the fill
};

// A 400 x 200 element whose rectangle is (760, 440)-(1160, 640) in overlay pixels.
TEST_F(ImageTest, AQuarterFillCoversAQuarterOfTheRectangleFromItsOrigin) {
    GameObject* canvas = MakeCanvas();
    GameObject* bar =
        MakeElement("Fuel", canvas, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(400, 200));
    auto* image = bar->AddComponent<Image>();
    image->FillAmount = 0.25f;
    const FillCase cases[] = {
        {"horizontal from the left", FillMethod::Horizontal, 0, true, Rect(760, 440, 100, 200)},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, Rect(1060, 440, 100, 200)},
        {"vertical from the bottom", FillMethod::Vertical, 0, true, Rect(760, 590, 400, 50)},
        {"vertical from the top", FillMethod::Vertical, 1, true, Rect(760, 440, 400, 50)},
        // Clockwise from the bottom sweeps through the bottom-left quadrant.
        {"radial from the bottom, clockwise", FillMethod::Radial, 0, true, Rect(760, 540, 200, 100)},
        {"radial from the bottom, anticlockwise", FillMethod::Radial, 0, false, Rect(960, 540, 200, 100)},
        {"radial from the top, clockwise", FillMethod::Radial, 2, true, Rect(960, 440, 200, 100)},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        image->FillMethod = c.method;
        image->FillOrigin = c.origin;
        image->FillClockwise = c.clockwise;
        world.Step();
        // Area and bounds are both needed: the area, 20000 square pixels here, would also fit a
        // fill from the wrong side, and the bounds would also fit a quarter with a piece missing.
        EXPECT_NEAR(Area(), 400.0f * 200.0f * 0.25f, 1.0f);
        const Rect drawn = Bounds();
        EXPECT_NEAR(drawn.xMin(), c.quarter.xMin(), 0.01f);
        EXPECT_NEAR(drawn.xMax(), c.quarter.xMax(), 0.01f);
        EXPECT_NEAR(drawn.yMin(), c.quarter.yMin(), 0.01f);
        EXPECT_NEAR(drawn.yMax(), c.quarter.yMax(), 0.01f);
    }
}

TEST_F(ImageTest, RadialFillGrowsWithTheAmount) {
    GameObject* canvas = MakeCanvas();
    auto* image =
        MakeElement("Dial", canvas, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(300, 300))
            ->AddComponent<Image>();
    image->FillMethod = FillMethod::Radial;
    // At 0.125 the sweep ends on the square's diagonal and covers half of one 150 x 150 quadrant:
    // 11250 square pixels, which is 90000 x 0.125.
    for (float amount : {0.0f, 0.125f, 0.5f, 0.75f, 1.0f}) {
        image->FillAmount = amount;
        world.Step();
        EXPECT_NEAR(Area(), 300.0f * 300.0f * amount, 1.0f) << amount;
    }
}

TEST_F(ImageTest, ASpriteIsDrawnWithItsTextureTintedByTheColour) {
    GameObject* canvas = MakeCanvas();
    auto* image = MakeElement("Logo", canvas, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(64, 64))
                      ->AddComponent<Image>();
    image->Sprite = std::make_shared<Texture>(2, 2);
    image->Color = Color(1, 0, 0, 0.5f);
    world.Step();
    const auto& commands = Overlay::List().commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].texture, image->Sprite.get());
    EXPECT_EQ(Overlay::List().vertices()[0].color, Color32(Color(1, 0, 0, 0.5f)));
}

TEST_F(ImageTest, AMissingSpriteLogsOnceAndShowsMagenta) {
    const std::shared_ptr<Texture> first = ResourceCache::Get<Texture>("textures/no-such-logo.png");
    const std::shared_ptr<Texture> second = ResourceCache::Get<Texture>("textures/no-such-logo.png");
    EXPECT_EQ(first, second);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetPixel(0, 0), Color32(255, 0, 255, 255));
    // Two lookups of the same missing path must leave one log entry, so the failed result has to
    // be cached too.
    EXPECT_EQ(world.log().Count("no-such-logo.png"), 1);

    GameObject* canvas = MakeCanvas();
    auto* image = MakeElement("Logo", canvas, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(64, 64))
                      ->AddComponent<Image>();
    image->Sprite = first;
    // Two frames are drawn so that the count below also shows that drawing the sprite adds no log
    // entry.
    world.Step(2);
    ASSERT_EQ(Overlay::List().commands().size(), 1u);
    EXPECT_EQ(Overlay::List().commands()[0].texture->GetPixel(3, 3), Color32(255, 0, 255, 255));
    EXPECT_EQ(world.log().Count("no-such-logo.png"), 1);
}

}  // namespace
}  // namespace ui_tests
