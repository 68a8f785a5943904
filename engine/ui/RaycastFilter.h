#pragma once

#include "engine/math/Vector2.h"

namespace engine {

class Camera;

// A pointer-hit filter: a component that also derives from this can refuse the pointer for its
// element (and the element's children). Asked only where the element is topmost under the pointer.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    // screenPoint in pixels, origin bottom left; eventCamera is nullptr for overlay canvases.
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const = 0;
};

}  // namespace engine
