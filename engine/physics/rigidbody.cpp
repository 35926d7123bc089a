/*
 * Turns forces and mass settings into changes of a body's velocity or pending acceleration, and
 * enters the body in the physics world while it is enabled.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"

namespace engine {

float Rigidbody::inverseMass() const {
    // Zero acts as endless mass: no force or push scaled by it has an effect. For dynamic bodies
    // the result never exceeds 1e4, the value 1 / mass reaches at the 1e-4 limit.
    if (isKinematic) return 0;
    // A zero or negative mass would divide by zero or pull bodies in: treat it as very light.
    return mass > 1e-4f ? 1.0f / mass : 1e4f;
}

Vector3 Rigidbody::keepFree(Vector3 v) const {
    if (freezePositionX) v.x = 0;
    if (freezePositionY) v.y = 0;
    if (freezePositionZ) v.z = 0;
    return v;
}

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force: acceleration_ += force * inverseMass(); break;
        case ForceMode::Acceleration: acceleration_ += force; break;
        case ForceMode::Impulse: velocity += force * inverseMass(); break;
        case ForceMode::VelocityChange: velocity += force; break;
    }
}

void Rigidbody::listFields(FieldList& fields) {
    fields.add("mass", mass);
    fields.add("drag", drag);
    fields.add("useGravity", useGravity);
    fields.add("isKinematic", isKinematic);
    fields.add("freezeRotation", freezeRotation);
    fields.add("freezePositionX", freezePositionX);
    fields.add("freezePositionY", freezePositionY);
    fields.add("freezePositionZ", freezePositionZ);
    fields.add("velocity", velocity);
}

void Rigidbody::onEnabled() { PhysicsWorld::current().add(*this); }

void Rigidbody::onDisabled() {
    // Uses the stored world because PhysicsWorld::current() throws outside a run.
    if (physics_) physics_->remove(*this);
}

}  // namespace engine
