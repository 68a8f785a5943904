/*
 * Steps a small world holding one aircraft and reads back the quads its reticle components leave
 * in the overlay's draw list. The fixture builds the aircraft with its camera and adds the
 * component under test; each test then sets fields, steps the world and looks at the result. Quads
 * are told apart by the texture they were drawn with, so textures that matter in a test must be
 * separate objects. The cockpit camera is the main switch: turning it on or off moves the
 * component between its cockpit and third-person modes, which take effect in the next step.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUI.h"
#include "game/flight/FlightSystem.h"
#include "game/flight/Indicator.h"
#include "game/flight/ModernIndicator.h"
#include "tests/game/flight/DrawnQuads.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Camera;
using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Overlay;
using engine::Rect;
using engine::Texture;
using engine::Vector2;
using engine::Vertex2D;
using game::Indicator;
using game::ModernIndicator;
using game::NavMode;

using flight_tests::Quad;
using flight_tests::QuadsOf;

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// An aircraft with a cockpit camera below it; its flight model is switched off and holds it still.
class ReticleTest : public testing::Test {
protected:
    // T goes on last because it looks for the flight model and for cameras below it as it wakes,
    // inside AddComponent. Created later, the cockpit camera would be missing from its list.
    template <class T>
    T* MakeAircraft() {
        aircraft = GameObject::Create("Player");
        auto* model = aircraft->AddComponent<game::FlightSystem>();
        model->SetEnabled(false);
        cockpit = GameObject::Create("Cockpit", aircraft->transform())->AddComponent<Camera>();
        return aircraft->AddComponent<T>();
    }

    testing_support::TestWorld world;
    GameObject* aircraft = nullptr;
    Camera* cockpit = nullptr;
    std::shared_ptr<Texture> outside = std::make_shared<Texture>(33, 21);
    std::shared_ptr<Texture> inside = std::make_shared<Texture>(64, 40);
};

TEST_F(ReticleTest, WakingFindsTheCockpitCamerasAndTheFlightModel) {
    auto* indicator = MakeAircraft<Indicator>();
    // No step has run yet, so the list must have been filled while the component was being added.
    ASSERT_EQ(indicator->CockpitCamera.size(), 1u);
    EXPECT_EQ(indicator->CockpitCamera[0].get(), cockpit);
    EXPECT_EQ(indicator->flight.get(), aircraft->GetComponent<game::FlightSystem>());
}

struct ReticleCase {
    const char* name;
    bool cockpitOn;
    // Index into CockpitCamera. That list holds one camera here, so 3 lies past its end and gives
    // the third-person view even with the camera on.
    int primary;
    bool show;
    NavMode mode;
    bool drawsInside;  // else the third-person reticle, when shown
};

TEST_F(ReticleTest, DrawsTheReticleOfTheLiveView) {
    const ReticleCase cases[] = {
        {"chase view", false, 0, true, NavMode::Third, false},
        {"cockpit view", true, 0, true, NavMode::Cockpit, true},
        {"primary index beyond the list", true, 3, true, NavMode::Third, false},
        {"hidden", true, 0, false, NavMode::Cockpit, true},
    };
    auto* indicator = MakeAircraft<Indicator>();
    indicator->Crosshair = outside;
    indicator->Crosshair_in = inside;
    indicator->CrosshairOffset = Vector2(5, -7);
    indicator->CrosshairOffset_in = Vector2(-3, 2);
    // One indicator serves all the rows, so each row sets the camera, the index and Show afresh
    // instead of relying on what the row before left.
    for (const ReticleCase& c : cases) {
        SCOPED_TRACE(c.name);
        cockpit->SetEnabled(c.cockpitOn);
        indicator->PrimaryCameraIndex = c.primary;
        indicator->Show = c.show;
        world.Step();
        EXPECT_EQ(indicator->Mode, c.mode);
        const auto out = QuadsOf(outside), in = QuadsOf(inside);
        if (!c.show) {
            // The row before this one drew a reticle, so an empty list also shows that a frame's
            // quads do not linger into the next.
            EXPECT_TRUE(Overlay::List().vertices().empty());
            continue;
        }
        // One quad in all means the other view's reticle is absent. Stopping here also keeps at(0)
        // below from throwing on an empty vector.
        ASSERT_EQ(out.size() + in.size(), 1u);
        // Halves are whole pixels: 1280 / 2 - 33 / 2 = 624, 720 / 2 - 21 / 2 = 350.
        const Quad& q = c.drawsInside ? in.at(0) : out.at(0);
        // In the cockpit that is x = 640 - 32 - 3 = 605 and y = 360 - 20 + 2 = 342; in the chase
        // view x = 624 + 5 = 629 and y = 350 - 7 = 343.
        ExpectRect(q.bounds(),
                   c.drawsInside ? Rect(640 - 32 - 3, 360 - 20 + 2, 64, 40) : Rect(624 + 5, 350 - 7, 33, 21));
        EXPECT_EQ(q.corners[0].color, Color32(Color(1, 1, 1, 0.7f)));
    }
}

TEST_F(ReticleTest, CockpitDisplayOnlyInTheCockpit) {
    auto* display = MakeAircraft<ModernIndicator>();
    display->Crosshair_in = inside;
    display->HlineTexture = std::make_shared<Texture>(300, 4);
    display->HlineStepTexture = std::make_shared<Texture>(120, 64);
    // Every texture is set and the camera alone is off, so an empty overlay can only come from the
    // view mode.
    cockpit->SetEnabled(false);
    world.Step();
    EXPECT_EQ(display->Mode, NavMode::Third);
    EXPECT_TRUE(Overlay::List().vertices().empty());
}

TEST_F(ReticleTest, CockpitDisplayRollsTheHorizonScrollsTheLadderAndShowsTheSpeed) {
    auto* display = MakeAircraft<ModernIndicator>();
    auto* body = aircraft->AddComponent<engine::Rigidbody>();
    // With gravity on, the fall would change the velocity set below and the speed read from it.
    body->useGravity = false;
    aircraft->AddComponent<engine::SphereCollider>();
    auto hline = std::make_shared<Texture>(300, 4);
    auto ladder = std::make_shared<Texture>(120, 64);
    display->Crosshair_in = inside;
    display->CrosshairOffset = Vector2(10, 0);  // the display places the cockpit reticle by this offset
    display->CrosshairOffset_in = Vector2(-50, -50);
    display->HlineTexture = hline;
    display->HlineStepTexture = ladder;
    aircraft->transform()->SetPositionAndRotation({0, 250, 0}, engine::Quaternion::Euler(0, 0, 30));
    world.Step();
    body->SetVelocity({3, 4, 0});
    world.Step();
    ASSERT_EQ(display->Mode, NavMode::Cockpit);

    const auto reticle = QuadsOf(inside);
    ASSERT_EQ(reticle.size(), 1u);
    // With CrosshairOffset this is (618, 340); had CrosshairOffset_in been used, the corner would
    // sit at (558, 290).
    ExpectRect(reticle[0].bounds(), Rect(640 - 32 + 10, 340, 64, 40));  // upright
    EXPECT_EQ(reticle[0].corners[0].color, Color32(0, 255, 0, 255));

    // Both turned 30 degrees clockwise on screen about the screen's centre.
    const float turn = 30 * engine::Mathf::Deg2Rad;
    const Vector2 centre(640, 360);
    for (const auto& texture : {hline, ladder}) {
        const auto quads = QuadsOf(texture);
        ASSERT_EQ(quads.size(), 1u);
        const Quad& q = quads[0];
        // Corners 0 and 1 span the top edge, so its direction gives the turn: about (0.866, 0.5),
        // where a positive y points down the screen.
        const Vector2 edge = (q.corners[1].position - q.corners[0].position).normalized();
        EXPECT_NEAR(edge.x, std::cos(turn), 1e-4f);
        EXPECT_NEAR(edge.y, std::sin(turn), 1e-4f);
        EXPECT_NEAR(Vector2::Distance(q.corners[0].position, q.corners[1].position),
                    static_cast<float>(texture->width()), 1e-2f);
    }
    const Quad h = QuadsOf(hline).at(0);
    // Corners 0 and 2 are opposite, so their midpoint is the quad's middle, which a turn about the
    // screen's centre must leave in place.
    const Vector2 hMiddle = (h.corners[0].position + h.corners[2].position) * 0.5f;
    EXPECT_NEAR(Vector2::Distance(hMiddle, centre), 0, 1e-2f);
    // The ladder's window: 400 px tall from 200 above the centre, showing (1, height / 100, 1, 5).
    const Quad l = QuadsOf(ladder).at(0);
    EXPECT_NEAR(Vector2::Distance(l.corners[0].position, l.corners[3].position), 400, 1e-2f);
    const Vector2 unturnedTopLeft(640 - 60, 160);
    const Vector2 d = unturnedTopLeft - centre;
    // Here d is (-60, -200). Turned by 30 degrees it becomes about (48.0, -203.2), which puts the
    // corner near (688.0, 156.8).
    const Vector2 topLeft =
        centre + Vector2(d.x * std::cos(turn) - d.y * std::sin(turn), d.x * std::sin(turn) + d.y * std::cos(turn));
    EXPECT_NEAR(Vector2::Distance(l.corners[0].position, topLeft), 0, 1e-2f);
    EXPECT_NEAR(l.corners[0].uv.x, 1, 1e-5f);
    const float scroll = aircraft->transform()->position().y * 0.01f;  // about 2.5: it climbs at 4 m/s
    // Texture v runs the other way from the screen's y, hence the 1 minus. At scroll 2.5 the top
    // edge has v = 1 - 7.5 = -6.5 and the bottom edge 1 - 2.5 = -1.5, five texture heights apart.
    EXPECT_NEAR(l.corners[0].uv.y, 1 - (scroll + 5), 1e-4f);
    EXPECT_NEAR(l.corners[2].uv.x, 2, 1e-5f);
    EXPECT_NEAR(l.corners[2].uv.y, 1 - scroll, 1e-4f);

    // The speed with its unit, after the turn is undone: upright glyphs from (470, 210).
    auto speedGlyphs = [&] {
        const auto& list = Overlay::List();
        std::size_t glyphs = 0;
        for (const auto& command : list.commands()) {
            // The text is whatever was not drawn with one of the three known textures, so a
            // further texture on the display would have to be listed here too.
            if (command.texture == inside.get() || command.texture == hline.get() || command.texture == ladder.get())
                continue;
            for (std::uint32_t i = 0; i < command.indexCount; i += 6) {
                // Six indices make one quad, and the first of them leads to its first vertex; v[0]
                // and v[1] are then the two ends of its top edge.
                const std::uint32_t first = list.indices()[command.firstIndex + i];
                const Vertex2D* v = &list.vertices()[first];
                EXPECT_FLOAT_EQ(v[0].position.y, v[1].position.y);  // not turned
                EXPECT_GE(v[0].position.x, 470);
                EXPECT_GE(v[0].position.y, 210);
                EXPECT_LT(v[0].position.y, 240);
                EXPECT_EQ(v[0].color, Color32(0, 255, 0, 255));
                ++glyphs;
            }
        }
        return glyphs;
    };
    // The velocity (3, 4, 0) has length 5. Spaces make no quad, so the count is 5 letters, 1 digit
    // and 3 characters of unit.
    EXPECT_EQ(speedGlyphs(), 9u);  // "SPEED 5 m/s"
    body->SetVelocity({0, 0, 99.6f});
    world.Step();
    // Three digits give 5 + 3 + 3 = 11 glyphs; the unrounded number would give 16.
    EXPECT_EQ(speedGlyphs(), 11u) << "rounded: SPEED 100 m/s, not 99.59999";
}

TEST_F(ReticleTest, CockpitDisplayWithoutABodyLogsOnceAndDrawsTheRest) {
    auto* display = MakeAircraft<ModernIndicator>();
    display->Crosshair_in = inside;
    // Three frames, so a message written per frame would be counted three times below.
    world.Step(3);
    EXPECT_EQ(QuadsOf(inside).size(), 1u);
    EXPECT_EQ(world.log().Count("ModernIndicator on 'Player': no flight model with a rigid body"), 1);
}

}  // namespace
