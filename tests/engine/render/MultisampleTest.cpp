#include <gtest/gtest.h>

#include "engine/render/GL.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RgbImage.h"
#include "engine/render/Texture.h"
#include "engine/ui/GUI.h"
#include "engine/ui/GUIUtility.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace render_tests {
namespace {

// A white square turned 30 degrees on a black frame: single-sampled, its edges are stairs of pure white
// and black; multisampled, edge pixels are shares of both.
class TurnedSquare : public Behaviour {
public:
    void OnGUI() override {
        GUIUtility::RotateAroundPivot(30, Vector2(320, 180));
        GUI::DrawTexture(Rect(220, 80, 200, 200), Texture::White());
        GUI::matrix = Matrix4x4::identity;
    }
};

int BlendedPixels(int samples, int& drawnWith) {
    testing_support::TestWorld::Options options;
    options.render = RenderBackendKind::Offscreen;
    options.width = 640;
    options.height = 360;
    options.samples = samples;
    testing_support::TestWorld world(options);
    drawnWith = world.render().samples();
    GameObject::Create("Square")->AddComponent<TurnedSquare>();
    world.Step(2);
    RgbImage frame;
    EXPECT_TRUE(world.render().ReadFrame(frame));
    int blended = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const Color32 c = frame.GetPixel(x, y);
            blended += c.r > 10 && c.r < 245;
        }
    }
    return blended;
}

TEST(MultisampleTest, EdgesAreSmoothedOnlyWhenFramesAreMultisampled) {
    int single = -1;
    EXPECT_EQ(BlendedPixels(0, single), 0);
    EXPECT_EQ(single, 0);
    int multi = 0;
    // Four edges of about 200 px each: most of their pixels are partly covered.
    EXPECT_GT(BlendedPixels(4, multi), 400);
    EXPECT_EQ(multi, 4);  // llvmpipe offers four
}

// Left to the default, a software GL (this machine's llvmpipe) draws single-sampled, where four
// samples would cost about twice the frame; a GPU gets four.
TEST(MultisampleTest, TheDefaultIsFourSamplesOnAGpuAndNoneOnASoftwareGL) {
    EXPECT_EQ(gl::SamplesFor(gl::kDefaultSamples, false), 4);
    EXPECT_EQ(gl::SamplesFor(gl::kDefaultSamples, true), 0);
    EXPECT_EQ(gl::SamplesFor(4, true), 4);
    EXPECT_EQ(gl::SamplesFor(0, false), 0);
    ASSERT_EQ(RenderSystem::Options{}.samples, gl::kDefaultSamples);
    int drawnWith = -1;
    EXPECT_EQ(BlendedPixels(gl::kDefaultSamples, drawnWith), 0);
    EXPECT_EQ(drawnWith, 0);
}

}  // namespace
}  // namespace render_tests
