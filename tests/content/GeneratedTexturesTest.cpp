// The generated interface textures, read back through the resource cache from the generated content.
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/render/TextureLoader.h"
#include "tests/support/TestWorld.h"
#include "tools/contentgen/InterfaceTextures.h"

namespace {

using contentgen::InterfaceTextures;
using testing_support::TestWorld;

TEST(GeneratedTextures, LoadWithTheirSizeAndAntialiasedAlpha) {
    TestWorld world;
    ASSERT_FALSE(InterfaceTextures::All().empty());
    for (const InterfaceTextures::Recipe& recipe : InterfaceTextures::All()) {
        SCOPED_TRACE(recipe.name);
        const auto texture = engine::ResourceCache::Get<engine::Texture>("textures/" + recipe.name + ".png");
        ASSERT_NE(texture, engine::ResourceLoader<engine::Texture>::StandIn());
        EXPECT_EQ(texture->width(), recipe.width);
        EXPECT_EQ(texture->height(), recipe.height);
        int opaque = 0, clear = 0, edge = 0;
        for (const engine::Color32& p : texture->pixels()) {
            if (p.a == 0)
                ++clear;
            else if (p.a == 255)
                ++opaque;
            else
                ++edge;
        }
        // Shapes on a transparent ground, with soft edges between.
        EXPECT_GT(opaque + edge, 0);
        EXPECT_GT(clear, 0);
        EXPECT_GT(edge, 0);
    }
    EXPECT_TRUE(world.log().Lines().empty());
}

TEST(GeneratedTextures, ThePitchLadderTilesVertically) {
    const auto& all = InterfaceTextures::All();
    const auto ladder = std::find_if(all.begin(), all.end(), [](const auto& r) { return r.name == "pitch_ladder"; });
    ASSERT_NE(ladder, all.end());
    const contentgen::Raster r = InterfaceTextures::Make(*ladder);
    // The top and bottom rows meet when the strip repeats: both empty, so no rung is cut in two.
    for (int x = 0; x < r.width(); ++x) {
        EXPECT_EQ(r.At(x, 0).a, 0.0f) << x;
        EXPECT_EQ(r.At(x, r.height() - 1).a, 0.0f) << x;
    }
    int rungRows = 0;
    for (int y = 0; y < r.height(); ++y) rungRows += r.At(r.width() / 4, y).a > 0.5f ? 1 : 0;
    EXPECT_GT(rungRows, 0);
}

}  // namespace
