/*
 * Takes damage for one training target and keeps the course's score, which the targets share
 * through the static enemyCount. Damage arrives through the "ApplyDamage" answer registered in
 * onCreated; the hit that brings a target down raises the count, refreshes the text and, at the
 * eighth, starts the sequence that shows the completion panel.
 */
#include "gameplay/training_target.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/class_state.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "gameplay/game_manager.h"
#include "progress/stored_keys.h"

namespace commando {

int BreakableObject::enemyCount = 0;

namespace {
const bool trainingTargetStateRegistered = engine::registerClassState(BreakableObject::enemyCount);
constexpr int targetsInCourse = 8;
}  // namespace

void BreakableObject::listFields(engine::FieldList& fields) {
    (void)trainingTargetStateRegistered;
    COMMANDO_FIELD(fields, hitPoints);
    COMMANDO_FIELD(fields, _enemyCountTxt);
    COMMANDO_FIELD(fields, enemyCount);
    COMMANDO_FIELD(fields, trainingCompletePanel);
    COMMANDO_FIELD(fields, skipTutorialButton);
    fields.addReadOnly("killed", [this] { return std::string(killed ? "true" : "false"); });
    fields.addOperation<float>("ApplyDamage", [this](float v) { ApplyDamage(v); });
}

void BreakableObject::onCreated() {
    answer("ApplyDamage", [this](const engine::Value& damage) { ApplyDamage(damage.asFloat()); });
}

void BreakableObject::onStarted() {
    killed = false;
    // Each target resets the shared count, so the targets need to have started before the first
    // one is shot down.
    enemyCount = 0;
    _enemyCountTxt->text = engine::decimal(enemyCount) + "/" + engine::decimal(targetsInCourse);
}

void BreakableObject::ApplyDamage(float damage) {
    // With 150 points, hits of 80 leave 70 and then -10; the second one knocks the target down.
    if (hitPoints >= 1) hitPoints -= damage;
    // The killed flag keeps further hits on a fallen target from counting it twice.
    if (hitPoints > 0 || killed) return;
    killed = true;
    // Stops at the largest 32-bit int, since signed overflow would be undefined.
    enemyCount = enemyCount < 2147483647 ? enemyCount + 1 : enemyCount;
    if (auto* body = getComponent<engine::Rigidbody>()) {
        body->mass = 10;
        // Knocked down: it tips over backwards and falls to the ground, so a hit target looks hit.
        body->isKinematic = false;
        body->useGravity = true;
        transform().rotate({90, 0, 0});
    }
    _enemyCountTxt->text = engine::decimal(enemyCount) + "/" + engine::decimal(targetsInCourse);
    // With 8 targets this compares against 7, so the seventh kill does not pass and the eighth
    // does.
    if (enemyCount > targetsInCourse - 1) {
        skipTutorialButton->setActive(false);
        startSequence(showTraingCompletePanel());
    }
}

engine::Sequence BreakableObject::showTraingCompletePanel() {
    co_await engine::seconds(2);
    engine::AudioListener::setVolume(0);
    trainingCompletePanel->setActive(true);
    if (gameManager* controller = engine::findObjectOfType<gameManager>(true)) controller->_crossHair->setActive(false);
    // The same flag that skipTutorial stores, so finishing and skipping both mark the training as
    // done.
    engine::Prefs::setInt(stored::tutorial, 1);
}

}  // namespace commando
