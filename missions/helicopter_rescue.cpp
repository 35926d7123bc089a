/*
 * Joins two separate conditions into one win: the pilot healed and enough enemies killed. The
 * trigger calls drive the healing and end in pilotHealed, which sets the flags; update watches
 * those flags together with the kill count and calls complete. Spawners report through
 * showAlertMessage, and pilotDead takes the losing path through fail. The base class holds the
 * outcome that decides between them.
 */
#include "missions/helicopter_rescue.h"

#include "engine/core/class_state.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "gameplay/game_manager.h"
#include "kit/minimap/minimap_marker.h"
#include "missions/zone_hold.h"

namespace commando {

// Not cleared in onCreated, unlike the rescue flag, so a count left at 2 makes the next spawn
// raise the alert.
int HelicopterRescue::turn = 0;

namespace {
const bool helicopterRescueStateRegistered = engine::registerClassState(HelicopterRescue::turn);

using enum MissionStep;
// Winning pays and shows the panel first, and silences the sound 1.5 seconds after MuteAndPause
// starts. The failure list has no Pay and no Unlock, so a lost mission gives no coins and no
// progress; its MuteAndPause uses the same wait.
const CompletionRow helicopterRescueRow{.baseReward = 300,
                        .steps = {Pay, CompletePanel, HideCrossHair, Unlock, Ads, MuteAndPause},
                        .unlockOffset = 0,
                        .muteAndPause = {{}, 1.5f, {Silence}},
                        .failure = {FailPanel, HideCrossHair, FailureAds, MuteAndPause}};
}  // namespace

const CompletionRow& HelicopterRescue::completionRow() const { return helicopterRescueRow; }

void HelicopterRescue::listFields(engine::FieldList& fields) {
    (void)helicopterRescueStateRegistered;
    COMMANDO_FIELD(fields, missionAlertMessage);
    COMMANDO_FIELD(fields, levelFailPanel);
    listCompletionFields(fields);
    COMMANDO_FIELD(fields, injuredPilot);
    COMMANDO_FIELD(fields, healingFX);
    COMMANDO_FIELD(fields, goodNPCSpawner);
    COMMANDO_FIELD(fields, _barCompletion);
    COMMANDO_FIELD(fields, circleFx);
    COMMANDO_FIELD(fields, healingComplete);
    COMMANDO_FIELD(fields, turn);
    COMMANDO_FIELD(fields, ispilotRescued);
    fields.addOperation("showAlertMessage", [this] { showAlertMessage(); });
    fields.addOperation("pilotDead", [this] { pilotDead(); });
}

void HelicopterRescue::onCreated() {
    // Lets the spawners reach the method by message name as well as by a direct call; the value
    // sent along is ignored.
    answer("showAlertMessage", [this](const engine::Value&) { showAlertMessage(); });
    ispilotRescued = false;
    injuredPilot->setActive(true);
    if (auto* marker = injuredPilot->getComponent<kit::MiniMapMarker>()) marker->setEnabled(true);
    else engine::logError("HelicopterRescue: the injured pilot " + injuredPilot->name() + " has no mini-map marker");
}

// With a threshold of 3 the count goes 1, 2, 3; the third spawn shows the alert and the count
// returns to 0.
void HelicopterRescue::showAlertMessage() { countSpawnTowardsAlert(turn, spawnsPerAlert); }

void HelicopterRescue::onTriggerEnter(engine::Collider& other) {
    if (!isPlayerCollider(other)) return;
    healingFX->setActive(true);
    circleFx->setActive(false);
}

void HelicopterRescue::onTriggerStay(engine::Collider& other) {
    if (!isPlayerCollider(other)) return;
    if (holdStep(_barCompletion, healingStep)) pilotHealed();
}

void HelicopterRescue::pilotHealed() {
    // Closed first, so that the player still standing here does not go on filling the bar.
    if (auto* volume = getComponent<engine::SphereCollider>()) volume->setEnabled(false);
    injuredPilot->setActive(false);
    putBarAway(_barCompletion);
    healingFX->setActive(false);
    // Stays true from here on: it keeps the circle off and moves the objective on to the kills.
    // The other flag, ispilotRescued, is used up by update when the mission is won.
    healingComplete = true;
    circleFx->setActive(false);
    ispilotRescued = true;
}

void HelicopterRescue::onTriggerExit(engine::Collider& other) {
    // Progress is dropped and the effect stopped only while the bar is showing; after healing both
    // have been dealt with.
    if (isPlayerCollider(other) && _barCompletion->activeSelf()) {
        leaveZone(_barCompletion);
        healingFX->setActive(false);
    }
    // Whoever leaves: the circle marks the pilot until he is healed, and stays off afterwards.
    circleFx->setActive(!healingComplete);
}

void HelicopterRescue::update() {
    // Two kills counted in one frame may step over the target: reaching or passing it wins.
    if (gameManager::deathCount < killTarget || !ispilotRescued) return;
    // Cleared first so that the win runs once; the completion steps do not read it.
    ispilotRescued = false;
    complete();
}

// A repeated call after a loss logs again, but fail ignores it because the outcome is no longer
// Playing.
void HelicopterRescue::pilotDead() {
    // A mission once won is not lost afterwards.
    if (outcome() == MissionOutcome::Won) return;
    engine::logInfo("Pilot is dead now");
    fail();
}

std::optional<Objective> HelicopterRescue::objective() const {
    if (outcome() != MissionOutcome::Playing) return std::nullopt;
    // Healing is asked for first, even when the kills are already done; without a pilot reference
    // the mission's own place is shown.
    if (!healingComplete)
        return Objective{"Reach the pilot", injuredPilot ? injuredPilot->transform().position() : transform().position()};
    return Objective{killsLine("Kill the enemies", killTarget), transform().position(), Objective::Aim::NearestEnemy};
}

std::string_view HelicopterRescue::failureReason() const {
    return outcome() == MissionOutcome::Lost ? "The pilot was killed" : "";
}

}  // namespace commando
