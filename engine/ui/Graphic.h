#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace engine {

class DrawList2D;

// Something an interface element draws: a text or an image. Drawn in hierarchy order, children
// over parents, while enabled on an active object under a canvas. With RaycastTarget it takes the
// pointer where it is topmost, and so blocks what lies beneath.
class Graphic : public Behaviour {
public:
    // Where and how big this frame: the element's rectangle (local units, about the pivot, y up)
    // and the map from those units to overlay pixels (origin top left, y down).
    struct Frame {
        DrawList2D* list = nullptr;
        Rect rect;
        Matrix4x4 localToOverlay;
        float canvasScale = 1;  // overlay pixels per canvas unit, before the elements' own scale
    };

    virtual void Draw(const Frame& frame) = 0;

    engine::Color Color = engine::Color::white;
    bool RaycastTarget = true;

    // A multiplier on Color that a Button sets for its states; not stored in scene files.
    void SetTint(const engine::Color& tint) { tint_ = tint; }
    const engine::Color& tint() const { return tint_; }
    engine::Color drawColor() const { return Color * tint_; }

protected:
    engine::Color tint_ = engine::Color::white;
};

}  // namespace engine
