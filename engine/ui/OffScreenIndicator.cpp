/*
 * Collects targets from their announcements, projects them to screen pixels each frame and gives
 * them a box or an edge arrow from two pools. Awake fills the pools, subscribes and gathers
 * targets already enabled; PlaceAll runs Place on the managers in the shared enabled_ list; Place
 * gets a widget from MarkerFor and positions it through PlaceMarker. The target itself holds its
 * marker assignment, while the marker's Active flag tells the pool whether it is free, so
 * switching a marker off is what gives it back.
 */
#include "engine/ui/OffScreenIndicator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Core.h"
#include "engine/core/Describe.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void OffScreenIndicator::Describe(TypeInfo<OffScreenIndicator>& t) {
    t.Field("BoxIndicator", &OffScreenIndicator::BoxIndicator)
        .Field("ArrowIndicator", &OffScreenIndicator::ArrowIndicator)
        .Field("BoxPoolSize", &OffScreenIndicator::BoxPoolSize)
        .Field("ArrowPoolSize", &OffScreenIndicator::ArrowPoolSize)
        .Field("BoundFactor", &OffScreenIndicator::BoundFactor);
}

void OffScreenIndicator::Awake() {
    layer_ = GetComponent<RectTransform>();
    targets_.reserve(128);
    boxes_.Fill(BoxIndicator.get(), transform(), BoxPoolSize);
    arrows_.Fill(ArrowIndicator.get(), transform(), ArrowPoolSize);
    subscription_ = IndicatorTarget::Subscribe(
        [this](IndicatorTarget& target, bool active) { TargetStateChanged(target, active); });
    // Targets enabled before this manager woke (a level's enemies come before its interface in
    // the scene file) announced to nobody; they are marked all the same.
    for (IndicatorTarget* target : FindObjectsOfType<IndicatorTarget>()) {
        if (target->isActiveAndEnabled()) TargetStateChanged(*target, true);
    }
}

void OffScreenIndicator::OnEnable() { enabled_.push_back(this); }
void OffScreenIndicator::OnDisable() { std::erase(enabled_, this); }

void OffScreenIndicator::OnDestroy() {
    // The listener captures this, so it has to be dropped before the manager is gone.
    IndicatorTarget::Unsubscribe(subscription_);
    subscription_ = 0;
    std::erase(enabled_, this);
}

void OffScreenIndicator::TargetStateChanged(IndicatorTarget& target, bool active) {
    if (active) {
        // The sweep in Awake and an announcement can both report the same target; a second entry
        // would have it placed twice a frame.
        const bool known = std::any_of(targets_.begin(), targets_.end(),
                                       [&target](const Ref<IndicatorTarget>& t) { return t.get() == &target; });
        if (!known) targets_.emplace_back(&target);
        return;
    }
    // Its marker goes at once and is free for another target in the same frame.
    if (IndicatorWidget* marker = target.AssignedIndicator()) marker->Activate(false);
    target.AssignIndicator(nullptr);
    // Entries whose target no longer exists are swept out in the same pass.
    std::erase_if(targets_, [&target](const Ref<IndicatorTarget>& t) { return t.get() == &target || !t; });
}

void OffScreenIndicator::PlaceAll() {
    for (std::size_t i = 0; i < enabled_.size(); ++i) enabled_[i]->Place();
}

void OffScreenIndicator::Place() {
    Camera* camera = Camera::main();
    RectTransform* layer = layer_.get();
    // Before the first layout the layer has no rectangle or screen matrix to place markers by.
    if (!camera || !layer || !layer->laidOut()) return;
    screenToLayer_ = layer->localToScreen().inverse();

    // WorldToScreenPoint's own steps, with the matrices made once for the frame.
    const Matrix4x4 worldToCamera = camera->worldToCameraMatrix();
    const Matrix4x4 projection = camera->projectionMatrix();
    const Vector3 cameraPosition = camera->transform()->position();
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    const Vector2 centre(width * 0.5f, height * 0.5f);
    // Half extents of the arrows' rectangle: on a 1920 by 1080 screen with BoundFactor 0.9, the
    // centre is (960, 540) and the bounds are (864, 486).
    const Vector2 bounds(centre.x * BoundFactor, centre.y * BoundFactor);

    for (std::size_t i = 0; i < targets_.size(); ++i) {
        IndicatorTarget* target = targets_[i].get();
        if (!target) continue;
        const Vector3 marked = target->transform()->position() + target->MarkOffset();
        const Vector3 view = worldToCamera.MultiplyPoint3x4(marked);
        const Vector4 clip = projection * Vector4(view.x, view.y, view.z, 1.0f);
        const float w = clip.w != 0 ? clip.w : 1e-6f;
        Vector2 point((clip.x / w + 1) * 0.5f * width, (clip.y / w + 1) * 0.5f * height);
        // The depth test is needed because a point behind the camera can also project inside the
        // screen's limits. A point exactly on the border counts as off screen.
        const bool onScreen = view.z > 0 && point.x > 0 && point.x < width && point.y > 0 && point.y < height;
        // The lowest float is negative, which SetDistanceText takes as no text.
        const float distance = target->NeedDistanceText() ? target->GetDistanceFromCamera(cameraPosition)
                                                          : std::numeric_limits<float>::lowest();
        IndicatorWidget* marker = nullptr;
        float angle = 0;
        if (onScreen && target->NeedBoxIndicator()) {
            marker = MarkerFor(*target, IndicatorType::BOX);
        } else if (!onScreen && target->NeedArrowIndicator()) {
            Vector2 toward(point.x - centre.x, point.y - centre.y);
            if (view.z < 0) toward = Vector2(-toward.x, -toward.y);  // the projection flips what is behind
            // With no direction left to follow, the arrow goes to the middle of the bottom edge.
            if (std::fabs(toward.x) < 1e-4f && std::fabs(toward.y) < 1e-4f) toward = Vector2(0, -1);  // dead astern
            // Scale toward until it meets the nearer side of the rectangle. With bounds (864, 486)
            // and toward (1200, 300), reachX is 0.72 and reachY 1.62; the smaller wins, giving the
            // point (1824, 756) and an angle of about 14 degrees. The larger would overshoot the
            // right side. A zero component can't meet its side, so its reach is the maximum float
            // and the other one decides.
            const float reachX = toward.x != 0 ? bounds.x / std::fabs(toward.x) : std::numeric_limits<float>::max();
            const float reachY = toward.y != 0 ? bounds.y / std::fabs(toward.y) : std::numeric_limits<float>::max();
            const float reach = std::min(reachX, reachY);
            point = Vector2(centre.x + toward.x * reach, centre.y + toward.y * reach);
            angle = std::atan2(toward.y, toward.x) * 57.29578f;
            marker = MarkerFor(*target, IndicatorType::ARROW);
        }
        if (!marker) continue;
        marker->SetImageColor(target->TargetColor());
        marker->SetDistanceText(distance);
        PlaceMarker(*marker, point, angle);
        marker->SetTextRotation(Quaternion::identity);
    }
}

IndicatorWidget* OffScreenIndicator::MarkerFor(IndicatorTarget& target, IndicatorType type) {
    IndicatorWidget* current = target.AssignedIndicator();
    if (current && current->Type() == type) {
        if (!current->Active()) current->Activate(true);
        return current;
    }
    // The target has moved between on and off screen, so the old marker is hidden and becomes free
    // in its own pool.
    if (current) current->Activate(false);
    IndicatorWidget* fresh = (type == IndicatorType::BOX ? boxes_ : arrows_).Take();
    // Take may return nullptr; assigning that too keeps the target from holding on to the marker
    // just released.
    target.AssignIndicator(fresh);
    // Activate before the next Take, which would otherwise hand the same widget to another target.
    if (fresh) fresh->Activate(true);
    return fresh;
}

// The marker's pivot on the screen point (through its local position, from its anchor point in
// this object's rectangle), turned by the angle about the axis out of the screen.
void OffScreenIndicator::PlaceMarker(IndicatorWidget& marker, const Vector2& screenPoint, float angle) const {
    Transform* t = marker.transform();
    const Vector3 local = screenToLayer_.MultiplyPoint3x4(Vector3(screenPoint.x, screenPoint.y, 0));
    Vector2 anchor(0, 0);
    if (auto* rt = marker.GetComponent<RectTransform>()) {
        // Place has already checked layer_. AnchorMin alone is read, so the marker's two anchors
        // are taken to coincide.
        const Rect& parent = layer_->rect();
        anchor = Vector2(parent.xMin() + rt->AnchorMin.x * parent.width + rt->AnchoredPosition.x,
                         parent.yMin() + rt->AnchorMin.y * parent.height + rt->AnchoredPosition.y);
    }
    // Layout adds the anchor point and AnchoredPosition to the local position, so they are taken
    // off here; otherwise they would count twice.
    t->SetLocalPosition(Vector3(local.x - anchor.x, local.y - anchor.y, 0));
    t->SetLocalRotation(Quaternion::Euler(0, 0, angle));
}

}  // namespace engine
