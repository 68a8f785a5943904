/*
 * Steps a small test world holding one radar and checks where the radar sits, which contacts it
 * plots, and how its frame and compass are drawn. Each test sets fields on a RadarSystem
 * component, runs world.Step(), then reads results back: the corner from inposition, the mapping
 * from WorldToRadar, and the drawn pictures from the overlay. QuadsOf finds quads by texture, so
 * dots, frame and compass get separate textures to tell them apart. Fields changed after a step
 * show up in the results of the next one, so a Step has to come between a change and its check. In
 * the expected points y grows downward, which puts north at a smaller y.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUI.h"
#include "game/flight/RadarSystem.h"
#include "tests/game/flight/DrawnQuads.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Overlay;
using engine::Rect;
using engine::Texture;
using engine::Vector2;
using engine::Vector3;
using engine::Vertex2D;
using game::Alignment;
using game::RadarSystem;

using flight_tests::Quad;
using flight_tests::QuadsOf;

// Compares each component by itself, so a miss names the axis. A failure is reported at the lines
// in here, not at the caller, which is why the table-driven tests set a SCOPED_TRACE first.
void ExpectNear(Vector2 got, Vector2 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

// The tag doubles as the object's name, but it is SetTag that ties the object to an entry in the
// radar's EnemyTag list.
GameObject* MakeTagged(const std::string& tag, const Vector3& position) {
    GameObject* object = GameObject::Create(tag);
    object->SetTag(tag);
    object->transform()->SetPosition(position);
    return object;
}

struct PlacementCase {
    Alignment alignment;
    // Expected top-left corner of the radar, not its middle.
    Vector2 corner;
};

TEST(RadarTest, PlacedByItsAlignment) {
    // An odd width shows the whole-pixel half: 1281 / 2 = 640.
    testing_support::TestWorld::Options options;
    options.width = 1281;
    testing_support::TestWorld world(options);
    // One radar serves all rows. That works because its corner is worked out afresh from the
    // current alignment on each step.
    auto* radar = GameObject::Create("Radar")->AddComponent<RadarSystem>();
    radar->Size = 200;
    radar->PositionOffset = Vector2(10, 5);
    // Offsets that would push it past the right or bottom edge stop at the edge.
    const PlacementCase cases[] = {
        {Alignment::None, {10, 5}},         {Alignment::LeftTop, {10, 5}},      {Alignment::RightTop, {1081, 5}},
        {Alignment::LeftBot, {10, 520}},    {Alignment::RightBot, {1081, 520}}, {Alignment::MiddleTop, {550, 205}},
        {Alignment::MiddleBot, {550, 520}},
    };
    // RightTop: 1281 - 200 = 1081 is the furthest left edge that fits, so the offset of 10 is lost
    // while the 5 down still counts. MiddleTop: 640 - 100 + 10 = 550 across, and 200 + 5 = 205
    // down. The bottom rows stop at 720 - 200 = 520.
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        radar->PositionAlignment = c.alignment;
        world.Step();
        ExpectNear(radar->inposition, c.corner);
    }
}

TEST(RadarTest, StaysWholeOnAScreenTooSmallForItsOffsets) {
    testing_support::TestWorld::Options options;
    options.width = 640;
    options.height = 360;
    testing_support::TestWorld world(options);
    auto* radar = GameObject::Create("Radar")->AddComponent<RadarSystem>();
    radar->Size = 300;
    radar->PositionAlignment = Alignment::LeftBot;
    // Negative offsets pull left and up. Across, 0 - 20 = -20 is held at 0; down, 720 - 300 - 90 =
    // 330 fits and stays as it is.
    radar->PositionOffset = Vector2(-20, -90);
    world.Step();
    // In the HUD's space, 1280 x 720 here at half scale: left of the edge is pulled back onto it.
    ExpectNear(radar->inposition, Vector2(0, 330));
    radar->PositionAlignment = Alignment::RightBot;
    // Both offsets push outward here, so the corner stops at 1280 - 300 = 980 and 720 - 300 = 420.
    radar->PositionOffset = Vector2(40, 40);
    world.Step();
    ExpectNear(radar->inposition, Vector2(980, 420));
    // The steps so far ran with no frame texture, so placement does not depend on having one.
    ASSERT_TRUE(radar->NavBG == nullptr);
    radar->NavBG = std::make_shared<Texture>(8, 8);
    radar->NavCompass = std::make_shared<Texture>(40, 40);
    radar->MapRotation = true;
    // A quarter turn with MapRotation on makes the compass draw rotated. Combined with the half
    // scale, a pivot taken in the wrong space would throw it off the frame's centre.
    radar->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
    world.Step();
    // at(0) throws when nothing was drawn with this texture, so a missing quad fails the test
    // instead of reading past the end.
    const Quad frame = QuadsOf(radar->NavBG).at(0);
    ExpectNear(frame.corners[0].position, Vector2(490, 210), 1e-2f);  // drawn at half scale: on the screen
    // The frame is stretched to Size whatever its texture measures: 300 at half scale is 150, from
    // an 8 pixel texture. The compass keeps its texture's size, so its 40 becomes 20.
    EXPECT_NEAR(frame.width(), 150, 1e-2f);
    const Quad rose = QuadsOf(radar->NavCompass).at(0);
    ExpectNear(rose.middle(), frame.middle(), 1e-2f);  // turned about the frame's centre
    EXPECT_NEAR(rose.width(), 20, 1e-2f);
}

struct MappingCase {
    float scale;
    // What the Scale field holds after a step. Zero and negative scales are replaced by 1 in the
    // field itself, not just in the calculation.
    float scaleAfter;
    Vector3 relative;  // from the player
    Vector2 point;     // on a 200 px radar with its corner at (100, 50)
};

TEST(RadarTest, MapsNorthUpEastRightWithThePlayerInTheMiddle) {
    testing_support::TestWorld world;
    GameObject* player = GameObject::Create("Player");
    // Away from the origin on all axes, so a mapping that forgot to subtract the player's position
    // would miss.
    player->transform()->SetPosition({300, 40, -120});
    auto* radar = GameObject::Create("Radar")->AddComponent<RadarSystem>();
    radar->Player = player;
    radar->Size = 200;
    radar->PositionOffset = Vector2(100, 50);
    const MappingCase cases[] = {
        {1, 1, {0, 0, 0}, {200, 150}},     {1, 1, {20, 500, 30}, {220, 120}},  // height does not count
        {2, 2, {20, 0, 30}, {210, 135}},                                       // two world units per pixel
        {2, 2, {-80, 0, -60}, {160, 180}}, {0, 1, {20, 0, 30}, {220, 120}},    // no scale counts as one
        {-3, 1, {-20, 0, 0}, {180, 150}},  {0.5f, 0.5f, {20, 0, -10}, {240, 170}},
    };
    // The middle is (100 + 100, 50 + 100) = (200, 150). East adds x / scale and north subtracts z
    // / scale, so {20, 0, 30} at scale 2 lands on (200 + 10, 150 - 15) = (210, 135).
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " at " << c.relative);
        radar->Scale = c.scale;
        // The step has to come before WorldToRadar is asked, since it brings both the corner and
        // the corrected scale up to date.
        world.Step();
        EXPECT_EQ(radar->Scale, c.scaleAfter);
        ExpectNear(radar->WorldToRadar(player->transform()->position() + c.relative), c.point);
    }
}

struct DotCase {
    const char* name;
    // The reach in world units is the radar's distance times this: 100 at scale 1, 200 at scale 2,
    // 50 at scale 0.5.
    float scale;
    float size;
    Vector3 relative;
    bool drawn;
};

TEST(RadarTest, DrawsDotsInRangeThatStayInsideTheCircle) {
    // Distance 100; dots 10 px wide; the player in the middle of a radar at (0, 0).
    const DotCase cases[] = {
        {"exactly at range, straight above", 1, 400, {0, 100, 0}, true},
        {"just beyond range", 1, 400, {0, 100.5f, 0}, false},
        {"in range, dot crossing the rim", 1, 200, {96, 0, 0}, false},
        {"in range, dot inside the rim", 1, 200, {94, 0, 0}, true},
        {"range grows with the scale", 2, 200, {0, 200, 0}, true},
        {"beyond the scaled range", 2, 200, {0, 201, 0}, false},
        {"scaled, crossing the rim", 2, 200, {0, 0, -196}, false},
        {"scaled, inside the rim", 2, 200, {0, 0, -188}, true},
        {"small scale", 0.5f, 400, {-40, 0, 0}, true},
        {"small scale, beyond range", 0.5f, 400, {-60, 0, 0}, false},
    };
    // Two limits apply. Range is the full 3D distance, so height counts here although it does not
    // move the dot: 100.5 straight above is out. The rim test includes half the dot's width: on a
    // radius of 100, 96 + 5 = 101 crosses and 94 + 5 = 99 fits. The row at -60 with scale 0.5
    // would sit 120 px out on a radius of 200, so range alone rejects it.
    for (const DotCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each row keeps the enemies of earlier rows off the radar.
        testing_support::TestWorld world;
        auto dot = std::make_shared<Texture>(10, 6);
        GameObject* radarObject = GameObject::Create("Radar");
        // No Player is set in this test, so distances and the map's middle are taken from the
        // radar's own object.
        radarObject->transform()->SetPosition({50, 20, 50});
        auto* radar = radarObject->AddComponent<RadarSystem>();
        radar->Scale = c.scale;
        radar->Size = c.size;
        radar->EnemyTag = {"Enemy"};
        radar->Navtexture = {dot};
        const Vector3 at = radarObject->transform()->position() + c.relative;
        MakeTagged("Enemy", at);
        world.Step();
        const auto dots = QuadsOf(dot);
        ASSERT_EQ(dots.size(), c.drawn ? 1u : 0u);
        if (!c.drawn) continue;
        ExpectNear(dots[0].middle(), radar->WorldToRadar(at));
        // Drawn at the texture's size over the scale, never larger than the texture.
        const float shrink = std::max(c.scale, 1.0f);
        EXPECT_NEAR(dots[0].width(), 10 / shrink, 1e-3f);
        EXPECT_NEAR(dots[0].height(), 6 / shrink, 1e-3f);
        // ColorMult and Alpha are left untouched, so this also pins their defaults: white at half
        // opacity.
        EXPECT_EQ(dots[0].corners[0].color, Color32(Color(1, 1, 1, 0.5f)));
    }
}

TEST(RadarTest, EachTagHasItsOwnDotAndAMissingOneIsLogged) {
    testing_support::TestWorld world;
    auto red = std::make_shared<Texture>(8, 8), blue = std::make_shared<Texture>(12, 12);
    auto* radar = GameObject::Create("Radar")->AddComponent<RadarSystem>();
    // Tags and textures pair up by index: Enemy with red, Bunker with blue. Fuel is third and has
    // no partner.
    radar->EnemyTag = {"Enemy", "Bunker", "Fuel"};
    radar->Navtexture = {red, blue};
    radar->ColorMult = Color(1, 0.5f, 0, 1);
    radar->Alpha = 0.25f;
    MakeTagged("Enemy", {10, 0, 0});
    MakeTagged("Enemy", {0, 0, 30});
    MakeTagged("Enemy", {0, 0, 300});  // out of range
    MakeTagged("Bunker", {-20, 0, -20});
    MakeTagged("Fuel", {5, 0, 5});
    // Three steps, so that a message logged once can be told from one logged on each frame.
    world.Step(3);
    EXPECT_EQ(QuadsOf(red).size(), 2u);
    ASSERT_EQ(QuadsOf(blue).size(), 1u);
    EXPECT_EQ(QuadsOf(blue)[0].corners[0].color, Color32(Color(1, 0.5f, 0, 0.25f)));
    // Three dots of four vertices each. The count covers the last frame alone; three frames added
    // up would give 36.
    EXPECT_EQ(Overlay::List().vertices().size(), 12u);  // nothing for the fuel
    EXPECT_EQ(world.log().Count("RadarSystem on 'Radar': no Navtexture for the tag 'Fuel'"), 1);

    radar->Show = false;
    world.Step();
    EXPECT_TRUE(Overlay::List().vertices().empty());
}

// Draws one upright square after the radar in the same GUI pass.
class AfterRadar : public engine::Behaviour {
public:
    // Uses the plain GUI call with no turn of its own, so a rotation left behind by the radar
    // would show up in this square's corners.
    void OnGUI() override { engine::GUI::DrawTexture(Rect(10, 10, 20, 20), texture); }
    std::shared_ptr<Texture> texture = std::make_shared<Texture>(2, 2);
};

struct HeadingCase {
    bool mapRotation;
    Vector2 northDot;  // where a contact 50 m north of the player shows, from the radar's centre
    // Degrees, positive clockwise on the screen because y grows downward. At -90 the top edge
    // points along (0, -1), straight up.
    float compassTurn;
    float backgroundTurn;
};

TEST(RadarTest, TheRoseTurnsWithTheMapAndTheFrameStaysUpright) {
    const HeadingCase cases[] = {
        {false, {0, -50}, 0, 0}, {true, {-50, 0}, -90, 0},  // facing east, north (and N) is to the left
    };
    for (const HeadingCase& c : cases) {
        SCOPED_TRACE(c.mapRotation ? "heading up" : "north up");
        testing_support::TestWorld world;
        auto dot = std::make_shared<Texture>(4, 4), compass = std::make_shared<Texture>(40, 30),
             background = std::make_shared<Texture>(16, 16);
        GameObject* player = GameObject::Create("Player");
        GameObject* radarObject = GameObject::Create("Radar");
        // The player stays unrotated, so the heading in this test can come from the radar's own
        // object alone.
        radarObject->transform()->SetRotation(engine::Quaternion::Euler(0, 90, 0));
        auto* radar = radarObject->AddComponent<RadarSystem>();
        radar->Player = player;
        radar->Size = 300;
        radar->PositionAlignment = Alignment::RightTop;
        radar->MapRotation = c.mapRotation;
        radar->EnemyTag = {"Enemy"};
        radar->Navtexture = {dot};
        radar->NavCompass = compass;
        radar->NavBG = background;
        auto* after = GameObject::Create("After")->AddComponent<AfterRadar>();
        MakeTagged("Enemy", {0, 0, 50});
        world.Step();

        const Vector2 centre(1280 - 150, 150);
        ASSERT_EQ(QuadsOf(dot).size(), 1u);
        ExpectNear(QuadsOf(dot)[0].middle(), centre + c.northDot, 1e-2f);

        const Quad compassQuad = QuadsOf(compass).at(0);
        ExpectNear(compassQuad.middle(), centre, 1e-2f);
        const float compassRad = c.compassTurn * engine::Mathf::Deg2Rad;
        // Comparing directions instead of angles avoids trouble with equal turns such as -90 and
        // 270.
        ExpectNear(compassQuad.topEdge(), Vector2(std::cos(compassRad), std::sin(compassRad)), 1e-4f);
        EXPECT_NEAR(compassQuad.width(), 40, 1e-2f);

        const Quad back = QuadsOf(background).at(0);
        ExpectNear(back.middle(), centre, 1e-2f);
        EXPECT_NEAR(back.width(), 300, 1e-2f);
        const float backRad = c.backgroundTurn * engine::Mathf::Deg2Rad;
        ExpectNear(back.topEdge(), Vector2(std::cos(backRad), std::sin(backRad)), 1e-4f);

        // Dots first, the background over them, the compass last.
        const auto& commands = Overlay::List().commands();
        // At least three, because the square drawn afterwards may add its own command. Asserted,
        // since the next lines index into the list.
        ASSERT_GE(commands.size(), 3u);
        EXPECT_EQ(commands[0].texture, dot.get());
        EXPECT_EQ(commands[1].texture, background.get());
        EXPECT_EQ(commands[2].texture, compass.get());

        // The radar's turns stay its own.
        const Quad later = QuadsOf(after->texture).at(0);
        // Corners 0 and 2 are diagonal, so together they fix both the place and the size of an
        // upright square.
        ExpectNear(later.corners[0].position, Vector2(10, 10));
        ExpectNear(later.corners[2].position, Vector2(30, 30));
    }
}

}  // namespace
