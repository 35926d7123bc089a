/*
 * Fills in the failed panel's text on each enable, asking the mission's objective givers first and
 * the player's health second.
 */
#include "missions/failure_reason.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "kit/shooter/player_health.h"
#include "missions/mission_objective.h"

namespace commando {

void FailureReason::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, reasonText); }

void FailureReason::onEnabled() {
    if (!reasonText) return;
    std::string reason;
    // The first reason that is not empty is kept; later givers are not asked.
    for (engine::GameObject* mission : missionsInPlay())
        for (engine::Component* giver : giversUnder(*mission))
            if (reason.empty()) reason = dynamic_cast<ObjectiveGiver*>(giver)->failureReason();
    if (reason.empty())
        for (const kit::PlayerHealth* player : gameObject().world().findObjectsOfType<kit::PlayerHealth>(true))
            if (player->dead()) reason = "You were killed";
    // Written even when empty, so a reason from an earlier showing does not remain.
    reasonText->text = reason;
}

}  // namespace commando
