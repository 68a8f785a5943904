#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

// The rectangle of an interface element, beside its object's Transform. Layout in canvas units,
// y up, inside the parent's rectangle: the anchors pick a point or an area of the parent (0..1),
// the pivot is the element's own origin (0..1 of its rectangle), and the pivot sits at the anchor
// point plus AnchoredPosition plus the Transform's local x and y. The size is the anchor area's plus
// SizeDelta. The Transform's rotation and scale turn and scale the element and its children about
// the pivot. An object under a canvas without one fills its parent.
class RectTransform final : public Component {
public:
    static void Describe(TypeInfo<RectTransform>& t);

    Vector2 AnchorMin = Vector2(0.5f, 0.5f);
    Vector2 AnchorMax = Vector2(0.5f, 0.5f);
    Vector2 Pivot = Vector2(0.5f, 0.5f);
    Vector2 AnchoredPosition = Vector2::zero;
    Vector2 SizeDelta = Vector2(100, 100);

    // Operations
    void SetAnchors(Vector2 anchorMin, Vector2 anchorMax) { AnchorMin = anchorMin, AnchorMax = anchorMax; }
    void Stretch();  // fills the parent: anchors 0 and 1, no size delta
    // Moves the element (through its Transform's local position) so that its pivot lands on a screen
    // point (pixels, origin bottom left), as of the last layout: markers that follow a projection.
    void SetScreenPosition(const Vector2& screenPoint);

    // Layout: this element inside a parent rectangle (parent's local units); gives the element's
    // rectangle about its pivot and the pivot's position in the parent.
    void Place(const Rect& parentRect, const Vector2& localOffset, Rect& rect, Vector2& pivotPosition) const;

    // Queries, as of the interface's last layout (each frame's GUI phase).
    const Rect& rect() const { return rect_; }                         // local, about the pivot
    const Matrix4x4& localToScreen() const { return localToScreen_; }  // screen pixels, origin bottom left
    // Corners in screen pixels, origin bottom left: bottom left, top left, top right, bottom right.
    void GetScreenCorners(Vector2 corners[4]) const;
    Vector2 screenPosition() const;  // the pivot's
    bool laidOut() const { return laidOut_; }

    // The interface system's, each frame.
    void SetLayout(const Rect& rect, const Matrix4x4& localToScreen, const Matrix4x4& parentToScreen);

private:
    Rect rect_;
    Matrix4x4 localToScreen_;
    Matrix4x4 parentToScreen_;
    bool laidOut_ = false;
};

}  // namespace engine
