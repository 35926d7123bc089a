/*
 * Runs one computer's zone and, through the shared count, the whole mission. Stay calls advance
 * the bar until holdStep reports it full; dataCopied then counts the computer and shuts its zone.
 * The second computer calls complete, which works through the steps of the completion row below.
 */
#include "missions/collect_computer_data.h"

#include <algorithm>

#include "engine/core/class_state.h"
#include "engine/math/scalar.h"
#include "engine/physics/collider.h"
#include "engine/text/format.h"
#include "missions/zone_hold.h"

namespace commando {

using enum MissionStep;

// Static because the computers are separate components that count towards one total.
int collectComputerData::countComputers = 0;

namespace {
const bool collectComputerDataStateRegistered = engine::registerClassState(collectComputerData::countComputers);
}

// The steps run in the order written. Pay comes before CompletePanel, so the totals are filled in
// by the time the panel shows. MuteAndPause has nothing to do at its start, waits 1 second and
// then silences the sound.
const CompletionRow collectComputerData::completion{
    .baseReward = 350,
    .steps = {Pay, CompletePanel, HideCrossHair, Ads, Unlock, RatingRequest, MuteAndPause},
    .unlockOffset = 0,
    .muteAndPause = {{}, 1, {Silence}},
};

void collectComputerData::listFields(engine::FieldList& fields) {
    (void)collectComputerDataStateRegistered;
    COMMANDO_FIELD(fields, _barCompletion);
    COMMANDO_FIELD(fields, countComputers);
    COMMANDO_FIELD(fields, missionDetail);
    listCompletionFields(fields);
    COMMANDO_FIELD(fields, computerCountTxt);
}

void collectComputerData::onCreated() {
    missionDetail->setActive(true);
    countComputers = 0;
}

void collectComputerData::onTriggerStay(engine::Collider& other) {
    if (!isPlayerCollider(other)) return;
    if (holdStep(_barCompletion, completionStep)) dataCopied();
}

void collectComputerData::onTriggerExit(engine::Collider& other) {
    if (isPlayerCollider(other)) leaveZone(_barCompletion);
}

void collectComputerData::dataCopied() {
    countComputers = engine::saturatingIncrement(countComputers);
    computerCountTxt->text = engine::decimal(countComputers) + "/ 2";
    // Closing the zone keeps a player who stays at this computer from counting it again.
    if (auto* zone = getComponent<engine::CapsuleCollider>()) zone->setEnabled(false);
    removeMiniMapMarker(gameObject());
    if (engine::GameObject* screen = gameObject().child(0)) screen->setActive(false);
    putBarAway(_barCompletion);
    // Last, so that this computer's bar, marker and screen are already put away when the
    // completion steps run.
    if (countComputers == 2) complete();
}

std::optional<Objective> collectComputerData::objective() const {
    // A closed zone gives no objective, so a copied computer drops out while the other still gives
    // its own.
    if (outcome() != MissionOutcome::Playing || !zoneOpen(gameObject())) return std::nullopt;
    return Objective{"Collect data: computer " + engine::decimal(std::min(countComputers + 1, 2)) + " of 2",
                     transform().position()};
}

}  // namespace commando
