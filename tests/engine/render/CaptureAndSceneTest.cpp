/*
 * Checks reading the screen back into an image and loading rendering components from scene files.
 * In the capture test one object draws a green interface quad and also grabs the frame from a
 * routine, and the test then looks for both scene and interface in the picture. The null renderer
 * must still deliver an image of the right size. The scene tests write a small content folder of
 * their own, or load the demo scene and look at the frame's statistics.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "tests/engine/render/RenderFixture.h"

namespace render_test {
namespace {

// Reads the screen from a routine waiting for the end of the frame, as the game's sharing does.
class Grabber : public Behaviour {
public:
    void Start() override { StartRoutine(Grab()); }
    Routine Grab() {
        // Without this wait the routine would read the screen before the frame, with the quad from
        // OnGUI, is complete.
        co_await EndOfFrame();
        drawn = ScreenCapture::ReadScreen(picture);
    }
    void OnGUI() override {
        // Green covers 40 by 30 pixels from the top left corner and leaves the middle to the red
        // box, so one pixel of each proves that both layers are in the picture.
        const Color32 c(0, 255, 0, 255);
        Overlay::List().AddQuad(nullptr, {{0, 0}, {0, 0}, c}, {{40, 0}, {1, 0}, c}, {{40, 30}, {1, 1}, c},
                                {{0, 30}, {0, 1}, c});
    }
    RgbImage picture;
    // Keeps the result of the read, since an image alone does not prove that anything was drawn:
    // the null renderer fills one too.
    bool drawn = false;
};

TEST_F(Picture, AnEndOfFrameRoutineReadsTheFinishedFrameWithItsInterfaceAtTheScreensSize) {
    Box(Vector3(0, 0, 5), Color::red);
    Grabber* grabber = GameObject::Create("Share")->AddComponent<Grabber>();
    world_.Step(2);
    ASSERT_TRUE(grabber->drawn);
    EXPECT_EQ(grabber->picture.width, Screen::width());
    EXPECT_EQ(grabber->picture.height, Screen::height());
    // Three bytes for each pixel, without alpha: 57600 in all.
    EXPECT_EQ(grabber->picture.pixels.size(), static_cast<std::size_t>(160 * 120 * 3));
    EXPECT_TRUE(Near(grabber->picture.GetPixel(10, 10), Color32(0, 255, 0, 255)));  // the interface
    EXPECT_TRUE(Near(grabber->picture.GetPixel(80, 60), Color32(255, 0, 0, 255)));  // the scene
    RgbImage corner;
    // Rows 110 to 119 counted from the bottom are the top ten of 120. The strip is 20 wide, so it
    // lies wholly inside the green quad. Reading from the wrong end would give the bottom of the
    // scene instead.
    ScreenCapture::ReadPixels(0, 110, 20, 10, corner);  // bottom-left origin: the top strip
    EXPECT_EQ(corner.width, 20);
    EXPECT_TRUE(Near(corner.GetPixel(5, 5), Color32(0, 255, 0, 255)));
    const std::vector<std::uint8_t> png = ScreenCapture::EncodeToPNG(grabber->picture);
    // A PNG starts with a signature of eight bytes, whose second to fourth are the letters PNG.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
}

TEST(NullCapture, GivesABlackImageOfTheScreenSizeAndSaysSo) {
    testing_support::TestWorld::Options options;
    options.width = 64;
    options.height = 48;
    testing_support::TestWorld world(options);
    RgbImage image;
    // False says that nothing was really read, yet the image is still filled, so a caller can go
    // on with a valid size and opaque black pixels.
    EXPECT_FALSE(ScreenCapture::ReadScreen(image));
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 48);
    EXPECT_EQ(image.GetPixel(3, 3), Color32(0, 0, 0, 255));
}

TEST(RenderSceneFiles, ComponentsReadTheirFieldsByName) {
    testing_support::TempDir content;
    std::filesystem::create_directories(content.path() / "scenes");
    // The scene is listed here by name and stored as scenes/Look.json. Both files are complete
    // before the world is made, as each temporary stream closes at the end of its statement.
    std::ofstream(content.path() / "build.json") << R"({"scenes": ["Look"]})";
    std::ofstream(content.path() / "scenes" / "Look.json") << R"({"objects": [
      {"name": "Eye", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 40, "nearClipPlane": 1,
        "farClipPlane": 900, "clearFlags": "SolidColor", "backgroundColor": "#102030", "depth": 2}]},
      {"name": "Moon", "components": [{"type": "Light", "color": [0.5, 0.6, 1], "intensity": 0.3}]},
      {"name": "Air", "components": [{"type": "RenderSettings", "look": "Night", "fogEndDistance": 777}]},
      {"name": "Jet", "components": [{"type": "MeshRenderer", "color": [1, 0, 0],
        "parts": [{"shape": "cone", "position": [0, 0, 2], "rotation": [90, 0, 0], "scale": [1, 2, 1], "emission": 0.5}]},
        {"type": "TrailRenderer", "time": 3, "startWidth": 2, "minVertexDistance": 0.25}]},
      {"name": "Fire", "components": [{"type": "ParticleSystem", "emissionRate": 40, "bursts": [{"time": 0.5, "count": 9}],
        "startColor": "#ff8000", "additive": true, "looping": false, "maxParticles": 64}]},
      {"name": "Ground", "components": [{"type": "TerrainRenderer", "resolution": 2, "heights": [0, 1, 0, 1],
        "bands": [{"height": 0.5, "color": "#00ff00"}]}]}
    ]})";
    testing_support::TestWorld::Options options;
    options.content = content.path();
    testing_support::TestWorld world(options);
    ASSERT_TRUE(world.LoadScene("Look")) << world.scenes().lastError();
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView, 40);
    EXPECT_EQ(camera->farClipPlane, 900);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->depth, 2);
    EXPECT_EQ(Light::sun()->intensity, 0.3f);
    // The scene names the Night look and one value of its own. The look fills in what the file
    // leaves out, and the given value wins over it.
    const Environment air = RenderSettings::Current();
    EXPECT_EQ(air.fogEndDistance, 777);                                              // given
    EXPECT_EQ(air.emissionStrength, Environment::For(RenderLook::Night).emissionStrength);  // from the look
    auto* jet = GameObject::Find("Jet")->GetComponent<MeshRenderer>();
    // Fatal on purpose: the lines below index the first part, which must exist.
    ASSERT_EQ(jet->parts.size(), 1u);
    EXPECT_EQ(jet->parts[0].shape, "cone");
    EXPECT_EQ(jet->parts[0].emission, 0.5f);
    EXPECT_EQ(GameObject::Find("Jet")->GetComponent<TrailRenderer>()->minVertexDistance, 0.25f);
    auto* fire = GameObject::Find("Fire")->GetComponent<ParticleSystem>();
    ASSERT_EQ(fire->bursts.size(), 1u);
    EXPECT_EQ(fire->bursts[0].count, 9);
    EXPECT_TRUE(fire->additive);
    EXPECT_EQ(GameObject::Find("Ground")->GetComponent<TerrainRenderer>()->bands.size(), 1u);
}

TEST(RenderSceneFiles, TheDemoSceneLoadsAndDrawsInBatches) {
    testing_support::TestWorld world(Offscreen(320, 180));
    ASSERT_TRUE(world.LoadScene("RenderDemo")) << world.scenes().lastError();
    // Runs several frames, so the emitters have time to put out particles before the last frame's
    // numbers are read.
    world.Step(30);
    EXPECT_FALSE(world.log().Contains("couldn't")) << world.log().Lines().front();
    const FrameStats& frame = world.render().lastFrame();
    // Instances are counted apart from draw calls: objects that share a mesh can go out in one
    // call, which is what keeps the call count low.
    EXPECT_GT(frame.instances, 12);
    EXPECT_GT(frame.particles, 0);
    EXPECT_LT(frame.drawCalls, 20);  // a handful of meshes, the sea, the sky, particles, the interface
}

}  // namespace
}  // namespace render_test
