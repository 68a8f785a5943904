#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Helpers that change GUI::matrix for what is drawn next.
class GUIUtility {
public:
    // Turns by angle degrees, clockwise on screen, about pivot (GUI pixels).
    static void RotateAroundPivot(float angle, const Vector2& pivot);
    static void ScaleAroundPivot(const Vector2& scale, const Vector2& pivot);
};

}  // namespace engine
