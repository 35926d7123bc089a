/*
 * Turns pointer movement into yaw and pitch, then places the camera from them. onStarted takes
 * both angles from the present rotation, so the first drag goes on from there instead of jumping.
 * lateUpdate acts only with a target and the left button held; otherwise the camera stays where it
 * is, even if the target moves.
 */
#include "utilities/orbit_camera.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"

namespace commando {

void MO::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, target);
    COMMANDO_FIELD(fields, distance);
    COMMANDO_FIELD(fields, xSpeed);
    COMMANDO_FIELD(fields, ySpeed);
    COMMANDO_FIELD(fields, yMinLimit);
    COMMANDO_FIELD(fields, yMaxLimit);
    COMMANDO_FIELD(fields, x);
    COMMANDO_FIELD(fields, y);
}

float MO::ClampAngle(float a, float min, float max) {
    if (a < -360) a += 360;
    if (a > 360) a -= 360;
    // Only one turn is taken off before this, so 725 becomes 365 and is then held at a maximum of
    // 80. Ordering the bounds matters because std::clamp is undefined when the lower exceeds the
    // upper.
    return std::clamp(a, std::min(min, max), std::max(min, max));
}

void MO::onStarted() {
    const engine::Vector3 angles = transform().eulerAngles();
    x = angles.y;
    // The rotation reads its pitch from 0 to 360; looking up is a negative pitch within the limits.
    y = angles.x > 180 ? angles.x - 360 : angles.x;
    if (auto* body = getComponent<engine::Rigidbody>()) body->freezeRotation = true;
}

void MO::lateUpdate() {
    engine::GameObject* centre = target.get();
    if (!centre || !engine::Input::getMouseButton(0)) return;
    x += engine::Input::getAxis("Mouse X") * xSpeed * 0.02f;
    y -= engine::Input::getAxis("Mouse Y") * ySpeed * 0.02f;
    y = ClampAngle(y, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
    const engine::Quaternion rotation = engine::Quaternion::euler(y, x, 0);
    // With both angles 0 and distance 10, the camera sits 10 units behind the target along z.
    const engine::Vector3 position = rotation * engine::Vector3{0, 0, -distance} + centre->transform().position();
    transform().setRotation(rotation);
    transform().setPosition(position);
}

}  // namespace commando
