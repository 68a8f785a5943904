/*
 * Works out an element's rectangle from its anchors, pivot and size, and answers where it lies on
 * screen. Place computes without storing; SetLayout stores the result, and the screen queries and
 * SetScreenPosition work from that stored copy, so changed anchors show there after the next
 * SetLayout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Describe.h"
#include "engine/core/Transform.h"

namespace engine {

void RectTransform::Describe(TypeInfo<RectTransform>& t) {
    t.Field("AnchorMin", &RectTransform::AnchorMin)
        .Field("AnchorMax", &RectTransform::AnchorMax)
        .Field("Pivot", &RectTransform::Pivot)
        .Field("AnchoredPosition", &RectTransform::AnchoredPosition)
        .Field("SizeDelta", &RectTransform::SizeDelta);
}

// AnchoredPosition is left alone, so an element with an offset fills the parent's size but stays
// shifted.
void RectTransform::Stretch() {
    AnchorMin = Vector2::zero;
    AnchorMax = Vector2::one;
    SizeDelta = Vector2::zero;
}

void RectTransform::Place(const Rect& parentRect, const Vector2& localOffset, Rect& rect,
                          Vector2& pivotPosition) const {
    const Vector2 parentMin = parentRect.position(), parentSize = parentRect.size();
    const Vector2 anchorLow = parentMin + Vector2::Scale(AnchorMin, parentSize);
    const Vector2 anchorHigh = parentMin + Vector2::Scale(AnchorMax, parentSize);
    // In a parent 800 wide starting at 0, with both anchors and the pivot at 0.5 and SizeDelta
    // 100, the width is 100, the pivot lands at 400 and rect runs from -50 to 50. With anchors 0
    // and 1 and no SizeDelta, the width is 800.
    const Vector2 size = (anchorHigh - anchorLow) + SizeDelta;
    pivotPosition = anchorLow + Vector2::Scale(anchorHigh - anchorLow, Pivot) + AnchoredPosition + localOffset;
    rect = Rect(Vector2(-Pivot.x * size.x, -Pivot.y * size.y), size);
}

void RectTransform::SetLayout(const Rect& rect, const Matrix4x4& localToScreen, const Matrix4x4& parentToScreen) {
    rect_ = rect;
    localToScreen_ = localToScreen;
    parentToScreen_ = parentToScreen;
    laidOut_ = true;
}

Vector2 RectTransform::screenPosition() const {
    const Vector3 p = localToScreen_.MultiplyPoint3x4(Vector3::zero);
    return {p.x, p.y};
}

void RectTransform::SetScreenPosition(const Vector2& screenPoint) {
    if (!laidOut_) return;
    const Vector2 now = screenPosition();
    // The step is a difference between points, so it is mapped as a vector, without the parent's
    // translation. Under a parent at 2 pixels per unit, 30 pixels become 15 units.
    const Vector3 step =
        parentToScreen_.inverse().MultiplyVector(Vector3(screenPoint.x - now.x, screenPoint.y - now.y, 0));
    Transform* t = transform();
    t->SetLocalPosition(t->localPosition() + Vector3(step.x, step.y, 0));
    // Until the next layout the element is where it was asked to be.
    localToScreen_ = Matrix4x4::Translate(Vector3(screenPoint.x - now.x, screenPoint.y - now.y, 0)) * localToScreen_;
}

void RectTransform::GetScreenCorners(Vector2 corners[4]) const {
    const Vector2 local[4] = {{rect_.xMin(), rect_.yMin()},
                              {rect_.xMin(), rect_.yMax()},
                              {rect_.xMax(), rect_.yMax()},
                              {rect_.xMax(), rect_.yMin()}};
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = localToScreen_.MultiplyPoint3x4(Vector3(local[i].x, local[i].y, 0));
        corners[i] = Vector2(p.x, p.y);
    }
}

}  // namespace engine
