/*
 * Runs on two separate counts: spawns, reported from outside through showAlertMessage, bring up
 * the alert, while kills, read each frame from gameManager::deathCount, bring the win. The win
 * goes through the base's complete(), which works through the constant row below, and the base's
 * outcome then takes the objective away.
 */
#include "missions/resisting_enemies.h"

#include "engine/core/class_state.h"
#include "gameplay/game_manager.h"

namespace commando {

int ResistingEnemies::turn = 0;

namespace {
const bool resistingEnemiesStateRegistered = engine::registerClassState(ResistingEnemies::turn);

using enum MissionStep;
// The failure steps stay empty, and the rating rule keeps its default of asking while "rateUs" is
// 0.
const CompletionRow resistingEnemiesRow{.baseReward = 300,
                        .steps = {Pay, CompletePanel, HideCrossHair, Unlock, RatingRequest, MuteAndPause},
                        .unlockOffset = 0,
                        .muteAndPause = {{Ads}, 1.5f, {Silence}},
                        .logsGrandTotal = true};
}  // namespace

const CompletionRow& ResistingEnemies::completionRow() const { return resistingEnemiesRow; }

void ResistingEnemies::listFields(engine::FieldList& fields) {
    (void)resistingEnemiesStateRegistered;
    COMMANDO_FIELD(fields, isLevelComplete);
    COMMANDO_FIELD(fields, turn);
    COMMANDO_FIELD(fields, missionAlertMessage);
    listCompletionFields(fields);
    fields.addOperation("showAlertMessage", [this] { showAlertMessage(); });
}

void ResistingEnemies::onCreated() {
    answer("showAlertMessage", [this](const engine::Value&) { showAlertMessage(); });
}

// The base sets turn back to 0 at the threshold, so spawns 2, 4 and 6 raise the alert.
void ResistingEnemies::showAlertMessage() { countSpawnTowardsAlert(turn, spawnsPerAlert); }

void ResistingEnemies::update() {
    // Two kills counted in one frame may step over the target: reaching or passing it wins.
    if (gameManager::deathCount < killTarget || isLevelComplete) return;
    // Latches the win, so later frames, where the kill count still meets the target, return above.
    isLevelComplete = true;
    complete();
}

std::optional<Objective> ResistingEnemies::objective() const {
    if (outcome() != MissionOutcome::Playing) return std::nullopt;
    return Objective{killsLine("Hold the zone", killTarget), transform().position()};
}

}  // namespace commando
