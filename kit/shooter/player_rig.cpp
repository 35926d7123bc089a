/*
 * Moves the player's body, turns the view and passes shots, reloads and throws on to the weapons.
 * Each frame update first follows the mouse buttons, then readControls calls the same public
 * functions that other callers use. move, setRunning and jump only store a wish, which physicsStep
 * turns into the body's velocity; look, fire and the weapon changes act at once. canAct holds most
 * actions back once the player is dead or the controls are stopped, while setAiming has a check of
 * its own.
 */
#include "kit/shooter/player_rig.h"

#include <algorithm>
#include <cmath>

#include "kit/shooter/stored_keys.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/services/stored_settings.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_query.h"
#include "kit/shooter/footstep_surface.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/sound_cue.h"
#include "kit/shooter/weapon.h"
#include "kit/shooter/weapon_list.h"

namespace kit {

void PlayerRig::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, walkSpeed);
    COMMANDO_FIELD(fields, runSpeed);
    COMMANDO_FIELD(fields, jumpSpeed);
    COMMANDO_FIELD(fields, gravity);
    COMMANDO_FIELD(fields, lookSpeed);
    COMMANDO_FIELD(fields, groundDistance);
    COMMANDO_FIELD(fields, groundMask);
    COMMANDO_FIELD(fields, readInput);
    COMMANDO_FIELD(fields, cameraObject);
    COMMANDO_FIELD(fields, weaponList);
    COMMANDO_FIELD(fields, grenade);
    COMMANDO_FIELD(fields, sniperZoomInSlider);
    COMMANDO_FIELD(fields, health);
    COMMANDO_FIELD(fields, controlsCanvas);
    fields.addReadOnly("controlsStopped", [this] { return controlsStopped_ ? "true" : "false"; });
    engine::addClipField(fields, "footstepSound", footstepSound);
    COMMANDO_FIELD(fields, stepLength);
}

void PlayerRig::onCreated() {
    body_ = getComponent<engine::Rigidbody>();
    if (body_) {
        body_->useGravity = false;  // the rig falls by its own gravity
        body_->freezeRotation = true;
    } else {
        engine::logError("PlayerRig " + name() + ": no Rigidbody, the rig cannot move");
    }
    if (!health) health = gameObject().getComponentInChildren<PlayerHealth>(true);
    const engine::Vector3 angles = transform().eulerAngles();
    // Starts from the rotation set in the scene, so the first look turns on from there instead of
    // snapping to zero.
    yaw_ = angles.y;
    // Must be read before any aim: applyFieldOfView overwrites the camera's value and later puts
    // this one back.
    if (engine::Camera* c = camera()) normalFieldOfView_ = c->fieldOfView;
}

engine::Camera* PlayerRig::camera() const {
    engine::GameObject* o = cameraObject.get();
    return o ? o->getComponent<engine::Camera>() : nullptr;
}

bool PlayerRig::canAct() const {
    if (controlsStopped_) return false;
    const PlayerHealth* h = health.get();
    // A rig without a PlayerHealth counts as alive.
    return !h || !h->dead();
}

void PlayerRig::stopControls() {
    // Ending the aim through setAiming also restores the field of view and hides the sniper
    // slider.
    setAiming(false);
    controlsStopped_ = true;
    moveInput_ = {};
    running_ = false;
    jumpRequested_ = false;
}

bool PlayerRig::controlsShow() const {
    const engine::GameObject* canvas = controlsCanvas.get();
    return !canvas || canvas->activeInHierarchy();
}

void PlayerRig::followMousePresses() {
    using engine::Input;
    // Whose press it is gets decided on the frame the button goes down and stays so until release.
    // Sliding off a widget with the button held therefore does not start firing.
    for (int button = 0; button < 2; ++button) {
        MousePress& press = mousePresses_[button];
        if (!Input::getMouseButton(button)) {
            press = {};
        } else if (Input::getMouseButtonDown(button)) {
            // Where the cursor is held for the view, the press aims there, at nothing on the canvas.
            const bool pointed = !Input::cursorLocked() && !Input::current().cursorIsCaptured();
            press = {true, pointed && engine::takesPressAt(Input::mousePosition())};
        } else if (!press.held) {
            // Held since before the rig could see it go down (it was switched off): not the game's.
            press = {true, true};
        }
    }
}

void PlayerRig::update() {
    // Runs even while controls are off, so a press begun on a pause panel is still known as the
    // interface's when play resumes. It comes first because readControls relies on its result.
    followMousePresses();
    // While the game is frozen (paused, a panel that stops time) or the on-screen controls are
    // hidden (a cut-scene, the briefing) no control reaches the player; a right button let go
    // meanwhile still ends its aim.
    if (readInput && canAct() && engine::Time::scale() > 0 && controlsShow()) readControls();
    else if (aimingByMouse_ && !engine::Input::getMouseButton(1)) endMouseAim();
    if (aiming_) applyFieldOfView();  // the zoom slider may have moved
}

void PlayerRig::readControls() {
    using engine::Input;
    using engine::Key;
    move({Input::getAxis("Horizontal"), Input::getAxis("Vertical")});
    setRunning(Input::getKey(Key::LeftShift));
    if (Input::getButtonDown("Jump")) jump();
    // A mouse press the interface took leaves the view to the touch controls' look area.
    const bool pointerLooks = !mousePresses_[0].onInterface && !mousePresses_[1].onInterface;
    const engine::Vector2 turn = pointerLooks ? engine::Vector2{Input::getAxis("Mouse X"), Input::getAxis("Mouse Y")}
                                              : Input::current().touchLookAxes();
    // The vertical axis is negated: with lookSpeed 2, a reading of 3 lowers the pitch angle by 6
    // degrees.
    if (turn.x != 0 || turn.y != 0) look(turn.x * lookSpeed, -turn.y * lookSpeed);
    // Each action from the keyboard and mouse or from the touch controls' button of its name.
    // The right mouse button aims while held; the touch controls' Aim button toggles.
    if (Input::getMouseButtonDown(1) && !mousePresses_[1].onInterface) {
        setAiming(true);
        aimingByMouse_ = true;
    } else if (aimingByMouse_ && !Input::getMouseButton(1)) {
        endMouseAim();
    } else if (Input::current().buttonWentDownBesidesMouse("Aim")) {
        toggleAim();
        // The aim now belongs to the toggle, so no later release of the right mouse button ends
        // it.
        aimingByMouse_ = false;
    }
    if (Input::getKeyDown(Key::R) || Input::getButtonDown("Reload")) reload();
    if (Input::getKeyDown(Key::Q) || Input::getKeyDown(Key::E) || Input::getButtonDown("Switch Weapon")) switchWeapon();
    if (Input::getKeyDown(Key::G) || Input::getButtonDown("Grenade")) throwGrenade();
    // Counts on the digit keys having consecutive codes from Alpha0, so key 7 selects slot 7.
    for (int slot = 0; slot <= 9; ++slot)
        if (Input::getKeyDown(static_cast<Key>(static_cast<int>(Key::Alpha0) + slot))) selectSlot(slot);
    // Called every frame while the button is held; nothing here limits the rate of fire.
    if (mousePresses_[0].onInterface ? Input::current().buttonHeldBesidesMouse("Fire") : Input::getButton("Fire")) fire();
}

void PlayerRig::move(engine::Vector2 input) {
    moveInput_ = {std::clamp(input.x, -1.0f, 1.0f), std::clamp(input.y, -1.0f, 1.0f)};
}

void PlayerRig::look(float yawDegrees, float pitchDegrees) {
    if (!canAct()) return;
    // Keeps the angle small over a long game: 350 plus 20 becomes 10.
    yaw_ = std::fmod(yaw_ + yawDegrees, 360.0f);
    // Stops short of straight up and down, so the view cannot tip over.
    pitch_ = std::clamp(pitch_ + pitchDegrees, -80.0f, 80.0f);
    applyView();
}

void PlayerRig::applyView() {
    // Yaw turns the whole rig and pitch only the camera, so the body stays upright while looking
    // up or down.
    transform().setRotation(engine::Quaternion::euler(0, yaw_, 0));
    if (engine::GameObject* c = cameraObject.get()) c->transform().setLocalRotation(engine::Quaternion::euler(pitch_, 0, 0));
}

void PlayerRig::physicsStep() {
    engine::Rigidbody* body = body_.get();
    if (!body) return;
    const float dt = engine::Time::deltaTime();
    engine::RaycastHit hit;
    grounded_ = engine::Physics::raycast(transform().position(), {0, -1, 0}, groundDistance, groundMask, hit);
    engine::Vector3 velocity = body->velocity;
    if (canAct()) {
        // Movement in the rig's own frame; diagonal input is no faster.
        const engine::Quaternion facing = engine::Quaternion::euler(0, yaw_, 0);
        engine::Vector3 wish = facing * engine::Vector3{moveInput_.x, 0, moveInput_.y};
        // Only wishes longer than 1 are shortened. Input (1, 1) becomes about (0.71, 0.71) and
        // walks at 4, while a half-pushed stick of 0.5 keeps its length and walks at 2.
        if (wish.sqrMagnitude() > 1) wish = wish.normalized();
        wish *= running_ ? runSpeed : walkSpeed;
        velocity.x = wish.x;
        velocity.z = wish.z;
    } else {
        // A dead or stopped rig stands still, but the lines below still let it fall.
        velocity.x = velocity.z = 0;
    }
    // Only downward speed is cleared. Just after a jump the ray may still reach the ground, and
    // clearing upward speed there would cancel the jump.
    if (grounded_ && velocity.y <= 0) velocity.y = 0;
    if (grounded_ && jumpRequested_ && canAct()) velocity.y = jumpSpeed;
    else if (!grounded_) velocity.y -= gravity * dt;
    // Cleared whether or not it was used, so a jump asked for in the air does not go off on
    // landing.
    jumpRequested_ = false;
    body->velocity = velocity;
    if (grounded_) {
        // At 4 m/s a step of 0.02 s adds 0.08; the 28th brings 2.24, which passes 2.2, sounds and
        // carries 0.04 over.
        strideLeft_ += std::sqrt(velocity.x * velocity.x + velocity.z * velocity.z) * dt;
        // A stepLength of 0 turns footsteps off and keeps fmod from dividing by zero.
        if (stepLength > 0 && strideLeft_ >= stepLength) {
            strideLeft_ = std::fmod(strideLeft_, stepLength);
            const FootstepSurface* surface = hit.gameObject() ? hit.gameObject()->getComponentInParent<FootstepSurface>() : nullptr;
            playCue(gameObject(), surface && surface->footstepSound ? surface->footstepSound : footstepSound);
        }
    }
}

engine::Vector3 PlayerRig::aimOrigin() const {
    if (engine::GameObject* c = cameraObject.get()) return c->transform().position();
    return transform().position();
}

engine::Vector3 PlayerRig::aimDirection() const {
    if (engine::GameObject* c = cameraObject.get()) return c->transform().forward();
    return transform().forward();
}

bool PlayerRig::fire() {
    if (!canAct()) return false;
    WeaponList* list = weaponList.get();
    Weapon* w = list ? list->current() : nullptr;
    return w && w->fire(aimOrigin(), aimDirection());
}

bool PlayerRig::reload() {
    WeaponList* list = weaponList.get();
    Weapon* w = list ? list->current() : nullptr;
    return canAct() && w && w->reload();
}

bool PlayerRig::switchWeapon() {
    if (!canAct() || !weaponList) return false;
    // The aim ends before the weapon changes, because setAiming hides the sniper slider only while
    // the stored slot is still the rifle's.
    setAiming(false);
    return weaponList->selectNext();
}

bool PlayerRig::selectSlot(int slot) {
    // The slot is checked before the aim is ended, so a key without a weapon leaves the aim alone.
    if (!canAct() || !weaponList || !weaponList->validSlot(slot)) return false;
    setAiming(false);
    return weaponList->select(slot);
}

bool PlayerRig::throwGrenade() {
    Weapon* g = grenade.get();
    // The added 0.3 lifts the throw: a level aim of (0, 0, 1) becomes (0, 0.3, 1), about 17
    // degrees upwards.
    return canAct() && g && g->fire(aimOrigin(), aimDirection() + engine::Vector3{0, 0.3f, 0});
}

void PlayerRig::endMouseAim() {
    aimingByMouse_ = false;
    setAiming(false);
}

void PlayerRig::setAiming(bool aiming) {
    // An unchanged state returns early, so repeated calls do not reset the slider. Stopped
    // controls refuse only a new aim; ending one still works.
    if (aiming == aiming_ || (aiming && controlsStopped_)) return;
    aiming_ = aiming;
    // The sniper scope: each aim with the rifle begins at the slider's maximum.
    if (engine::Prefs::getInt(kit::stored::swapedGun) == sniperSlot) {
        if (engine::Slider* slider = sniperZoomInSlider.get()) {
            if (aiming) {
                // Set while the slider is still hidden, so it appears already at its maximum.
                slider->setValue(slider->maxValue);
                slider->gameObject().setActive(true);
            } else {
                slider->gameObject().setActive(false);
                slider->setValue(slider->maxValue);
            }
        }
    }
    applyFieldOfView();
}

void PlayerRig::applyFieldOfView() {
    engine::Camera* c = camera();
    if (!c) return;
    WeaponList* list = weaponList.get();
    Weapon* w = list ? list->current() : nullptr;
    // A weapon with a zoomFieldOfView of 0 can be aimed but does not zoom, and no weapon at all
    // gives the normal view.
    c->fieldOfView = aiming_ && w && w->zoomFieldOfView > 0 ? w->zoomFieldOfView : normalFieldOfView_;
}

}  // namespace kit
