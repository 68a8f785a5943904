#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Listed.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class CameraClearFlags { Sky, SolidColor, Depth };

// A view of the scene from its object's pose, looking along forward. Enabled cameras draw in order
// of depth, lowest first. Scene fields: "fieldOfView" (vertical, degrees), "nearClipPlane",
// "farClipPlane", "clearFlags" ("Sky", "SolidColor", "Depth"), "backgroundColor", "depth".
class Camera final : public Behaviour, public Listed<Camera> {
public:
    static void Describe(TypeInfo<Camera>& t);
    void OnEnable() override;
    void OnDisable() override;

    // The enabled camera tagged "MainCamera" on an active object; nullptr when there is none.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();  // enabled, in scene order

    // Projection, as drawn: pixels from the screen's bottom left, z the distance ahead in metres
    // (negative behind the camera).
    Vector3 WorldToScreenPoint(const Vector3& worldPoint) const;
    Vector3 WorldToViewportPoint(const Vector3& worldPoint) const;  // 0..1 across the screen
    Matrix4x4 worldToCameraMatrix() const;                          // camera space: x right, y up, z forward
    Matrix4x4 projectionMatrix() const;
    float aspect() const;

    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    CameraClearFlags clearFlags = CameraClearFlags::Sky;
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f);
    float depth = 0;
};

}  // namespace engine
