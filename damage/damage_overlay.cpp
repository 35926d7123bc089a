/*
 * Turns a hit into feedback on the screen: an arrow, a flash that fades to a floor and a camera
 * shake. A static call reaches the overlay through instance(), changes its state and starts one of
 * three sequences, each a loop that makes a pass, waits refreshRate seconds and goes on while its
 * flag is set. Show can trigger all three, called by the target's hurtFrom event or directly, as
 * Ball does. The flags, sequence handles and arrow list are class-wide and can outlast an overlay,
 * so creation and destruction reset the flags, and stillRunning checks a flag against its handle
 * before a sequence starts.
 */
#include "damage/damage_overlay.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/class_state.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "kit/shooter/player_health.h"
#include "kit/widgets/add_child.h"
#include "kit/widgets/stretch_to_screen.h"

namespace commando {

engine::Ref<UIDamage> UIDamage::mInst;
std::vector<engine::Ref<UIDamageIndicator>> UIDamage::mList;
bool UIDamage::updatingDamage = false;
bool UIDamage::updatingFlash = false;
bool UIDamage::shaking = false;
engine::SequenceHandle UIDamage::damageRun_;
engine::SequenceHandle UIDamage::flashRun_;
engine::SequenceHandle UIDamage::shakeRun_;

// Initialisers in one source file run in the order of the definitions, so this one stands below
// the members it names: they are constructed by the time it takes them.
const bool UIDamage::registered_ = engine::registerClassState(UIDamage::mInst, UIDamage::mList, UIDamage::updatingDamage,
                                                   UIDamage::updatingFlash, UIDamage::shaking,
                                                   UIDamage::damageRun_, UIDamage::flashRun_, UIDamage::shakeRun_);

void UIDamage::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, target);
    COMMANDO_FIELD(fields, targetTag);
    COMMANDO_FIELD(fields, damageIndicator);
    COMMANDO_FIELD(fields, screenFlash);
    COMMANDO_FIELD(fields, damageFadeSpeed);
    COMMANDO_FIELD(fields, screenFadeSpeed);
    COMMANDO_FIELD(fields, minAlpha);
    COMMANDO_FIELD(fields, refreshRate);
    COMMANDO_FIELD(fields, shakeEffect);
}

void UIDamage::listClassFields(engine::FieldList& fields) {
    fields.addReadOnly("mInst", [] { return engine::FieldList::describe(mInst.get()); });
    fields.addReadOnly("mList", [] { return std::to_string(mList.size()); });
    COMMANDO_FIELD(fields, updatingDamage);
    COMMANDO_FIELD(fields, updatingFlash);
    COMMANDO_FIELD(fields, shaking);
    fields.addOperation("ScreenFlash", &ScreenFlash);
    fields.addOperation("Shake", &Shake);
    fields.addOperation<float>("SetMinScreenAlpha", &SetMinScreenAlpha);
    fields.addOperation("ClearScreen", &ClearScreen);
}

UIDamage* UIDamage::instance() {
    if (!mInst) mInst = engine::findObjectOfType<UIDamage>();
    return mInst.get();
}

void UIDamage::clearRunningFlags() {
    updatingDamage = false;
    updatingFlash = false;
    shaking = false;
}

// A sequence ended with an earlier overlay's object must not keep this one from starting its own,
// so a new overlay begins with the running flags cleared (hits show again after a scene reload).
void UIDamage::onCreated() { clearRunningFlags(); }

// Fills in what the scene left unset, the camera to shake and the flash widget, then hides the
// flash until the first hit. Without a flash widget the arrows and the shake still work.
void UIDamage::onStarted() {
    shakeEffect.currentRepeats = shakeEffect.repeats;
    if (!shakeEffect.camera)
        if (engine::Camera* main = engine::Camera::main()) shakeEffect.camera = main->gameObject();
    if (engine::GameObject* camera = shakeEffect.camera.get()) shakeEffect.mCameraPos = camera->transform().localPosition();
    if (!screenFlash) {
        for (engine::GameObject* child : gameObject().children())
            if (auto* sprite = child->getComponentInChildren<kit::SpriteWidget>(true)) {
                screenFlash = *sprite;
                break;
            }
    }
    kit::SpriteWidget* flash = screenFlash.get();
    if (!flash) return;
    flash->setAlpha(0);
    auto* stretch = flash->getComponent<kit::StretchToScreen>();
    // The flash has to cover the whole screen, so a widget without the stretching component gets
    // one, and both directions are switched on whatever it was set to.
    if (!stretch) stretch = &flash->gameObject().addComponent<kit::StretchToScreen>();
    stretch->horizontal = true;
    stretch->vertical = true;
    stretch->apply();
}

// Does its work once and then disables the component. Enabling it again repeats the lookup if the
// target is still unset, and renews the subscription.
void UIDamage::update() {
    // The target is looked up once, in the first frame in which it is unset.
    if (!target)
        if (engine::GameObject* found = engine::findWithTag(targetTag)) target = *found;
    followTargetHits();
    setEnabled(false);
}

// Unsubscribing first keeps a repeated call from adding a second handler, which would show two
// arrows for one hit.
void UIDamage::followTargetHits() {
    engine::GameObject* watched = target.get();
    kit::PlayerHealth* health = watched ? watched->getComponentInChildren<kit::PlayerHealth>(true) : nullptr;
    if (!health) return;
    // Every attacker that hurts the player gets its arrow, whoever it is.
    health->hurtFrom.unsubscribe(*this);
    health->hurtFrom.subscribe(*this, "damage overlay", [](engine::Vector3 from) { Show(from); });
}

bool UIDamage::stillRunning(bool& flag, const engine::SequenceHandle& run) {
    if (flag && !run.running()) flag = false;
    return flag;
}

void UIDamage::onDestroyed() {
    mList.clear();
    clearRunningFlags();
}

void UIDamage::Show(engine::Vector3 attackDirection) { Show(attackDirection, true, 0, true); }

// The target and the template are checked before anything is shown, so an overlay that lacks
// either neither flashes nor shakes. A template without a UIDamageIndicator costs only the arrow:
// its copy is destroyed, and the flash and the shake still happen.
void UIDamage::Show(engine::Vector3 attackDirection, bool showScreenFlash, float minimunScreenAlpha, bool shake) {
    UIDamage* overlay = instance();
    if (!overlay) return;
    if (!overlay->target) {
        engine::logError("No 'Target' has been defined");
        return;
    }
    if (!overlay->damageIndicator) {
        engine::logError("No 'Damage Indicator' template has been defined");
        return;
    }
    // Each hit replaces the floor, so the latest one decides where the fade ends. Ball passes 0.7
    // for a unit left with 30 of 100 health: the flash drops from 1 and stops at about 0.7,
    // tinting the screen until a later call lowers the floor.
    overlay->minAlpha = minimunScreenAlpha;
    if (showScreenFlash) ScreenFlash();

    engine::GameObject* copy = kit::addChild(overlay->gameObject(), overlay->damageIndicator);
    auto* indicator = copy ? copy->getComponent<UIDamageIndicator>() : nullptr;
    if (!indicator) {
        engine::logError("The damage indicator template " + overlay->damageIndicator.name +
                         " carries no UIDamageIndicator");
        if (copy) engine::destroy(*copy);
    } else {
        mList.emplace_back(*indicator);
        indicator->target = overlay->target;
        indicator->attackDirection = attackDirection;
        indicator->damageFadeSpeed = overlay->damageFadeSpeed;
        // Full strength, whatever the template holds. At a fade speed of 0.2 the arrow lasts for 5
        // seconds of summed frame time.
        indicator->alpha = 1;
        if (!stillRunning(updatingDamage, damageRun_)) {
            // The flag goes up before the start because the sequence loops only while it is set.
            // Later arrows join mList and are served by the same run.
            updatingDamage = true;
            damageRun_ = overlay->startSequence(overlay->updateDamage());
        }
    }
    if (shake) Shake();
}

void UIDamage::startFlash(UIDamage& overlay) {
    if (stillRunning(updatingFlash, flashRun_)) return;
    updatingFlash = true;
    flashRun_ = overlay.startSequence(overlay.updateFlash());
}

void UIDamage::ScreenFlash() {
    UIDamage* overlay = instance();
    if (!overlay) return;
    kit::SpriteWidget* flash = overlay->screenFlash.get();
    // A flash already at full strength needs no restart. A half-faded one goes back to 1, and a
    // fade still running simply carries on from there.
    if (!flash || flash->alpha() == 1.0f) return;
    flash->setAlpha(1);
    startFlash(*overlay);
}

void UIDamage::SetMinScreenAlpha(float alpha) {
    UIDamage* overlay = instance();
    if (!overlay) return;
    overlay->minAlpha = alpha;
    startFlash(*overlay);
}

// Nothing vanishes at once: the flash fades to 0 at its usual speed, and the arrows, set to alpha
// 0, are retired by the next pass of updateDamage.
void UIDamage::ClearScreen() {
    UIDamage* overlay = instance();
    if (!overlay) return;
    overlay->minAlpha = 0;
    if (kit::SpriteWidget* flash = overlay->screenFlash.get(); flash && flash->alpha() > 0) startFlash(*overlay);
    for (auto& indicator : mList)
        if (UIDamageIndicator* live = indicator.get()) live->alpha = 0;
}

void UIDamage::Shake() {
    UIDamage* overlay = instance();
    // A hit during a shake neither restarts nor lengthens it.
    if (!overlay || stillRunning(shaking, shakeRun_)) return;
    overlay->shakeEffect.currentRepeats = overlay->shakeEffect.repeats;
    shaking = true;
    shakeRun_ = overlay->startSequence(overlay->shakeCamera());
}

engine::Sequence UIDamage::updateDamage() {
    while (updatingDamage) {
        // Each indicator of the pass exactly once, whatever is retired on the way.
        const std::vector<engine::Ref<UIDamageIndicator>> pass = mList;
        for (const auto& entry : pass) {
            UIDamageIndicator* indicator = entry.get();
            if (indicator) indicator->UpdateDamage();
            // An arrow goes when it has faded out, its target is gone or its own object was
            // destroyed. Deactivating it is enough, since its onDisabled then destroys the object.
            if (!indicator || indicator->alpha <= 0 || !indicator->target) {
                std::erase(mList, entry);
                if (indicator) indicator->gameObject().setActive(false);
            }
        }
        if (mList.empty()) updatingDamage = false;
        co_await engine::seconds(refreshRate);
    }
}

engine::Sequence UIDamage::updateFlash() {
    while (updatingFlash) {
        kit::SpriteWidget* flash = screenFlash.get();
        if (!flash) {
            // Without a flash widget there is nothing to fade.
            updatingFlash = false;
            break;
        }
        flash->setAlpha(flash->alpha() - engine::Time::deltaTime() * screenFadeSpeed);
        // The alpha never goes below 0, so a floor below it ends the fade at 0.
        if (flash->alpha() <= std::max(minAlpha, 0.0f)) updatingFlash = false;
        co_await engine::seconds(refreshRate);
    }
}

engine::Sequence UIDamage::shakeCamera() {
    ShakeEffect& effect = shakeEffect;
    // The resting place is read afresh for each shake, as the camera may have moved since the
    // last. Offsets are added to it and not to the current position, so they do not build up.
    if (engine::GameObject* camera = effect.camera.get()) effect.mCameraPos = camera->transform().localPosition();
    while (shaking) {
        effect.currentRepeats -= 1;
        const float t = engine::Time::time();
        // Traces a figure of eight around the resting place, y swinging twice as fast as x. With t
        // * speed at 0 the offset is the full distance.x and no y; at pi/4 it is about 0.71 of
        // distance.x and the full distance.y.
        effect.shakePos = engine::Vector3{effect.distance.x * std::sin(t * effect.speed + std::numbers::pi_v<float> / 2),
                                          effect.distance.y * std::sin(2 * t * effect.speed), 0} +
                          effect.mCameraPos;
        engine::GameObject* camera = effect.camera.get();
        if (camera) camera->transform().setLocalPosition(effect.shakePos);
        // With repeats at 3 the count goes 2, 1, 0, and the third pass puts the camera back before
        // ending the loop, so no offset is left behind.
        if (effect.currentRepeats <= 0) {
            if (camera && camera->transform().localPosition() != effect.mCameraPos)
                camera->transform().setLocalPosition(effect.mCameraPos);
            shaking = false;
        }
        co_await engine::seconds(refreshRate);
    }
}

}  // namespace commando
