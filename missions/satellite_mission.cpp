/*
 * Runs a mission with two conditions, a filled progress bar and a kill count, which may be met in
 * either order. Trigger-stay calls feed holdStep until it reports a full bar; bombFixed then
 * closes the zone and raises isLevelCompleted. The update method polls that flag together with
 * gameManager::deathCount and calls complete() when both conditions hold. The satellite counter is
 * class-wide, so onCreated clears it for each new run.
 */
#include "missions/satellite_mission.h"

#include "engine/core/class_state.h"
#include "engine/core/log.h"
#include "engine/math/scalar.h"
#include "engine/physics/collider.h"
#include "engine/text/format.h"
#include "gameplay/game_manager.h"
#include "missions/zone_hold.h"

namespace commando {

using enum MissionStep;

int SatelliteMission::countSatellite = 0;

namespace {
const bool satelliteMissionStateRegistered = engine::registerClassState(SatelliteMission::countSatellite);
}

// No sequence, no ads, no rating request: the completion silences the game at once.
const CompletionRow SatelliteMission::completion{
    .baseReward = 400,
    .steps = {Pay, CompletePanel, HideCrossHair, Silence, Unlock},
    .unlockOffset = 5,
};

void SatelliteMission::listFields(engine::FieldList& fields) {
    (void)satelliteMissionStateRegistered;
    COMMANDO_FIELD(fields, fxParticleEffect);
    COMMANDO_FIELD(fields, missionAlertMessage);
    COMMANDO_FIELD(fields, isLevelCompleted);
    COMMANDO_FIELD(fields, _barCompletion);
    COMMANDO_FIELD(fields, countSatellite);
    COMMANDO_FIELD(fields, moreEnemiesInstatiate);
    COMMANDO_FIELD(fields, levelFailPanel);
    listCompletionFields(fields);
}

void SatelliteMission::onCreated() {
    isLevelCompleted = false;
    countSatellite = 0;
}

void SatelliteMission::update() {
    // At the kill target or past it: two kills in one frame must not leave the mission unwinnable.
    if (!isLevelCompleted || gameManager::deathCount < killTarget) return;
    // Dropping the flag first makes the win fire once: the next update returns at the guard above.
    isLevelCompleted = false;
    complete();
}

void SatelliteMission::onTriggerStay(engine::Collider& other) {
    if (!isPlayerCollider(other)) return;
    // With a step of 0.009, 111 calls fill the bar only to 0.999; the 112th fills it and the 113th
    // gets true.
    if (holdStep(_barCompletion, completionStep)) bombFixed();
}

void SatelliteMission::onTriggerExit(engine::Collider& other) {
    if (isPlayerCollider(other)) leaveZone(_barCompletion);
}

void SatelliteMission::bombFixed() {
    countSatellite = engine::saturatingIncrement(countSatellite);
    engine::logInfo("Satellite count : " + engine::decimal(countSatellite));
    engine::logInfo("Bomb Fixed on Satellite Saved..!!");
    // Once the bar is off, a later trigger exit changes nothing, because leaveZone returns on an
    // inactive bar.
    putBarAway(_barCompletion);
    if (auto* zone = getComponent<engine::BoxCollider>()) zone->setEnabled(false);
    removeMiniMapMarker(gameObject());
    if (engine::GameObject* bomb = gameObject().child(0)) bomb->setActive(true);
    fxParticleEffect->setActive(false);
    // onCreated set the counter to 0, so the first fix makes it 1 and opens the kill check in
    // update.
    if (countSatellite == 1) isLevelCompleted = true;
}

std::optional<Objective> SatelliteMission::objective() const {
    if (outcome() != MissionOutcome::Playing) return std::nullopt;
    if (!isLevelCompleted) return Objective{"Fix the bomb on the satellite", transform().position()};
    return Objective{killsLine("Kill the enemies", killTarget), transform().position(), Objective::Aim::NearestEnemy};
}

}  // namespace commando
