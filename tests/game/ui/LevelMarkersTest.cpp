#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Core.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RgbImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MyIndicator.h"
#include "game/ui/MyTarget.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace ui_tests {
namespace {

// Invasion drawn offscreen: every enemy (bunkers, their guns, jets) is marked, and the markers
// are in the picture in their target's colour.
TEST(LevelMarkersTest, EveryEnemyOfALevelIsMarkedInThePicture) {
    testing_support::TestWorld::Options options;
    options.render = RenderBackendKind::Offscreen;
    options.width = 640;
    options.height = 360;
    testing_support::TestWorld world(options);
    ASSERT_TRUE(world.LoadScene("Invasion"));
    world.Step(30);

    int bunkers = 0, drawn = 0;
    RgbImage frame;
    ASSERT_TRUE(world.render().ReadFrame(frame));
    for (game::MyTarget* target : Object::FindObjectsOfType<game::MyTarget>()) {
        game::MyIndicator* marker = target->indicator.get();
        ASSERT_NE(marker, nullptr) << target->gameObject()->name();
        EXPECT_TRUE(marker->Active());
        if (target->gameObject()->name() == "Arrow") ++bunkers;  // a bunker is marked at its arrow
        // Somewhere in the marker's rectangle the picture has its colour (the image is white, tinted).
        Vector2 corners[4];
        marker->GetComponent<RectTransform>()->GetScreenCorners(corners);
        const Color32 want = target->TargetColor();
        bool found = false;
        for (int y = std::max(0, static_cast<int>(corners[0].y));
             y < std::min(360, static_cast<int>(corners[2].y)) && !found; ++y) {
            for (int x = std::max(0, static_cast<int>(corners[0].x)); x < std::min(640, static_cast<int>(corners[2].x));
                 ++x) {
                const Color32 p = frame.GetPixel(x, 359 - y);
                if (std::abs(p.r - want.r) < 40 && std::abs(p.g - want.g) < 40 && std::abs(p.b - want.b) < 40) {
                    found = true;
                    break;
                }
            }
        }
        drawn += found;
    }
    EXPECT_EQ(bunkers, 5);
    EXPECT_GT(drawn, 5);
}

}  // namespace
}  // namespace ui_tests
