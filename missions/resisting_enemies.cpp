#include "missions/resisting_enemies.h"

#include "engine/core/class_state.h"
#include "gameplay/game_manager.h"

namespace commando {

int ResistingEnemies::turn = 0;

namespace {
const bool registered = engine::registerClassState(ResistingEnemies::turn);

using namespace completion_letters;
const CompletionRow row{.baseReward = 300,
                        .steps = {P, C, X, U, R, M},
                        .unlockOffset = 0,
                        .muteAndPause = {{A}, 1.5f, {S}},
                        .logsGrandTotal = true};
}  // namespace

const CompletionRow& ResistingEnemies::completionRow() const { return row; }

void ResistingEnemies::listFields(engine::FieldList& fields) {
    (void)registered;
    fields.add("isLevelComplete", isLevelComplete);
    fields.add("turn", turn);
    fields.add("missionAlertMessage", missionAlertMessage);
    listCompletionFields(fields);
    fields.addOperation("showAlertMessage", [this] { showAlertMessage(); });
}

void ResistingEnemies::onCreated() {
    answer("showAlertMessage", [this](const engine::Value&) { showAlertMessage(); });
}

void ResistingEnemies::showAlertMessage() { countSpawnTowardsAlert(turn, spawnsPerAlert); }

void ResistingEnemies::update() {
    // Two kills counted in one frame may step over the target: reaching or passing it wins.
    if (gameManager::deathCount < killTarget || isLevelComplete) return;
    isLevelComplete = true;
    complete();
}

}  // namespace commando
