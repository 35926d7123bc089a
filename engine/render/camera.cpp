#include "engine/render/camera.h"

#include <cmath>
#include <numbers>

#include "engine/core/world.h"

namespace engine {

void Camera::listFields(FieldList& fields) {
    fields.add("fieldOfView", fieldOfView);
    fields.add("nearClipPlane", nearClipPlane);
    fields.add("farClipPlane", farClipPlane);
    fields.add("depth", depth);
}

Camera* Camera::main() {
    for (GameObject* object : World::current().findAllWithTag("MainCamera"))
        for (Camera* camera : object->getComponents<Camera>())
            if (camera->enabled()) return camera;
    return nullptr;
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    // Into the camera's own axes (x right, y up, z forward), ignoring its scale.
    Vector3 view = transform().rotation().inverse() * (world - transform().position());
    float halfAngle = fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f;
    float tangent = std::tan(halfAngle);
    // A pinhole: the screen's half height spans the half angle at one unit of depth.
    float focal = tangent > 1e-6f ? (screenHeight * 0.5f) / tangent : 0.0f;
    // A point in the camera's own plane has no projection; keep it at the centre.
    float scale = std::abs(view.z) > 1e-6f ? focal / view.z : 0.0f;
    return {screenWidth * 0.5f + view.x * scale, screenHeight * 0.5f + view.y * scale, view.z};
}

}  // namespace engine
