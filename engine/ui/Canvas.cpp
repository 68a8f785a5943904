/*
 * Keeps a process-wide list of enabled canvases in enabling order and derives the scale between
 * canvas units and screen pixels. The scale is recomputed from Screen on each call, so a resize
 * needs no notification.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Describe.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

std::vector<Ref<Canvas>>& Registry() {
    static std::vector<Ref<Canvas>> canvases;
    return canvases;
}

// Also drops canvases that are gone.
void Unregister(const Canvas* canvas) {
    auto& all = Registry();
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const Ref<Canvas>& c) { return c.get() == nullptr || c.get() == canvas; }),
              all.end());
}

}  // namespace

void Canvas::Describe(TypeInfo<Canvas>& t) {
    t.Field("ReferenceResolution", &Canvas::ReferenceResolution).Field("SortOrder", &Canvas::SortOrder);
}

void Canvas::OnEnable() {
    // Removing first prevents a duplicate entry and moves a re-enabled canvas to the end.
    Unregister(this);
    Registry().push_back(this);
}

void Canvas::OnDisable() { Unregister(this); }

void Canvas::OnDestroy() { Unregister(this); }

float Canvas::scaleFactor() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float rx = ReferenceResolution.x > 0 ? w / ReferenceResolution.x : 1.0f;
    const float ry = ReferenceResolution.y > 0 ? h / ReferenceResolution.y : 1.0f;
    // The floor keeps size() from dividing by zero. A 1280x1080 screen with a 1920x1080 reference
    // gives 0.667, hence 1920x1620 units.
    return std::max(1e-4f, std::min(rx, ry));
}

Vector2 Canvas::size() const {
    const float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

const std::vector<Ref<Canvas>>& Canvas::All() { return Registry(); }

}  // namespace engine
