#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

// The root of a tree of interface elements, drawn over the 3D picture. Laid out in canvas units
// that scale to the screen by the smaller of width / reference width and height / reference
// height, so the whole reference layout always fits and a wider or taller screen adds room on
// that side. The canvas's own rectangle is the whole screen; its RectTransform, if any, is ignored.
class Canvas final : public Behaviour {
public:
    static void Describe(TypeInfo<Canvas>& t);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Vector2 ReferenceResolution = Vector2(1920, 1080);
    int SortOrder = 0;  // higher draws later, on top; equal orders draw in the order they were enabled

    // Queries
    float scaleFactor() const;  // screen pixels per canvas unit for the current Screen size
    Vector2 size() const;       // the screen in canvas units
    // Enabled canvases on active objects, in the order they were enabled; weak, since a run may
    // end without disabling them.
    static const std::vector<Ref<Canvas>>& All();
};

}  // namespace engine
