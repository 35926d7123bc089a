/*
 * Races a hold-to-fill bar against a countdown, and whichever ends first decides the mission.
 * onCreated loads the clock and opens the zone; after that update drains the time while the
 * trigger hooks drive the bar. A full bar leads through hostageSaved to complete(), and an empty
 * clock leads through countdown to fail(). Both update and objective stop acting once outcome() is
 * no longer Playing.
 */
#include "missions/saving_hostage.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/text/format.h"
#include "kit/minimap/minimap_marker.h"
#include "missions/zone_hold.h"

namespace commando {

using enum MissionStep;

// Winning and losing have separate step lists: the failure list has neither Pay nor Unlock, while
// both end in MuteAndPause.
const CompletionRow SavingHostage::completion{
    .baseReward = 300,
    .steps = {Pay, CompletePanel, HideCrossHair, Unlock, MuteAndPause},
    .unlockOffset = 0,
    .muteAndPause = {{Ads}, 0.5f, {Silence}},
    .failure = {FailPanel, HideCrossHair, HideControls, MuteAndPause},
};

void SavingHostage::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, _barCompletion);
    COMMANDO_FIELD(fields, _injuredHostage);
    COMMANDO_FIELD(fields, levelFailPanel);
    COMMANDO_FIELD(fields, levelFailPanelTip);
    COMMANDO_FIELD(fields, isLevelFailed);
    COMMANDO_FIELD(fields, totalNpcCount);
    COMMANDO_FIELD(fields, startTime);
    COMMANDO_FIELD(fields, timeToSaveHostage);
    COMMANDO_FIELD(fields, timeText);
    COMMANDO_FIELD(fields, Timmer);
    listCompletionFields(fields);
}

void SavingHostage::onCreated() {
    // The countdown starts once, when the hostage's place first comes into play.
    Timmer->setActive(true);
    isLevelFailed = false;
    startTime = timeToSaveHostage;
    if (auto* tip = levelFailPanelTip->getComponent<engine::Text>())
        tip->text = "Keep Distance from Eniemies Dont Get to much Closer.";
    else
        engine::logError("SavingHostage: levelFailPanelTip " + levelFailPanelTip->name() + " has no text");
    // holdStep takes an inactive bar as the start of a new hold and empties it, so the bar has to
    // begin switched off.
    _barCompletion->setActive(false);
    if (auto* zone = getComponent<engine::CapsuleCollider>()) zone->setEnabled(true);
    if (auto* marker = _injuredHostage->getComponent<kit::MiniMapMarker>()) marker->setEnabled(true);
}

void SavingHostage::update() {
    // The rescue ends the countdown: a won mission is never shown as failed.
    if (startTime >= 0 && outcome() == MissionOutcome::Playing) countdown();
}

void SavingHostage::countdown() {
    startTime -= engine::Time::deltaTime();
    // The cast drops the fraction: 75.5 seconds left gives 1 minute, and fmod leaves 15.5 for the
    // seconds part.
    const int minutes = static_cast<int>(startTime) / 60;
    const float seconds = std::fmod(startTime, 60.0f);
    timeText->text = engine::decimal(minutes) + ":" + engine::fixedNoDecimals(seconds);
    // The time check in update still passes at exactly 0, so isLevelFailed guards against a second
    // fail().
    if (startTime <= 0 && !isLevelFailed) {
        isLevelFailed = true;
        fail();
    }
}

void SavingHostage::onTriggerStay(engine::Collider& other) {
    if (!isPlayerCollider(other)) return;
    if (holdStep(_barCompletion, completionStep)) hostageSaved();
}

void SavingHostage::onTriggerExit(engine::Collider& other) {
    if (isPlayerCollider(other)) leaveZone(_barCompletion);
}

void SavingHostage::hostageSaved() {
    engine::logInfo("Hostage Saved..!!");
    putBarAway(_barCompletion);
    // Closing the zone ends the stay calls, which could otherwise refill the bar and reach
    // complete() again.
    if (auto* zone = getComponent<engine::CapsuleCollider>()) zone->setEnabled(false);
    complete();
}

std::optional<Objective> SavingHostage::objective() const {
    if (outcome() != MissionOutcome::Playing || !zoneOpen(gameObject())) return std::nullopt;
    return Objective{"Reach the hostage", transform().position()};
}

std::string_view SavingHostage::failureReason() const {
    return outcome() == MissionOutcome::Lost ? "Time is up" : "";
}

}  // namespace commando
