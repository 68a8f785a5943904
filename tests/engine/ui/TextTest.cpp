/*
 * Checks text layout by drawing labels and measuring the ink, meaning the bounds of the glyph
 * vertices in the overlay. Some tests call GUI::Label directly and read the list at once; others
 * put a Text on a canvas and step the world first. Direct calls add to the same list, so it must
 * be cleared between two measurements. The last tests cover which font is used when the one asked
 * for cannot be loaded.
 */
#include <fstream>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/FontLoader.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace ui_tests {
namespace {

using TextTest = UIFixture;

// Fields not set here, such as the font and word wrap, keep the GUIStyle defaults, so tests that
// depend on them set them afterwards.
GUIStyle Style(TextAnchor alignment, int fontSize) {
    GUIStyle style;
    style.alignment = alignment;
    style.fontSize = fontSize;
    return style;
}

// Each case pins the two edges its alignment ties the text to. The other two depend on the size of
// the text and are left as NaN.
struct AlignmentCase {
    TextAnchor alignment;
    float expectLeft, expectRight;  // NaN: not pinned
    float expectTop, expectBottom;
};

TEST_F(TextTest, LabelsSitWhereTheirAlignmentSays) {
    const Rect box(300, 200, 400, 300);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AlignmentCase cases[] = {
        {TextAnchor::UpperLeft, box.xMin(), nan, box.yMin(), nan},
        {TextAnchor::UpperRight, nan, box.xMax(), box.yMin(), nan},
        {TextAnchor::LowerRight, nan, box.xMax(), nan, box.yMax()},
        {TextAnchor::LowerLeft, box.xMin(), nan, nan, box.yMax()},
    };
    for (const AlignmentCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Overlay::List().Clear();
        GUI::Label(box, "HEALTH 100", Style(c.alignment, 30));
        const Rect ink = Bounds();
        // With nothing drawn, Bounds returns an inside-out rectangle with a negative width, so
        // this also stops the case when the label is missing.
        ASSERT_GT(ink.width, 100.0f);
        // Ink sits within a couple of pixels of the pinned edges (glyph side bearings, descenders).
        if (!std::isnan(c.expectLeft)) {
            EXPECT_NEAR(ink.xMin(), c.expectLeft, 4.0f);
        }
        if (!std::isnan(c.expectRight)) {
            EXPECT_NEAR(ink.xMax(), c.expectRight, 1.0f);
        }
        if (!std::isnan(c.expectTop)) {
            EXPECT_NEAR(ink.yMin(), c.expectTop, 10.0f);
        }
        if (!std::isnan(c.expectBottom)) {
            EXPECT_NEAR(ink.yMax(), c.expectBottom, 10.0f);
        }
        // Holds for every alignment: the ink may not stick out sideways, even at the edge that is
        // not pinned.
        EXPECT_GE(ink.xMin(), box.xMin() - 1);
        EXPECT_LE(ink.xMax(), box.xMax() + 1);
    }
}

TEST_F(TextTest, MiddleCentreCentresTheText) {
    const Rect box(0, 300, 1920, 100);
    GUI::Label(box, "Pause", Style(TextAnchor::MiddleCenter, 40));
    const Rect ink = Bounds();
    EXPECT_NEAR(ink.center().x, box.center().x, 2.0f);
    EXPECT_NEAR(ink.center().y, box.center().y, 6.0f);
}

TEST_F(TextTest, FontSizeScalesTheTextInProportion) {
    Overlay::List().Clear();
    // The box is wide enough for the text to stay on one line even at size 80, so width and height
    // both follow the font size alone.
    GUI::Label(Rect(0, 0, 2000, 400), "Hg Kills", Style(TextAnchor::UpperLeft, 20));
    const Rect small = Bounds();
    for (int size : {40, 80}) {
        Overlay::List().Clear();
        GUI::Label(Rect(0, 0, 2000, 400), "Hg Kills", Style(TextAnchor::UpperLeft, size));
        const Rect large = Bounds();
        const float ratio = static_cast<float>(size) / 20.0f;
        // The tolerance grows with the ratio, so it is 8% at both sizes: 2 +/- 0.16 for size 40
        // and 4 +/- 0.32 for size 80.
        EXPECT_NEAR(large.height / small.height, ratio, 0.08f * ratio) << size;
        EXPECT_NEAR(large.width / small.width, ratio, 0.08f * ratio) << size;
    }
}

TEST_F(TextTest, WrappingBreaksBetweenWordsInsideTheBox) {
    const Rect box(100, 100, 200, 600);
    GUIStyle style = Style(TextAnchor::UpperLeft, 24);
    style.wordWrap = true;
    GUI::Label(box, "Mission Complete Return to base", style);
    const Rect wrapped = Bounds();
    EXPECT_LE(wrapped.xMax(), box.xMax() + 1);
    Overlay::List().Clear();
    style.wordWrap = false;
    GUI::Label(box, "Mission Complete Return to base", style);
    const Rect single = Bounds();
    EXPECT_GT(single.xMax(), box.xMax());             // one line overflows
    EXPECT_GT(wrapped.height, single.height * 2.5f);  // at least three lines
}

TEST_F(TextTest, LineSpacingSpreadsTheLines) {
    GameObject* canvas = MakeCanvas();
    auto* text =
        MakeElement("Story", canvas, Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f), Vector2::zero, Vector2(800, 800))
            ->AddComponent<Text>();
    text->Content = "one\ntwo\nthree";
    text->FontSize = 40;
    float heights[2] = {};
    const float spacings[2] = {1.0f, 2.0f};
    for (int i = 0; i < 2; ++i) {
        text->LineSpacing = spacings[i];
        world.Step();
        heights[i] = Bounds().height;
    }
    // Two line steps more: the step doubles, the first line's own height stays.
    const float step = heights[1] - heights[0];
    // Three lines have two gaps, so the growth in height is two line steps at spacing 1. The
    // limits, 72 and 112, allow a step of 0.9 to 1.4 times the font size.
    EXPECT_GT(step, 2 * 40 * 0.9f);
    EXPECT_LT(step, 2 * 40 * 1.4f);
}

TEST_F(TextTest, CanvasTextRightAlignedEndsAtItsRectanglesRightEdge) {
    GameObject* canvas = MakeCanvas();
    GameObject* label = MakeElement("Score", canvas, Vector2(1, 1), Vector2(1, 1), Vector2(-40, -30), Vector2(500, 80));
    auto* text = label->AddComponent<Text>();
    text->Content = "Kills 3/10";
    text->FontSize = 45;
    text->Alignment = TextAnchor::MiddleRight;
    for (Vector2 screen : {Vector2(1920, 1080), Vector2(1280, 720)}) {
        // The fixture's destructor sets the size back, so the change does not carry over to other
        // tests.
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        world.Step();
        const float s = screen.y / 1080.0f;
        const Rect ink = Bounds();
        // Anchor and pivot are both the top right corner, so the right edge is 40 units in and the
        // middle is 30 + 80 / 2 = 70 units down. That is x 1880, y 70 at full size and x 1253.33,
        // y 46.67 at 1280 x 720.
        EXPECT_NEAR(ink.xMax(), screen.x - 40 * s, 1.0f) << screen;
        EXPECT_NEAR(ink.center().y, (30 + 40) * s, 8.0f * s) << screen;
    }
}

TEST_F(TextTest, AMissingOrBrokenFontLogsOnceAndDrawsWithDejaVuSans) {
    const std::string broken = (world.temp().path() / "Broken.ttf").string();
    {
        // The inner scope closes the stream, so the text is on disk before the font loader opens
        // the file.
        std::ofstream out(broken, std::ios::binary);
        out << "not a font, only a few words of text\n";
    }
    struct Case {
        std::string logged;
        std::function<std::shared_ptr<Font>()> load;
    };
    const Case cases[] = {
        {"fonts/Missing.ttf", [] { return ResourceCache::Get<Font>("fonts/Missing.ttf"); }},
        {broken, [&] { return Font::FromFile(broken); }},
    };
    for (const Case& c : cases) {
        const std::string& file = c.logged;
        SCOPED_TRACE(file);
        Overlay::List().Clear();
        const std::shared_ptr<Font> font = c.load();
        // isFallback is false here as well: DejaVu Sans drawn in place of another font does not
        // count as the fallback.
        EXPECT_FALSE(font->isFallback());
        GUIStyle style = Style(TextAnchor::UpperLeft, 20);
        style.font = font;
        style.textColor = Color::black;
        GUI::Label(Rect(0, 0, 400, 100), "Game Over", style);
        GUI::Label(Rect(0, 100, 400, 100), "Game Over", style);
        if (file != broken) {
            // Only the first case goes through the cache. Asking again must return the same font
            // and, as the count below shows, log nothing more.
            EXPECT_EQ(ResourceCache::Get<Font>("fonts/Missing.ttf"), font);
        }

        const auto& vertices = Overlay::List().vertices();
        ASSERT_EQ(vertices.size(), 2u * 8u * 4u);  // eight glyphs (the space has no ink) per label
        for (const Vertex2D& v : vertices) EXPECT_EQ(v.color, Color32(0, 0, 0, 255));
        EXPECT_EQ(world.log().Count(file), 1);
        // Both cases share one world and so one log: the first adds one such message and the
        // second brings the total to two.
        EXPECT_EQ(world.log().Count("drawing with DejaVu Sans instead"), file == broken ? 2 : 1);
    }
}

TEST_F(TextTest, TheDefaultFontIsDejaVuSans) {
    EXPECT_FALSE(Font::Default()->isFallback());
    EXPECT_NE(Font::Default()->name().find("DejaVuSans.ttf"), std::string::npos);
}

}  // namespace
}  // namespace ui_tests
