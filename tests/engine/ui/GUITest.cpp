#include <cmath>

#include "engine/core/Describe.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIUtility.h"
#include "tests/engine/ui/UIFixture.h"

using namespace engine;

namespace ui_tests {
namespace {

using GUITest = UIFixture;

struct RotationCase {
    float angle;
    Vector2 pivot;
};

TEST_F(GUITest, RotateAroundPivotTurnsDrawnQuadsAboutThePivot) {
    const auto texture = std::make_shared<Texture>(4, 4);
    const Rect rect(900, 500, 120, 40);
    const RotationCase cases[] = {{90, {960, 540}}, {180, {960, 540}}, {-30, {100, 50}}, {45, {0, 0}}};
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.angle);
        Overlay::List().Clear();
        GUI::matrix = Matrix4x4::identity;
        GUIUtility::RotateAroundPivot(c.angle, c.pivot);
        GUI::DrawTexture(rect, texture);
        const auto& v = Overlay::List().vertices();
        ASSERT_EQ(v.size(), 4u);
        const Vector2 corners[4] = {{rect.xMin(), rect.yMin()},
                                    {rect.xMax(), rect.yMin()},
                                    {rect.xMax(), rect.yMax()},
                                    {rect.xMin(), rect.yMax()}};
        const float a = c.angle * Mathf::Deg2Rad;
        for (int i = 0; i < 4; ++i) {
            // GUI y points down: a positive angle turns clockwise on screen.
            const Vector2 d = corners[i] - c.pivot;
            const Vector2 expected =
                c.pivot + Vector2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
            EXPECT_NEAR(v[static_cast<std::size_t>(i)].position.x, expected.x, 1e-2f) << i;
            EXPECT_NEAR(v[static_cast<std::size_t>(i)].position.y, expected.y, 1e-2f) << i;
            // Distance to the pivot is kept.
            EXPECT_NEAR(Vector2::Distance(v[static_cast<std::size_t>(i)].position, c.pivot), d.magnitude(), 1e-2f);
        }
    }
    GUI::matrix = Matrix4x4::identity;
}

TEST_F(GUITest, NinetyDegreesClockwiseTakesRightToDown) {
    GUIUtility::RotateAroundPivot(90, Vector2(100, 100));
    GUI::DrawTexture(Rect(100, 100, 50, 10), Texture::White());
    const Rect drawn = Bounds();
    // The strip that ran right from the pivot now runs down from it.
    EXPECT_NEAR(drawn.xMin(), 90, 1e-3f);
    EXPECT_NEAR(drawn.xMax(), 100, 1e-3f);
    EXPECT_NEAR(drawn.yMin(), 100, 1e-3f);
    EXPECT_NEAR(drawn.yMax(), 150, 1e-3f);
    GUI::matrix = Matrix4x4::identity;
}

TEST_F(GUITest, ColourTintsWhatIsDrawnAfterItIsSet) {
    const Color alpha(1, 1, 1, 0.5f);
    GUI::DrawTexture(Rect(0, 0, 10, 10), Texture::White());
    GUI::color = Color::black;
    GUIStyle label;
    label.fontSize = 20;
    GUI::Label(Rect(0, 0, 200, 50), "Kills", label);
    GUI::color = alpha;
    GUI::DrawTexture(Rect(0, 0, 10, 10), Texture::White());
    const auto& v = Overlay::List().vertices();
    ASSERT_GT(v.size(), 8u);
    EXPECT_EQ(v.front().color, Color32(255, 255, 255, 255));
    EXPECT_EQ(v[4].color, Color32(0, 0, 0, 255));
    EXPECT_EQ(v.back().color, Color32(alpha));
    world.Step();  // each frame's GUI starts white again
    EXPECT_EQ(GUI::color, Color::white);
}

TEST_F(GUITest, TexCoordsCountFromTheTexturesBottomLeft) {
    const auto texture = std::make_shared<Texture>(8, 8);
    GUI::DrawTextureWithTexCoords(Rect(0, 0, 100, 400), texture, Rect(1, 0.25f, 1, 5));
    const auto& v = Overlay::List().vertices();
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(v[0].uv, Vector2(1, 1 - 5.25f));  // top left shows the top of the window
    EXPECT_EQ(v[2].uv, Vector2(2, 1 - 0.25f));  // bottom right its bottom
}

// Counts the frames on which its GUI button reported a click; the button may be turned about its centre.
class GuiButtonProbe : public Behaviour {
public:
    void OnGUI() override {
        GUIUtility::RotateAroundPivot(turn, Vector2(250, 130));
        if (GUI::Button(Rect(100, 100, 300, 60), "Resume")) ++clicks;
    }
    int clicks = 0;
    float turn = 0;
};

struct GuiClickCase {
    const char* name;
    float turn;
    Vector2 press, release;  // GUI pixels
    int clicks;
};

TEST_F(GUITest, ButtonIsTrueOnTheFrameOfAClickOnIt) {
    auto* probe = GameObject::Create("Hud")->AddComponent<GuiButtonProbe>();
    const GuiClickCase cases[] = {
        {"inside", 0, {250, 130}, {250, 130}, 1},
        {"released outside", 0, {250, 130}, {250, 300}, 0},
        {"pressed outside", 0, {50, 50}, {250, 130}, 0},
        // Turned upright, the button reaches from y 0 to 280 at x 220 to 280, and no longer along its row.
        {"turned: where it is drawn", 90, {250, 20}, {250, 20}, 1},
        {"turned: where it was", 90, {120, 130}, {120, 130}, 0},
    };
    for (const GuiClickCase& c : cases) {
        SCOPED_TRACE(c.name);
        probe->clicks = 0;
        probe->turn = c.turn;
        // GUI pixels count down from the top; the pointer counts up from the bottom.
        Click(Vector2(c.press.x, 1080 - c.press.y), Vector2(c.release.x, 1080 - c.release.y));
        world.Step(3);
        EXPECT_EQ(probe->clicks, c.clicks);
    }
}

}  // namespace
}  // namespace ui_tests
