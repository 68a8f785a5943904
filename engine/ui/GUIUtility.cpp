#include "engine/ui/GUIUtility.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/ui/GUI.h"

namespace engine {

void GUIUtility::RotateAroundPivot(float angle, const Vector2& pivot) {
    // GUI y points down, so a positive turn from x towards y is clockwise on screen.
    const float a = angle * Mathf::Deg2Rad, c = std::cos(a), s = std::sin(a);
    const Matrix4x4 turn(Vector4(c, s, 0, 0), Vector4(-s, c, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, 0, 0, 1));
    GUI::matrix = Matrix4x4::Translate(Vector3(pivot.x, pivot.y, 0)) * turn *
                  Matrix4x4::Translate(Vector3(-pivot.x, -pivot.y, 0)) * GUI::matrix;
}

void GUIUtility::ScaleAroundPivot(const Vector2& scale, const Vector2& pivot) {
    GUI::matrix = Matrix4x4::Translate(Vector3(pivot.x, pivot.y, 0)) * Matrix4x4::Scale(Vector3(scale.x, scale.y, 1)) *
                  Matrix4x4::Translate(Vector3(-pivot.x, -pivot.y, 0)) * GUI::matrix;
}

}  // namespace engine
