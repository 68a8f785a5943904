// The flight display's texts read against what lies behind them, on the night levels' own frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/render/RgbImage.h"
#include "game/combat/GameUI.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

float Linear(std::uint8_t channel) {
    const float c = static_cast<float>(channel) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float Luminance(Color32 p) { return 0.2126f * Linear(p.r) + 0.7152f * Linear(p.g) + 0.0722f * Linear(p.b); }

// Text against its surroundings inside a label's box: the darkest few pixels are the black glyphs'
// cores, the median is what most of the box shows behind them. The usual (L1 + 0.05) / (L2 + 0.05).
float Contrast(const RgbImage& frame, const Rect& box) {
    std::vector<float> l;
    for (int y = static_cast<int>(box.yMin()); y < static_cast<int>(box.yMax()); ++y) {
        for (int x = static_cast<int>(box.xMin()); x < static_cast<int>(box.xMax()); ++x) {
            l.push_back(Luminance(frame.GetPixel(x, y)));
        }
    }
    std::sort(l.begin(), l.end());
    const float text = l[l.size() / 50];
    const float behind = l[l.size() / 2];
    return (std::max(text, behind) + 0.05f) / (std::min(text, behind) + 0.05f);
}

struct LabelBox {
    const char* what;
    Rect box;  // GUI pixels at 1280 x 720
};

class HudContrastTest : public testing::TestWithParam<const char*> {};

TEST_P(HudContrastTest, KillsHealthAndAmmunitionReadAtLeastFourAndAHalfToOne) {
    TestWorld::Options options;
    options.render = RenderBackendKind::Offscreen;
    options.width = 1280;
    options.height = 720;
    TestWorld world(options);
    ASSERT_TRUE(world.LoadScene(GetParam())) << world.scenes().lastError();
    world.StepSeconds(1.0);
    auto* hud = Object::FindObjectOfType<game::GameUI>();
    ASSERT_NE(hud, nullptr);
    hud->SwitchWeapon();  // the missile rack, whose count shows
    world.StepSeconds(0.5);
    RgbImage frame;
    ASSERT_TRUE(world.render().ReadFrame(frame));

    const LabelBox labels[] = {
        {"Kills", Rect(20, 20, 200, 50)},
        {"HEALTH", Rect(980, 20, 200, 50)},
        {"ammunition", Rect(1028, 650, 24, 32)},  // the count's last digit, right-aligned at 1050
    };
    for (const LabelBox& label : labels) {
        const float contrast = Contrast(frame, label.box);
        EXPECT_GE(contrast, 4.5f) << label.what;
        std::cout << GetParam() << " " << label.what << " contrast " << contrast << ":1\n";
    }
}

INSTANTIATE_TEST_SUITE_P(NightLevels, HudContrastTest, testing::Values("Modern", "MissionNine"));

}  // namespace
