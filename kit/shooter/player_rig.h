#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {
class Camera;
class Rigidbody;
class Slider;
}  // namespace engine

namespace kit {

class PlayerHealth;
class Weapon;
class WeaponList;

// The first-person rig: walks and runs over the scene's colliders (through its own dynamic body and
// capsule, which the physics pushes out of what it runs into), jumps and falls, looks with the camera
// child, aims, fires from the camera and throws grenades. Every control is a function, so the
// window, the touch controls (through the engine's input) and a bot drive the same paths; with
// readInput it reads the engine's input each frame, while the game runs and the on-screen controls
// show. A mouse press that begins on the interface (a button or another widget that takes the
// press) is the interface's for as long as it is held: it neither fires nor aims, and the pointer's
// moves meanwhile do not turn the view; the touch controls' own buttons fire and aim as always.
class PlayerRig : public engine::Component {
    ENGINE_COMPONENT(PlayerRig)
public:
    static constexpr int sniperSlot = 7;

    float walkSpeed = 4;
    float runSpeed = 7;
    float jumpSpeed = 5;
    float gravity = 20;
    float lookSpeed = 2;         // degrees per unit of the look axes
    float groundDistance = 1.1f;  // from the rig's position down to the ground while standing
    int groundMask = -1;
    bool readInput = true;
    // A step's sound each stepLength metres walked on the ground, through the rig's audio source;
    // ground with a FootstepSurface sounds its own.
    std::shared_ptr<engine::AudioClip> footstepSound;
    float stepLength = 2.2f;
    engine::Ref<engine::GameObject> cameraObject;  // carries the camera; turns up and down
    engine::Ref<WeaponList> weaponList;
    engine::Ref<Weapon> grenade;
    engine::Ref<engine::Slider> sniperZoomInSlider;
    engine::Ref<PlayerHealth> health;
    // The on-screen controls: when set, the rig takes controls only while they show, so none come
    // over a cut-scene, a briefing or a panel that stops play.
    engine::Ref<engine::GameObject> controlsCanvas;

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void update() override;
    void physicsStep() override;

    // Controls.
    void move(engine::Vector2 input);  // x right, y forward, each -1..1
    void setRunning(bool running) { running_ = running; }
    void jump() { jumpRequested_ = true; }
    void look(float yawDegrees, float pitchDegrees);
    bool fire();
    void setAiming(bool aiming);
    void toggleAim() { setAiming(!aiming_); }
    bool reload();
    bool switchWeapon();
    bool selectSlot(int slot);
    bool throwGrenade();

    // The mission is over: the rig stands and takes no more controls, from the keys or anywhere.
    void stopControls();
    bool controlsStopped() const { return controlsStopped_; }

    bool grounded() const { return grounded_; }
    bool aiming() const { return aiming_; }
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    engine::Vector3 aimOrigin() const;
    engine::Vector3 aimDirection() const;

private:
    // A press of the left (0) or right (1) mouse button, from the frame it went down.
    struct MousePress {
        bool held = false;
        bool onInterface = false;
    };

    bool canAct() const;
    bool controlsShow() const;
    void followMousePresses();
    void readControls();
    void endMouseAim();
    void applyView();
    void applyFieldOfView();
    engine::Camera* camera() const;

    engine::Ref<engine::Rigidbody> body_;
    engine::Vector2 moveInput_{};
    bool running_ = false;
    bool jumpRequested_ = false;
    bool grounded_ = false;
    float strideLeft_ = 0;  // metres walked since the last step sounded
    bool aiming_ = false;
    bool controlsStopped_ = false;
    bool aimingByMouse_ = false;  // the aim lasts while the right mouse button is held
    float yaw_ = 0;
    float pitch_ = 0;
    float normalFieldOfView_ = 60;
    MousePress mousePresses_[2];
};

}  // namespace kit
