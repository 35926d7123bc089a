/*
 * Splits control of a body between frames and physics steps. update turns the body and records key
 * presses, which exist for one frame only; physicsStep uses the recorded tap, tests for ground and
 * applies the forces. The two share sidestepTap_ and walking, and onStarted must find a target or
 * the component switches itself off.
 */
#include "utilities/third_person_controller_demo.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"

namespace commando {

using engine::Input;
using engine::Vector3;

void ThirdPersonControllerDemo::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, target);
    COMMANDO_FIELD(fields, speed);
    COMMANDO_FIELD(fields, walkSpeedDownscale);
    COMMANDO_FIELD(fields, turnSpeed);
    COMMANDO_FIELD(fields, mouseTurnSpeed);
    COMMANDO_FIELD(fields, jumpSpeed);
    COMMANDO_FIELD(fields, groundLayers);
    COMMANDO_FIELD(fields, groundedCheckOffset);
    COMMANDO_FIELD(fields, showGizmos);
    COMMANDO_FIELD(fields, requireLock);
    COMMANDO_FIELD(fields, controlLock);
    fields.addReadOnly("onJump", [this] { return std::string(onJump ? "set" : "none"); });
    COMMANDO_FIELD(fields, grounded);
    COMMANDO_FIELD(fields, walking);
    fields.addOperation("Setup", [this] { Setup(); });
    fields.addOperation("Reset", [this] { Reset(); });
}

void ThirdPersonControllerDemo::Setup() {
    // A target already assigned is kept, so Reset, which also comes here, does not replace it.
    if (!target)
        if (auto* body = getComponent<engine::Rigidbody>()) target = *body;
}

void ThirdPersonControllerDemo::onStarted() {
    Setup();
    if (!target) {
        engine::logError("No target assigned. Please correct and restart.");
        setEnabled(false);
        return;
    }
    target->freezeRotation = true;
    walking = false;
    sidestepTap_ = 0;
}

float ThirdPersonControllerDemo::SidestepAxisInput() const {
    const float s = sidestepTap_;
    if (!Input::getMouseButton(1)) return s;
    const float horizontal = Input::getAxis("Horizontal");
    // Sizes are compared without sign: a tap of -1 beats an axis of 0.4, and a tie goes to the
    // axis.
    return std::abs(s) > std::abs(horizontal) ? s : horizontal;
}

void ThirdPersonControllerDemo::update() {
    engine::Rigidbody* body = target.get();
    if (!body) return;
    // Button 0 alone is enough when requireLock is off; otherwise controlLock or a locked cursor
    // is needed too. Failing that, the "Horizontal" axis turns the body.
    const bool mouseTurning =
        Input::getMouseButton(0) && (!requireLock || controlLock || Input::cursorLocked());
    const float axis = Input::getAxis(mouseTurning ? "Mouse X" : "Horizontal");
    const float rate = mouseTurning ? mouseTurnSpeed : turnSpeed;
    body->transform().rotate({0, axis * rate * engine::Time::deltaTime(), 0});
    if (Input::getKeyDown(engine::Key::LeftShift)) walking = !walking;
    // Q wins when both keys go down in one frame, and a newer tap replaces one still waiting.
    if (Input::getKeyDown(engine::Key::Q)) sidestepTap_ = -1;
    else if (Input::getKeyDown(engine::Key::E)) sidestepTap_ = 1;
}

void ThirdPersonControllerDemo::physicsStep() {
    engine::Rigidbody* body = target.get();
    if (!body) return;
    // A tap is used by this step, whether it moves the body or not (in the air, during a jump).
    const float sidestep = SidestepAxisInput();
    sidestepTap_ = 0;
    const engine::Transform& placement = body->transform();
    const Vector3 up = placement.up();
    engine::RaycastHit hit;
    // The ray starts groundedCheckOffset below the body's position: with 0.7 and a length of 0.5,
    // it finds ground from 0.7 to 1.2 below.
    grounded = engine::Physics::raycast(body->position() + up * -groundedCheckOffset, -up, groundedDistance,
                                        groundLayers, hit);
    if (!grounded) {
        body->drag = 0;  // no steering in the air
        return;
    }
    body->drag = groundDrag;
    if (Input::getButton("Jump")) {
        // Normalizing the velocity makes the push along the direction of travel the same at any
        // running speed.
        body->addForce(up * jumpSpeed + body->velocity.normalized() * directionalJumpFactor,
                       engine::ForceMode::VelocityChange);
        if (onJump) onJump();
        // Leaving here keeps the movement code below from clearing the sideways velocity in the
        // step that jumps.
        return;
    }
    const float vertical = Input::getAxis("Vertical");
    const Vector3 movement = placement.forward() * vertical + placement.right() * sidestep;
    float applied = speed;
    if (walking) applied /= walkSpeedDownscale;
    // Both divisions can apply: speed 1 with downscale 2 gives 0.25 when walking backwards.
    if (vertical < 0) applied /= walkSpeedDownscale;
    // Above the threshold the input gives only a direction, so a diagonal is no faster than
    // straight ahead and a slight push counts in full.
    if (movement.magnitude() > inputThreshold)
        body->addForce(movement.normalized() * applied, engine::ForceMode::VelocityChange);
    else
        body->velocity = {0, body->velocity.y, 0};  // stops at once, keeping its fall or rise
}

}  // namespace commando
