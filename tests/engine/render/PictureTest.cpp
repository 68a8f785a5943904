/*
 * Renders small scenes, reads the frames back and compares single pixels with colours worked out
 * by hand. Tests place objects in the fixture's world, adjust its camera_ and settings_, and call
 * Frame, which draws the state as it stands and returns the image. Changes therefore show only in
 * the next Frame. Points in the world are turned into places in the picture by the camera's own
 * projection, while overlay tests give pixel coordinates directly.
 */
#include <filesystem>

#include "engine/render/ImageFile.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "engine/render/TerrainRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace render_test {
namespace {

TEST_F(Picture, PngHasTheScreenSizeAndTheBoxColourLiesWhereWorldToScreenPointSays) {
    const Vector3 centre(2, 1, 10);
    Box(centre, Color::red);
    Frame();
    const auto file = world_.temp().path() / "frame.png";
    // Must follow Frame, as it saves what was drawn; reading the file back checks the encoding as
    // well as the drawing.
    ASSERT_TRUE(world_.render().WritePng(file));
    RgbImage png;
    ASSERT_TRUE(ImageFile::ReadPng(file, png));
    EXPECT_EQ(png.width, 160);
    EXPECT_EQ(png.height, 120);
    EXPECT_EQ(Screen::width(), 160);

    const Vector3 predicted = camera_->WorldToScreenPoint(centre);
    // The z of a screen point is its depth in front of the camera, in world units rather than
    // pixels.
    EXPECT_NEAR(predicted.z, 10.0f, 1e-4f);
    EXPECT_TRUE(Near(At(png, predicted), Color32(255, 0, 0, 255))) << At(png, predicted);
    // The box's edges land where their projections say: two pixels in is box, two pixels out is not.
    for (const Vector3& edgeDirection : {Vector3::right, Vector3::left, Vector3::up, Vector3::down}) {
        // The middle of an edge of the near face: half a unit out from the centre and half a unit
        // towards the camera.
        const Vector3 edge = camera_->WorldToScreenPoint(centre + edgeDirection * 0.5f + Vector3(0, 0, -0.5f));
        // The two points also differ by 0.5 in depth, which shortens the step across the screen by
        // a negligible amount. Two pixels leave room for rounding at the edge.
        const Vector3 inward = (predicted - edge).normalized() * 2.0f;
        EXPECT_TRUE(Near(At(png, edge + inward), Color32(255, 0, 0, 255))) << edgeDirection;
        EXPECT_TRUE(Near(At(png, edge - inward), Color32(0, 0, 0, 255))) << edgeDirection;
    }
}

TEST_F(Picture, OverlayQuadsLandAtTheirTopLeftPixelCoordinatesWithTheirColoursTexturesAndClips) {
    auto checker = std::make_shared<Texture>(2, 2);
    // Without blending, each texel fills a flat block of 20 by 20 pixels in the 40 pixel quad
    // below, so a probe inside a block reads the pure colour.
    checker->filterLinear = false;
    checker->SetPixel(0, 0, Color32(255, 0, 0, 255));  // top left
    checker->SetPixel(1, 0, Color32(0, 255, 0, 255));
    checker->SetPixel(0, 1, Color32(0, 0, 255, 255));
    checker->SetPixel(1, 1, Color32(255, 255, 255, 255));
    // Corners run from the top left to the right, down and back, with texture coordinate (0, 0) at
    // the top left. A null texture gives the plain colour.
    auto quad = [](const Texture* texture, float x, float y, float w, float h, Color32 c) {
        Overlay::List().AddQuad(texture, {{x, y}, {0, 0}, c}, {{x + w, y}, {1, 0}, c}, {{x + w, y + h}, {1, 1}, c},
                                {{x, y + h}, {0, 1}, c});
    };
    GuiHook* gui = GameObject::Create("Gui")->AddComponent<GuiHook>();
    // Runs during Frame, not here. It captures by reference, so checker and quad have to live
    // until the frame is drawn, as locals of this test do.
    gui->draw = [&] {
        quad(nullptr, 10, 20, 40, 20, Color32(255, 255, 0, 255));  // yellow at x 10..50, y 20..40 from the top
        quad(checker.get(), 80, 10, 40, 40, Color32(255, 255, 255, 255));
        // The arguments are x, y, width and height. The clip is state of the shared list and holds
        // for quads added after it, until ClearClip.
        Overlay::List().SetClip(10, 80, 20, 30);
        quad(nullptr, 0, 70, 60, 50, Color32(0, 255, 255, 255));  // only 10..30 x 80..110 shows
        Overlay::List().ClearClip();
    };
    const RgbImage image = Frame();
    EXPECT_TRUE(Near(image.GetPixel(30, 30), Color32(255, 255, 0, 255)));
    // One pixel inside the corner at (10, 20); the next two probes lie two pixels beyond the left
    // edge and below the bottom edge.
    EXPECT_TRUE(Near(image.GetPixel(11, 21), Color32(255, 255, 0, 255)));
    EXPECT_TRUE(Near(image.GetPixel(8, 30), Color32(0, 0, 0, 255)));
    EXPECT_TRUE(Near(image.GetPixel(30, 42), Color32(0, 0, 0, 255)));
    // Texture rows run top-down like the screen's.
    EXPECT_TRUE(Near(image.GetPixel(90, 20), Color32(255, 0, 0, 255)));
    EXPECT_TRUE(Near(image.GetPixel(110, 20), Color32(0, 255, 0, 255)));
    EXPECT_TRUE(Near(image.GetPixel(90, 40), Color32(0, 0, 255, 255)));
    EXPECT_TRUE(Near(image.GetPixel(110, 40), Color32(255, 255, 255, 255)));
    // The clip keeps the cyan quad inside its rectangle.
    EXPECT_TRUE(Near(image.GetPixel(20, 95), Color32(0, 255, 255, 255)));
    // This probe and the next two lie left of, right of and above the clip, yet inside the quad's
    // 0..60 x 70..120, so only clipping can leave them black.
    EXPECT_TRUE(Near(image.GetPixel(5, 95), Color32(0, 0, 0, 255)));
    EXPECT_TRUE(Near(image.GetPixel(40, 95), Color32(0, 0, 0, 255)));
    EXPECT_TRUE(Near(image.GetPixel(20, 75), Color32(0, 0, 0, 255)));
}

TEST_F(Picture, MissingTextureAndMeshFilesGiveOneLogLineEachAndDrawMagenta) {
    const auto texture = ImageFile::LoadTexture(world_.temp().path() / "nowhere.png");
    // A failed load still yields a usable texture, so callers can draw it without a null check.
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(world_.log().Count("nowhere.png"), 1);
    EXPECT_EQ(texture->GetPixel(0, 0), Color32(255, 0, 255, 255));
    const auto broken = world_.temp().path() / "broken.png";
    {
        std::FILE* f = std::fopen(broken.c_str(), "wb");
        std::fputs("not a png", f);
        // Closing flushes the text to disk before the loader opens the file. A file that exists
        // but does not decode ends in the same magenta as a missing one.
        std::fclose(f);
    }
    EXPECT_EQ(ImageFile::LoadTexture(broken)->GetPixel(0, 0), Color32(255, 0, 255, 255));
    EXPECT_EQ(world_.log().Count("broken.png"), 1);

    GuiHook* gui = GameObject::Create("Gui")->AddComponent<GuiHook>();
    gui->draw = [&] {
        // A white tint leaves the texture's own colour unchanged.
        const Color32 w(255, 255, 255, 255);
        Overlay::List().AddQuad(texture.get(), {{0, 0}, {0, 0}, w}, {{20, 0}, {1, 0}, w}, {{20, 20}, {1, 1}, w},
                                {{0, 20}, {0, 1}, w});
    };
    const Vector3 centre(0, 0, 8);
    Box(centre, Color::white, Vector3::one, "meshes/aircraft/nowhere.json");
    // A first frame whose picture is dropped: with two frames drawn, a message logged on each
    // would be counted twice below.
    Frame();
    const RgbImage image = Frame();
    EXPECT_EQ(world_.log().Count("Mesh 'meshes/aircraft/nowhere.json'"), 1) << LogText();
    EXPECT_TRUE(Near(At(image, camera_->WorldToScreenPoint(centre)), Color32(255, 0, 255, 255)));
    EXPECT_TRUE(Near(image.GetPixel(10, 10), Color32(255, 0, 255, 255)));
}

TEST_F(Picture, AmbientLightScalesTheColourAndTheSunLightsOnlyFacesTurnedToIt) {
    const Vector3 centre(0, 0, 6);
    Box(centre, Color(0.8f, 0.8f, 0.8f));
    // Neither the box nor the camera moves afterwards, so one point serves all four frames.
    const Vector3 at = camera_->WorldToScreenPoint(centre);
    settings_->ambientLight = Color(0.25f, 0.25f, 0.25f);
    const Color32 dim = At(Frame(), at);
    settings_->ambientLight = Color(1, 1, 1);
    const Color32 bright = At(Frame(), at);
    EXPECT_NEAR(dim.r, 51, 2);  // 0.8 x 0.25
    EXPECT_NEAR(bright.r, 204, 2);

    settings_->ambientLight = Color(0.25f, 0.25f, 0.25f);
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->color = Color::white;
    sun->intensity = 0.75f;
    sun->transform()->SetForward(Vector3::forward);  // shining the way the camera looks: onto the face we see
    const Color32 lit = At(Frame(), at);
    sun->transform()->SetForward(Vector3::back);  // from behind the box
    const Color32 unlit = At(Frame(), at);
    // Facing the sun, ambient 0.25 and sun 0.75 add up to full light: 0.8 x 255 = 204. From
    // behind, only the ambient share is left: 0.8 x 0.25 x 255 = 51.
    EXPECT_NEAR(lit.r, 204, 2);
    EXPECT_NEAR(unlit.r, 51, 2);
}

// Flat ground is drawn in its coarsest faces, eight cells across, and still shows the faint checker of
// its cells, each a shade darker across its diagonal: the shader draws them by the pixel.
TEST_F(Picture, FlatGroundInItsCoarsestFacesKeepsTheCheckerOfItsCells) {
    constexpr int k = TerrainRenderer::kChunkCells;
    constexpr float c = k / 2.0f;  // an even cell's corner in the middle
    auto* ground = GameObject::Create("Ground")->AddComponent<TerrainRenderer>();
    ground->resolution = k + 1;
    // Cells of one metre let the fractions of a probe point say where in its cell it lies: x 0.7
    // and z 0.3 is on one side of the diagonal, x 0.3 and z 0.7 on the other.
    ground->size = Vector3(k, 10, k);  // one chunk of cells a metre across
    ground->bands = {{1.0f, Color::white}};
    camera_->transform()->SetPosition(Vector3(c, 8, c));
    camera_->transform()->SetEulerAngles(Vector3(90, 0, 0));  // looking down
    const RgbImage image = Frame();
    // Faces of eight cells, two a face, and four border skirts of two faces a face's side.
    EXPECT_EQ(world_.render().lastFrame().triangles, (k / 8) * (k / 8) * 2 + 4 * (k / 8) * 2);
    struct Case {
        Vector3 point;
        int value;  // 255 times the shade
    };
    const Case cases[] = {
        {{c + 0.7f, 0, c + 0.3f}, 255},  // an even cell, below its diagonal
        {{c + 0.3f, 0, c + 0.7f}, 250},  // the same cell above it: 0.98
        {{c + 1.7f, 0, c + 0.3f}, 245},  // the odd cell beside it: 0.96
        {{c + 1.3f, 0, c + 0.7f}, 240},  // 0.96 x 0.98
        {{c - 1.3f, 0, c + 1.3f}, 245},  // odd, two along and one across
    };
    for (const Case& p : cases) {
        const Color32 pixel = At(image, camera_->WorldToScreenPoint(p.point));
        // Neighbouring shades are about five steps apart, so a tolerance of 2 still tells them
        // from each other.
        EXPECT_NEAR(pixel.g, p.value, 2) << p.point.x << ", " << p.point.z;
    }
}

TEST_F(Picture, FogTurnsFarThingsToTheFogColourAndLeavesNearOnesAlone) {
    // The near box lies wholly before the fog's start at 10 and the far one wholly beyond its end
    // at 50, so neither should show a mixture.
    const Vector3 far(0, 0, 100), near(0, 0, 5);
    Box(far, Color::red, Vector3(20, 20, 1));
    Box(near + Vector3(-1.5f, 0, 0), Color::green);
    settings_->fog = true;
    settings_->fogColor = Color::blue;
    settings_->fogStartDistance = 10;
    settings_->fogEndDistance = 50;
    const RgbImage foggy = Frame();
    // Six units to the right is still on the far box, which reaches ten each way, and away from
    // the green box on the left.
    EXPECT_TRUE(Near(At(foggy, camera_->WorldToScreenPoint(far + Vector3(6, 0, 0))), Color32(0, 0, 255, 255)));
    EXPECT_TRUE(Near(At(foggy, camera_->WorldToScreenPoint(near + Vector3(-1.5f, 0, -0.5f))), Color32(0, 255, 0, 255)));
    settings_->fog = false;
    // The same scene without fog shows red at that point, so the blue above came from fog and not
    // from a missing box.
    const RgbImage clear = Frame();
    EXPECT_TRUE(Near(At(clear, camera_->WorldToScreenPoint(far + Vector3(6, 0, 0))), Color32(255, 0, 0, 255)));
}

TEST_F(Picture, NightSkyIsDarkAndEmissivePartsGlowAtNight) {
    camera_->clearFlags = CameraClearFlags::Sky;
    GameObject* building = GameObject::Create("Building");
    building->transform()->SetPosition(Vector3(0, 0, 6));
    auto* renderer = building->AddComponent<MeshRenderer>();
    MeshPart wall;
    wall.color = Color(0.5f, 0.5f, 0.5f);
    MeshPart window;
    window.color = Color(1.0f, 0.85f, 0.4f);
    window.emission = 1;
    window.scale = Vector3(0.4f, 0.4f, 0.1f);
    // The pane is 0.1 thick, so it spans z -0.57 to -0.47 and stands 0.07 proud of the wall's face
    // at -0.5. Flush with the wall, the two faces would compete for the same depth.
    window.position = Vector3(0, 0, -0.52f);
    renderer->parts = {wall, window};
    const Vector3 windowAt = camera_->WorldToScreenPoint(Vector3(0, 0, 6 - 0.57f));
    // Outside the window, which reaches 0.2 from the middle, but inside the wall, which reaches
    // 0.5.
    const Vector3 wallAt = camera_->WorldToScreenPoint(Vector3(0.4f, 0.4f, 5.5f));
    const Vector3 skyAt(80, 115, 0);

    settings_->ApplyLook(RenderLook::Day);
    const RgbImage day = Frame();
    settings_->ApplyLook(RenderLook::Night);
    const RgbImage night = Frame();
    EXPECT_GT(Brightness(At(day, skyAt)), 3 * Brightness(At(night, skyAt)));
    EXPECT_GT(Brightness(At(day, wallAt)), 3 * Brightness(At(night, wallAt)));
    // At night the window outshines its wall several times over; by day it barely stands out.
    EXPECT_GT(Brightness(At(night, windowAt)), 4 * Brightness(At(night, wallAt)));
    // The glow is brighter outright than the same pane by day, not just beside a darker wall.
    EXPECT_GT(Brightness(At(night, windowAt)), Brightness(At(day, windowAt)));
}

TEST_F(Picture, RenderersSharingAMeshCostOneDrawCallHoweverManyThereAre) {
    Box(Vector3(0, 0, 30), Color::red);
    Frame();
    // Kept as a baseline rather than assumed to be one, so other draws in the frame do not matter.
    const int one = world_.render().drawCalls();
    // Ten columns by six rows at one depth. The colours vary on purpose: a difference in colour
    // must not split the draw.
    for (int i = 0; i < 60; ++i) {
        Box(Vector3(static_cast<float>(i % 10) - 5, static_cast<float>(i / 10) - 3, 30),
            Color(0.1f * static_cast<float>(i % 10), 0.5f, 0.5f));
    }
    Frame();
    EXPECT_EQ(world_.render().drawCalls(), one);
    // The first box and the sixty added. The one at i = 35 lands exactly on the first, at x 0 and
    // y 0, and still counts.
    EXPECT_EQ(world_.render().lastFrame().instances, 61);
    Box(Vector3(0, 0, 20), Color::white, Vector3::one, "sphere");
    Frame();
    EXPECT_EQ(world_.render().drawCalls(), one + 1);  // a second mesh, a second draw
}

}  // namespace
}  // namespace render_test
