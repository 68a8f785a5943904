// The game's icon: a rounded sky tile with the jet on it, at every size desktops ask for, and as SVG.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TestWorld.h"
#include "tools/contentgen/AppIcons.h"

namespace {

using contentgen::AppIcons;

TEST(GeneratedIcons, EachSizeIsARoundedSkyTileWithTheJetInTheMiddle) {
    ASSERT_EQ(AppIcons::Sizes(), (std::vector<int>{48, 128, 256}));
    for (const int size : AppIcons::Sizes()) {
        SCOPED_TRACE(size);
        const contentgen::Raster icon = AppIcons::Make(size);
        ASSERT_EQ(icon.width(), size);
        ASSERT_EQ(icon.height(), size);
        const int last = size - 1;
        // The rounded corners are cut out; the tile's edges between them are sky.
        for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_EQ(icon.At(x, y).a, 0.0f);
        const contentgen::Rgba top = icon.At(size / 8, size / 2), bottom = icon.At(size / 2, size - size / 16);
        EXPECT_EQ(top.a, 1.0f);
        EXPECT_EQ(bottom.a, 1.0f);
        EXPECT_GT(bottom.b, bottom.r);
        // The jet's body, light on the blue, sits at its centre (150, 106 of 256).
        const contentgen::Rgba jet = icon.At(size * 150 / 256, size * 106 / 256);
        EXPECT_GT(jet.r, 0.85f);
        EXPECT_GT(jet.g, 0.85f);
    }
}

TEST(GeneratedIcons, AreWrittenWithTheGeneratedContentAndTheSvgDrawsTheSameShapes) {
    const std::filesystem::path icons = testing_support::TestWorld::GeneratedContent() / "icons";
    for (const int size : AppIcons::Sizes()) {
        EXPECT_TRUE(std::filesystem::is_regular_file(icons / ("contrail-" + std::to_string(size) + ".png"))) << size;
    }
    std::ifstream in(icons / "contrail.svg");
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(svg, AppIcons::Svg());
    EXPECT_EQ(
        svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">", 0),
        0u);
    // The tile, then the contrail, the jet's shadow and the jet.
    EXPECT_NE(svg.find("<rect x=\"8\" y=\"8\" width=\"240\" height=\"240\" rx=\"48\""), std::string::npos) << svg;
    std::size_t polygons = 0;
    for (std::size_t at = svg.find("<polygon"); at != std::string::npos; at = svg.find("<polygon", at + 1)) ++polygons;
    EXPECT_EQ(polygons, 3u) << svg;
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
}

}  // namespace
