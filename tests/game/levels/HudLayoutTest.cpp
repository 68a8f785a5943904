// The flight display of a real level at three window sizes, read from the quads it draws: everything
// lies on the screen, nothing lies on an interface button, and the weapon icon sits on its button.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/render/Overlay.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/GameUI.h"
#include "game/flight/WeaponController.h"
#include "game/flight/WeaponLauncher.h"
#include "game/mission/MissionInfo.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Size {
    int width, height;
};

void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }

struct Drawn {
    Rect bounds;  // GUI pixels, origin top left
    const Texture* texture;
};

// Every quad of this frame's overlay.
std::vector<Drawn> Quads() {
    std::vector<Drawn> quads;
    const auto& list = Overlay::List();
    for (const auto& command : list.commands()) {
        for (std::uint32_t i = 0; i < command.indexCount; i += 6) {
            const std::uint32_t first = list.indices()[command.firstIndex + i];
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (std::uint32_t k = 0; k < 4; ++k) {
                const Vector2 p = list.vertices()[first + k].position;
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            quads.push_back({Rect::MinMaxRect(x0, y0, x1, y1), command.texture});
        }
    }
    return quads;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.xMin() >= outer.xMin() - slack && inner.xMax() <= outer.xMax() + slack &&
           inner.yMin() >= outer.yMin() - slack && inner.yMax() <= outer.yMax() + slack;
}

class HudLayoutTest : public testing::TestWithParam<Size> {};

TEST_P(HudLayoutTest, OnTheScreenClearOfTheButtonsWithTheIconOnItsButton) {
    const Size size = GetParam();
    TestWorld::Options options;
    options.width = size.width;
    options.height = size.height;
    TestWorld world(options);
    ASSERT_TRUE(world.LoadScene("ModernCity"));
    world.StepSeconds(1.0);
    auto* hud = Object::FindObjectOfType<game::GameUI>();
    ASSERT_NE(hud, nullptr);
    hud->SwitchWeapon();  // the missile rack, whose count shows beside the icon
    // Only what the overlays draw: the canvases' own graphics are switched off (they are still laid
    // out), and so are the lock-on markers, which follow the jets wherever they fly.
    std::vector<Rect> buttons;
    Rect weaponButton;
    for (Button* button : Object::FindObjectsOfType<Button>()) {
        Vector2 c[4];
        button->GetComponent<RectTransform>()->GetScreenCorners(c);
        const float h = static_cast<float>(size.height);
        const Rect r = Rect::MinMaxRect(std::min(c[0].x, c[2].x), h - std::max(c[0].y, c[2].y),
                                        std::max(c[0].x, c[2].x), h - std::min(c[0].y, c[2].y));
        if (button->gameObject()->name() == "WeaponButton") weaponButton = r;
        if (button->gameObject()->activeInHierarchy()) buttons.push_back(r);
    }
    ASSERT_GE(buttons.size(), 3u);  // pause, camera, weapon
    ASSERT_GT(weaponButton.width, 0);
    for (Graphic* graphic : Object::FindObjectsOfType<Graphic>()) graphic->SetEnabled(false);
    for (game::WeaponLauncher* launcher : Object::FindObjectsOfType<game::WeaponLauncher>()) launcher->ShowHUD = false;
    world.Step();

    const game::WeaponController* weapons = game::MissionInfo::instance->Player->GetComponent<game::WeaponController>();
    ASSERT_NE(weapons, nullptr);
    const Texture* icon = weapons->GetCurrentWeapon()->Icon.get();
    ASSERT_NE(icon, nullptr);
    const Rect screen(0, 0, static_cast<float>(size.width), static_cast<float>(size.height));
    const std::vector<Drawn> quads = Quads();
    ASSERT_GT(quads.size(), 20u);  // labels, icon, radar, reticle
    int icons = 0;
    for (const Drawn& q : quads) {
        SCOPED_TRACE(testing::Message() << "quad at " << q.bounds.x << ", " << q.bounds.y << ", " << q.bounds.width
                                        << " x " << q.bounds.height);
        EXPECT_TRUE(Inside(q.bounds, screen, 1.0f)) << "off the screen";
        if (q.texture == icon) {
            ++icons;
            EXPECT_TRUE(Inside(q.bounds, weaponButton, 1.0f)) << "the icon sits on its button";
            EXPECT_NEAR(q.bounds.width, weaponButton.width, weaponButton.width * 0.1f) << "and fills it";
            continue;
        }
        for (const Rect& button : buttons) EXPECT_FALSE(Overlap(q.bounds, button)) << "on a button";
    }
    EXPECT_EQ(icons, 1);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, HudLayoutTest, testing::Values(Size{640, 360}, Size{1280, 720}, Size{1920, 1080}),
                         [](const testing::TestParamInfo<Size>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
