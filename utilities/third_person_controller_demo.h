#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/physics/rigidbody.h"

namespace commando {

// Drives a character's physics body by keyboard and mouse: turns it about its up axis, pushes it
// forward, back and sideways with velocity changes while it stands on the ground, lets it jump and
// toggles between running and walking. It moves the body only through the physics.
class ThirdPersonControllerDemo : public engine::Component {
    ENGINE_COMPONENT(ThirdPersonControllerDemo)
public:
    static constexpr float inputThreshold = 0.01f;
    static constexpr float groundDrag = 5;
    static constexpr float directionalJumpFactor = 0.7f;
    static constexpr float groundedDistance = 0.5f;

    engine::Ref<engine::Rigidbody> target;  // the body on this object when not set
    float speed = 1;
    float walkSpeedDownscale = 2;
    float turnSpeed = 2;
    float mouseTurnSpeed = 0.3f;
    float jumpSpeed = 1;
    int groundLayers = -1;  // every layer
    float groundedCheckOffset = 0.7f;
    bool showGizmos = true;
    bool requireLock = true;
    bool controlLock = false;
    std::function<void()> onJump;

    bool Grounded() const { return grounded; }
    // The sideways input of the next physics step: -1 or 1 for a Q or E tap not yet used by a step
    // (a frame can pass without a step, so taps are kept until one comes), else 0; while mouse
    // button 1 is held, the "Horizontal" axis when it is the larger.
    float SidestepAxisInput() const;
    void Setup();
    // The editor's reset of the component's values.
    void Reset() { Setup(); }

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;
    void update() override;
    void physicsStep() override;

private:
    bool grounded = false;
    bool walking = false;
    float sidestepTap_ = 0;  // the last Q (-1) or E (1) tap, kept per frame until a physics step uses it
};

}  // namespace commando
