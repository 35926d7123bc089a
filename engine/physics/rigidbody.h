#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,           // mass × acceleration, spread over the next physics step
    Acceleration,    // acceleration over the next physics step, whatever the mass
    Impulse,         // mass × velocity change, at once
    VelocityChange,  // velocity change at once, whatever the mass
};

// Moves its object (and the colliders on it and its children) each physics step. A dynamic body
// falls with gravity, slows with drag and is pushed out of the solid colliders it runs into; a
// kinematic one is moved only by game code, pushes dynamic bodies aside, and its velocity reads how
// fast game code moved it over the last step. Physics never turns a body.
class Rigidbody : public Component {
    ENGINE_COMPONENT(Rigidbody)
public:
    float mass = 1;
    float drag = 0;  // share of the velocity lost per second
    bool useGravity = true;
    bool isKinematic = false;
    // Collisions never turn bodies; the flag keeps what level design and game code asked for.
    bool freezeRotation = false;
    // The step never moves the body along these world axes and keeps its velocity on them at 0.
    bool freezePositionX = false;
    bool freezePositionY = false;
    bool freezePositionZ = false;
    Vector3 velocity{};

    // Kinematic bodies ignore forces.
    void addForce(Vector3 force, ForceMode mode = ForceMode::Force);
    Vector3 position() const { return transform().position(); }

    void listFields(FieldList& fields) override;
    void onEnabled() final;
    void onDisabled() final;

private:
    friend class PhysicsWorld;
    float inverseMass() const;
    Vector3 keepFree(Vector3 v) const;  // v without its frozen axes

    PhysicsWorld* physics_ = nullptr;
    std::size_t order_ = 0;   // its place in the physics world's list of bodies
    Vector3 acceleration_{};  // from Force and Acceleration, used up by the next step
    Vector3 push_{};          // this step's push out of other colliders
    Vector3 lastPosition_{};  // kinematic: where the last step found it
};

}  // namespace engine
