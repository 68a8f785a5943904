#pragma once

#include "engine/math/Matrix4x4.h"

namespace game {

// The flight overlays' drawing space: GUI pixels of a 1280 x 720-class screen, scaled to the window
// by the smaller of the two ratios, as canvases scale from their 1920 x 1080 reference. The HUD so
// keeps its place beside the canvas buttons at any size; at 1280 x 720 it is the screen's own pixels.
// While an instance lives, GUI drawing goes through its scale; it puts the GUI matrix back when it ends.
class HudSpace {
public:
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;

    HudSpace();
    ~HudSpace();
    HudSpace(const HudSpace&) = delete;
    HudSpace& operator=(const HudSpace&) = delete;

    // The space's size in whole pixels and its pixels per screen pixel, for the current screen.
    static float ScaleFor(int screenWidth, int screenHeight);
    static int Width();
    static int Height();

private:
    engine::Matrix4x4 before_;
};

}  // namespace game
