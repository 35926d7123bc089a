/*
 * Runs one bomb site, while a static count ties the sites together. The player's stay in the
 * trigger feeds the bar step by step; when holdStep reports it full, bombPlanted counts the site,
 * swaps its child objects and closes its collider. The site that brings the count to two also
 * opens the last step of the mission.
 */
#include "missions/bomb_dispose.h"

#include <algorithm>

#include "engine/core/class_state.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/scalar.h"
#include "engine/physics/collider.h"
#include "engine/text/format.h"
#include "missions/zone_hold.h"

namespace commando {

// Shared by the sites, so whichever is finished second sees 2, in either order.
int BombDispose::countBombs = 0;

namespace {
const bool bombDisposeStateRegistered = engine::registerClassState(BombDispose::countBombs);
}

void BombDispose::listFields(engine::FieldList& fields) {
    (void)bombDisposeStateRegistered;
    COMMANDO_FIELD(fields, shieldCircle);
    COMMANDO_FIELD(fields, endingCutScene);
    COMMANDO_FIELD(fields, _barCompletion);
    COMMANDO_FIELD(fields, countBombs);
    COMMANDO_FIELD(fields, missionDetail);
    COMMANDO_FIELD(fields, endingDetail);
    COMMANDO_FIELD(fields, levelCompletePanel);
    COMMANDO_FIELD(fields, bombCountTxt);
    COMMANDO_FIELD(fields, ammoImage);
    COMMANDO_FIELD(fields, enemyCount);
    COMMANDO_FIELD(fields, controlsPanel);
}

void BombDispose::onCreated() {
    // Each site clears the shared count as it is created, so the sites must be created before the
    // first bomb is planted.
    countBombs = 0;
    missionDetail->setActive(true);
}

void BombDispose::onTriggerStay(engine::Collider& other) {
    if (!isPlayerCollider(other)) return;
    if (holdStep(_barCompletion, completionStep)) bombPlanted();
}

void BombDispose::onTriggerExit(engine::Collider& other) {
    if (isPlayerCollider(other)) leaveZone(_barCompletion);
}

void BombDispose::bombPlanted() {
    countBombs = engine::saturatingIncrement(countBombs);
    bombCountTxt->text = engine::decimal(countBombs) + "/2";
    engine::logInfo("Disposed Bombs: " + engine::decimal(countBombs));
    // The second child is the planted bomb; the first the place it goes.
    if (engine::GameObject* planted = gameObject().child(1)) planted->setActive(true);
    if (engine::GameObject* place = gameObject().child(0)) engine::destroy(*place);
    // With its collider disabled the site gets no further stay calls from it, so one site is not
    // counted twice.
    if (auto* zone = getComponent<engine::CapsuleCollider>()) zone->setEnabled(false);
    putBarAway(_barCompletion);
    // Equality makes this run at the second bomb alone; the mission detail is destroyed here and
    // must not be used afterwards.
    if (countBombs == 2) {
        shieldCircle->setActive(true);
        endingDetail->setActive(true);
        engine::destroy(*missionDetail);
    }
}

std::optional<Objective> BombDispose::objective() const {
    if (!zoneOpen(gameObject())) return std::nullopt;
    // The site number is the next one to do: a count of 0 gives 1, a count of 1 gives 2, and the
    // minimum keeps it from reading 3 of 2.
    return Objective{"Plant the bomb: site " + engine::decimal(std::min(countBombs + 1, 2)) + " of 2",
                     transform().position()};
}

}  // namespace commando
