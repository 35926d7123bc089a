/*
 * Turns a player's stay in a trigger into the alarm of the whole mission. The bar fills through
 * holdStep, and playerSpotted then sets the shared flag, sends the troops and alerts the tower
 * mission, which it finds by tag. The flag is static, so one zone's spotting stops the others as
 * well.
 */
#include "missions/detection_zone.h"

#include "engine/core/class_state.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "missions/watch_tower_mission.h"
#include "missions/zone_hold.h"

namespace commando {

bool TowerEscape::spotted = false;

namespace {
const bool detectionZoneStateRegistered = engine::registerClassState(TowerEscape::spotted);
}  // namespace

void TowerEscape::listFields(engine::FieldList& fields) {
    (void)detectionZoneStateRegistered;
    COMMANDO_FIELD(fields, _barCompletion);
    COMMANDO_FIELD(fields, spotted);
    COMMANDO_FIELD(fields, searchingTroops);
    fields.addOperation("troops", [this] { troops(); });
}

void TowerEscape::onCreated() { spotted = false; }

void TowerEscape::onTriggerStay(engine::Collider& other) {
    if (spotted || !isPlayerCollider(other)) return;
    if (holdStep(_barCompletion, detectionStep) && !spotted) playerSpotted();
}

void TowerEscape::playerSpotted() {
    // Set before anything else, so that a missing reference further down cannot lead to a second
    // spotting.
    spotted = true;
    engine::logInfo("You are spotted....!!!");
    putBarAway(_barCompletion);
    removeMiniMapMarker(gameObject());
    troops();
    engine::GameObject* tower = engine::findWithTag("watchTowerMission");
    WatchTowerMission* mission = tower ? tower->getComponent<WatchTowerMission>() : nullptr;
    if (mission) mission->alert();
    else engine::logError("TowerEscape: no WatchTowerMission on an object tagged watchTowerMission");
    // Set even when no mission object was found above, since it is a static flag and needs no
    // instance.
    WatchTowerMission::isSopttedByEnemies = true;
}

void TowerEscape::onTriggerExit(engine::Collider& other) {
    if (isPlayerCollider(other)) leaveZone(_barCompletion);
}

void TowerEscape::troops() { searchingTroops->setActive(true); }

}  // namespace commando
