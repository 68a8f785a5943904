/*
 * Lays down a list of timestamped points, oldest first, and trims it in LateUpdate. Expiry runs
 * before the emitting check, so a trail that has stopped emitting still runs out point by point.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/Describe.h"
#include "engine/core/Time.h"

namespace engine {
void TrailRenderer::Describe(TypeInfo<TrailRenderer>& t) {
    t.Field("time", &TrailRenderer::time);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("emitting", &TrailRenderer::emitting);
    t.Field("additive", &TrailRenderer::additive);
    t.Method("Clear", &TrailRenderer::Clear);
}

void TrailRenderer::Awake() { points_.reserve(kMaxPoints); }
void TrailRenderer::OnEnable() { List(); }
void TrailRenderer::OnDisable() { Unlist(); }

void TrailRenderer::LateUpdate() {
    const float now = Time::time();
    // Points are appended in time order, so the count can stop at the first one still young
    // enough: with time 1 and now 5, those born at 4 or before go.
    std::size_t expired = 0;
    while (expired < points_.size() && now - points_[expired].born >= time) ++expired;
    if (expired > 0) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(expired));
    if (!emitting) return;
    const Vector3 here = transform()->position();
    // A point stays where it was laid; the next is laid once the object is far enough from it.
    if (!points_.empty() && (here - points_.back().position).sqrMagnitude() < minVertexDistance * minVertexDistance) {
        return;
    }
    // Dropping the oldest first keeps the list within the capacity reserved in Awake.
    if (points_.size() == static_cast<std::size_t>(kMaxPoints)) points_.erase(points_.begin());
    points_.push_back({here, now});
}

}  // namespace engine
