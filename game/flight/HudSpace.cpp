/*
 * Multiplies the shared GUI matrix by the window's scale while an instance lives and restores the
 * saved one afterwards, so nested instances must end in reverse order.
 */
#include "game/flight/HudSpace.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"

namespace game {

using engine::GUI;
using engine::Screen;

float HudSpace::ScaleFor(int screenWidth, int screenHeight) {
    const float scale = std::min(static_cast<float>(screenWidth) / kReferenceWidth,
                                 static_cast<float>(screenHeight) / kReferenceHeight);
    // A window side of zero gives 1 here, so Width and Height do not divide by zero.
    return scale > 0 ? scale : 1.0f;
}

int HudSpace::Width() {
    // At 2560 x 1080 the ratios are 2 and 1.5, so the width is 2560 / 1.5, rounded to 1707.
    return static_cast<int>(static_cast<float>(Screen::width()) / ScaleFor(Screen::width(), Screen::height()) + 0.5f);
}

int HudSpace::Height() {
    return static_cast<int>(static_cast<float>(Screen::height()) / ScaleFor(Screen::width(), Screen::height()) + 0.5f);
}

HudSpace::HudSpace() : before_(GUI::matrix) {
    const float scale = ScaleFor(Screen::width(), Screen::height());
    GUI::matrix = before_ * engine::Matrix4x4::Scale(engine::Vector3(scale, scale, 1));
}

HudSpace::~HudSpace() { GUI::matrix = before_; }

}  // namespace game
