#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Canvas;
class Transform;

// The interface's part of the frame. When the GUI phase begins: clears the overlay, samples the
// pointer, lays out every canvas, tints buttons for the pointer and draws the widgets; OnGUI calls
// then draw on top. When the GUI phase ends, a release that completes a click on a canvas button
// raises its OnClick, unless a GUI button took that click.
class UISystem final : public EngineSystem {
public:
    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    static UISystem& Instance();  // outside a run: logs an error and aborts
    static bool HasInstance() { return instance_ != nullptr; }

    void OnGUIBegin() override;
    void OnGUIEnd() override;
    void OnHold(bool held) override;

    // The topmost graphic under a screen point (pixels, origin bottom left) as of this frame's
    // layout, that takes the pointer there: RaycastTarget set and every hit filter agreeing.
    Graphic* Raycast(const Vector2& screenPoint) const;
    static Button* ButtonFor(Graphic* hit);  // the nearest button on the hit's object or above it
    // Whether a touch beginning at a screen point (pixels, origin bottom left) is the interface's, as
    // the last drawn frame showed it: on a canvas graphic that takes the pointer there, or on a
    // button of the immediate-mode GUI. The input layer asks when a finger begins.
    bool OverInterface(const Vector2& screenPoint) const;

    // Covers: screen rectangles (pixels, origin bottom left) that something drawn over the whole
    // interface (the ads) takes the pointer in. A covered point hits no canvas graphic or GUI button,
    // and a finger beginning there is the interface's. Their owner sets them again each frame.
    void ClearCovers() { covers_.clear(); }
    void AddCover(const Rect& screenRect) { covers_.push_back(screenRect); }
    bool Covered(const Vector2& screenPoint) const;

private:
    struct Item {
        Graphic* graphic;
        Graphic::Frame frame;
        Vector2 corners[4];  // screen pixels, origin bottom left
    };
    struct HitArea {  // a raycast target as last drawn; it outlives the frame, so by reference
        Ref<Graphic> graphic;
        Vector2 corners[4];
    };

    void LayoutCanvas(Canvas& canvas);
    void LayoutObject(Transform& node, const Rect& rect, const Matrix4x4& localToScreen, float canvasScale);
    void LayoutChildren(Transform& node, const Rect& rect, const Matrix4x4& localToScreen, float canvasScale);
    static bool FiltersAccept(const Graphic& graphic, const Vector2& screenPoint);

    static inline UISystem* instance_ = nullptr;
    std::vector<Item> items_;        // this frame's graphics in drawing order
    std::vector<HitArea> hitAreas_;  // the last layout's raycast targets in drawing order
    std::vector<Button*> buttons_;   // this frame's enabled buttons
    Matrix4x4 screenToOverlay_;
    Ref<Button> pressed_;
    std::vector<Rect> covers_;
};

}  // namespace engine
