#include "engine/render/camera.h"

#include <cmath>
#include <numbers>

#include "engine/core/world.h"

namespace engine {

void Camera::listFields(FieldList& fields) {
    COMMANDO_FIELD(fields, fieldOfView);
    COMMANDO_FIELD(fields, nearClipPlane);
    COMMANDO_FIELD(fields, farClipPlane);
    COMMANDO_FIELD(fields, depth);
}

Camera* Camera::main() {
    for (GameObject* object : World::current().findAllWithTag("MainCamera"))
        for (Camera* camera : object->getComponents<Camera>())
            if (camera->enabled()) return camera;
    return nullptr;
}

namespace {
// A pinhole: the screen's half height spans half the field of view at one unit of depth, so this
// many pixels make one unit there.
float focalLength(float fieldOfView) {
    float tangent = std::tan(fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    return tangent > 1e-6f ? (Camera::screenHeight * 0.5f) / tangent : 0.0f;
}
}  // namespace

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    // Into the camera's own axes (x right, y up, z forward), ignoring its scale.
    Vector3 view = transform().rotation().inverse() * (world - transform().position());
    // A point in the camera's own plane has no projection; keep it at the centre.
    float scale = std::abs(view.z) > 1e-6f ? focalLength(fieldOfView) / view.z : 0.0f;
    return {screenWidth * 0.5f + view.x * scale, screenHeight * 0.5f - view.y * scale, view.z};
}

Ray Camera::screenPointToRay(Vector2 point) const {
    float focal = focalLength(fieldOfView);
    if (focal <= 0) return {transform().position(), transform().forward()};
    Vector3 view{(point.x - screenWidth * 0.5f) / focal, (screenHeight * 0.5f - point.y) / focal, 1};
    return {transform().position(), (transform().rotation() * view).normalized()};
}

}  // namespace engine
