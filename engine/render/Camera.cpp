/*
 * Turns a camera's pose and lens settings into matrices and maps world points through them to
 * viewport and screen positions. Nothing is cached: each call reads the transform, the fields and
 * the screen size as they are. Enabling lists a camera, disabling unlists it, and main() returns
 * only a listed one.
 */
#include "engine/render/Camera.h"

#include "engine/core/Scratch.h"

#include "engine/core/Describe.h"
#include "engine/render/Screen.h"

namespace engine {

// The numbers are the enumerators' own values, so a reordering of CameraClearFlags must be matched
// here.
template <>
struct EnumNames<CameraClearFlags> {
    static constexpr std::pair<const char*, int> values[] = {{"Sky", 0}, {"SolidColor", 1}, {"Depth", 2}};
};

void Camera::Describe(TypeInfo<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView);
    t.Field("nearClipPlane", &Camera::nearClipPlane);
    t.Field("farClipPlane", &Camera::farClipPlane);
    t.Field("clearFlags", &Camera::clearFlags);
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("depth", &Camera::depth);
}

void Camera::OnEnable() { List(); }
void Camera::OnDisable() { Unlist(); }
const std::vector<Camera*>& Camera::allCameras() { return Enabled(); }

Camera* Camera::main() {
    Scratch<GameObject*> tagged;  // main() is called every frame
    GameObject::FindGameObjectsWithTag("MainCamera", *tagged);
    for (GameObject* object : *tagged) {
        for (const auto& component : object->components()) {
            auto* camera = dynamic_cast<Camera*>(component.get());
            if (camera && camera->listed()) return camera;
        }
    }
    return nullptr;
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Scale is passed as one, so a scaled object doesn't stretch the view.
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& worldPoint) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(worldPoint);
    const Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    // Keeps the division finite for a point level with the camera.
    const float w = clip.w != 0 ? clip.w : 1e-6f;
    // Clip -1..1 becomes 0..1, so a point straight ahead gives 0.5.
    return Vector3((clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& worldPoint) const {
    const Vector3 v = WorldToViewportPoint(worldPoint);
    return Vector3(v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z);
}

}  // namespace engine
