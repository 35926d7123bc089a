/*
 * Carries a mission from its end to its rewards, panels and stored progress. A derived mission
 * supplies a completion row; complete or fail fixes the outcome once, calls the ceasefire and
 * passes the row's list of steps to runSteps, which runs them in order, each under its own guard.
 * MuteAndPause starts a sequence that runs further steps after a wait. The alert helpers serve
 * missions that count spawned enemies, and keep the shared enemy total up to date.
 */
#include "missions/mission_completion.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/scalar.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "gameplay/game_manager.h"
#include "kit/shooter/ceasefire.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/player_health.h"
#include "progress/stored_keys.h"
#include "services/ad_placement.h"

namespace commando {

using engine::Prefs;

namespace {

// Sums are made in long long and brought back here, so a huge count ends at the limit of int
// instead of wrapping round.
int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// Throws instead of returning null, so callers can use the result directly; within a step, the
// guard turns that into an error line.
gameManager& sceneController() {
    gameManager* controller = engine::findObjectOfType<gameManager>(true);
    if (!controller) throw engine::MissingReference("the scene has no gameManager");
    return *controller;
}

}  // namespace

// The name labels the step for guard and for the error in runOwnStep. Some names are those of the
// field or method the step uses, which points to the reference to look at.
std::string_view stepName(MissionStep step) {
    switch (step) {
        case MissionStep::Pay: return "displayTotal";
        case MissionStep::CompletePanel: return "levelCompletePanel";
        case MissionStep::HideCrossHair: return "_crossHair";
        case MissionStep::Unlock: return "unlock";
        case MissionStep::RatingRequest: return "rating request";
        case MissionStep::Ads: return "ad requests";
        case MissionStep::MuteAndPause: return "muteAndPause";
        case MissionStep::Silence: return "silence";
        case MissionStep::StopTime: return "time stop";
        case MissionStep::FailPanel: return "levelFailPanel";
        case MissionStep::HideControls: return "controlsPanel";
        case MissionStep::FailureAds: return "failure ad requests";
        case MissionStep::PauseFlythrough: return "flythroughManager";
        case MissionStep::HideFader: return "screenFaderRef";
    }
    return "step";
}

// A base of 300 with 2 head shots and 6 kills gives 300 + 40 + 60 = 400.
int MissionCompletion::runReward() const {
    return clampToInt(static_cast<long long>(completionRow().baseReward) + 20LL * gameManager::headSots +
                      10LL * gameManager::deathCount);
}

void MissionCompletion::listCompletionFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, levelCompletePanel);
    COMMANDO_FIELD(fields, _missionCompleteTotalTxt);
    COMMANDO_FIELD(fields, _headShotsTotalTxt);
    COMMANDO_FIELD(fields, _grandTotalTxt);
    COMMANDO_FIELD(fields, _enemyDeathCount);
    // Asks the virtual row, so a mission without HUD counters does not list these two fields, just
    // as displayTotal leaves them alone.
    if (completionRow().hasHudCounters) {
        COMMANDO_FIELD(fields, ammoImage);
        COMMANDO_FIELD(fields, enemyCount);
    }
    COMMANDO_FIELD(fields, controlsPanel);
    fields.addOperation("displayTotal", [this] { displayTotal(); });
}

void MissionCompletion::displayTotal() {
    // An empty reference throws: the guard around the step logs it and the other steps still run.
    const CompletionRow& row = completionRow();
    if (row.hasHudCounters) {
        ammoImage->setActive(false);
        enemyCount->setActive(false);
    }
    controlsPanel->setActive(false);
    const int total = runReward();
    if (row.logsGrandTotal) engine::logInfo("Grand Total: --->>" + engine::decimal(total));
    // Added to the stored coins before the texts are written, so a missing text reference spoils
    // the display but not the pay. Each call pays again; the single payment rests on the outcome
    // check in complete.
    Prefs::addInt(stored::Coins, total);
    _missionCompleteTotalTxt->text = engine::groupedThousands(row.baseReward);
    // Each part is clamped by itself, with the same factors as runReward, so the rows add up to
    // the grand total unless a limit is reached.
    _headShotsTotalTxt->text = engine::decimal(clampToInt(20LL * gameManager::headSots));
    _enemyDeathCount->text = engine::decimal(clampToInt(10LL * gameManager::deathCount));
    _grandTotalTxt->text = engine::groupedThousands(total);
}

namespace {
// The player's death ends the mission as surely as a rule of its own: no win can follow it.
bool playerDied() {
    const kit::PlayerHealth* player = engine::findObjectOfType<kit::PlayerHealth>(true);
    return player && player->dead();
}
}  // namespace

void MissionCompletion::complete(bool askRating) {
    // A mission ends once: a second entry or count neither pays nor shows anything again.
    if (outcome_ != MissionOutcome::Playing || playerDied()) return;
    // Set before the steps run, so that anything they set off finds the mission already ended.
    outcome_ = MissionOutcome::Won;
    kit::ceasefire();
    runSteps(completionRow().steps, askRating);
}

// Unlike complete, this does not ask whether the player died: a loss may follow his death. The
// rating is not requested after a loss.
void MissionCompletion::fail() {
    if (outcome_ != MissionOutcome::Playing) return;
    outcome_ = MissionOutcome::Lost;
    kit::ceasefire();
    runSteps(completionRow().failure, false);
}

void MissionCompletion::runSteps(const MissionSteps& steps, bool askRating) {
    // Each step on its own: a missing scene reference spoils that step (an error line), not the rest.
    for (MissionStep step : steps) guard(stepName(step), [&] { runStep(step, askRating); });
}

void MissionCompletion::runStep(MissionStep step, bool askRating) {
    switch (step) {
        case MissionStep::Pay: displayTotal(); break;
        case MissionStep::CompletePanel: levelCompletePanel->setActive(true); break;
        case MissionStep::HideCrossHair: sceneController()._crossHair->setActive(false); break;
        case MissionStep::Unlock: unlock(); break;
        case MissionStep::RatingRequest:
            if (askRating) requestRating();
            break;
        case MissionStep::Ads:
            AdsScript::RemoveTopCenterBanner();
            AdsScript::ShowTopCenterBanner();
            AdsScript::ShowAdOnLevelCompleteOrPause();
            break;
        // Only starts the sequence; steps listed after this one do not wait for it to end.
        case MissionStep::MuteAndPause: startSequence(muteAndPause()); break;
        case MissionStep::Silence: engine::AudioListener::setVolume(0); break;
        case MissionStep::StopTime: engine::Time::setScale(0); break;
        case MissionStep::FailPanel: levelFailPanel->setActive(true); break;
        case MissionStep::HideControls: controlsPanel->setActive(false); break;
        case MissionStep::FailureAds:
            AdsScript::RemoveTopCenterBanner();
            AdsScript::ShowTopCenterBanner();
            AdsScript::ShowAdOnLevelFail();
            break;
        // These two need references this class does not have, so they go to the derived mission's
        // runOwnStep.
        case MissionStep::PauseFlythrough:
        case MissionStep::HideFader: runOwnStep(step); break;
    }
}

// Reached when a row lists a step its class does not handle. An override should pass on the steps
// it does not know, so that this error still names them.
void MissionCompletion::runOwnStep(MissionStep step) {
    throw std::logic_error(std::string(stepName(step)) + " is not a step of " + std::string(typeName()));
}

// Progress moves on only when the mission played is the newest one open. With 3 completed and
// level number 3 at offset 0, the stored value becomes 4; replaying level 2 then changes nothing.
void MissionCompletion::unlock() {
    const int completed = Prefs::getInt(stored::Level_Completed);
    // Widened before adding, so the offset cannot overflow int.
    const long long selection = static_cast<long long>(Prefs::getInt(stored::LevelNumber)) + completionRow().unlockOffset;
    if (completed == selection && completed < std::numeric_limits<int>::max())
        Prefs::setInt(stored::Level_Completed, completed + 1);
}

void MissionCompletion::requestRating() {
    // Under this rule the stored progress must be exactly 8. Unlock can change that value, so its
    // place before or after RatingRequest in a row matters.
    if (completionRow().rating == RatingRule::WhileNotRatedAfterLastMission && Prefs::getInt(stored::Level_Completed) != 8)
        return;
    // Any stored value but 0 means the player is not asked.
    if (Prefs::getInt(stored::rateUs) != 0) return;
    engine::GameObject* controller = engine::findWithTag("levelManager");
    if (!controller) throw engine::MissingReference("no object tagged levelManager");
    controller->sendMessage("showRateUsPanel");
}

// A coroutine: it gives up control at the wait and goes on later, so the component's references
// are looked up again when the later steps run.
engine::Sequence MissionCompletion::muteAndPause() {
    const MuteAndPauseRow& row = completionRow().muteAndPause;
    // False here and below means that a RatingRequest placed in either of these lists does
    // nothing.
    runSteps(row.atStart, false);
    co_await engine::seconds(row.wait);
    runSteps(row.afterWait, false);
}

// Rebuilds the total from the kills so far and the enemies still alive: 4 killed and 3 living give
// 7. Dead enemies still in the scene are left out, as deathCount already has them.
void MissionCompletion::recountEnemies() {
    int living = 0;
    for (kit::EnemyCharacter* enemy : engine::World::current().findObjectsOfType<kit::EnemyCharacter>())
        if (!enemy->dead()) ++living;
    gameManager::totalEnemy = clampToInt(static_cast<long long>(gameManager::deathCount) + living);
    // Called after the total is written, so it works with the new figure.
    gameManager::OnDeath();
}

void MissionCompletion::showAlert() {
    missionAlertMessage->setActive(true);
    startSequence(hideAlertMessage());
}

// The caller owns the counter, passed by reference, and its spawn must already be in the scene to
// be included in the recount.
void MissionCompletion::countSpawnTowardsAlert(int& turn, int threshold) {
    turn = engine::saturatingIncrement(turn);
    // Equality, not a minimum: a counter that starts above the threshold would not raise the
    // alert.
    if (turn != threshold) return;
    // Recount and alert are guarded apart, so a failure in one neither stops the other nor keeps
    // the counter from returning to 0.
    guard("enemy recount", [] { recountEnemies(); });
    guard("missionAlertMessage", [this] { showAlert(); });
    turn = 0;
}

// Each alert starts its own wait. A second alert within 2.5 seconds is therefore hidden by the
// first one's timer.
engine::Sequence MissionCompletion::hideAlertMessage() {
    co_await engine::seconds(2.5f);
    // Guarded, so that a failed recount still lets the message be hidden.
    if (completionRow().recountBeforeHiding) guard("enemy recount", [] { recountEnemies(); });
    missionAlertMessage->setActive(false);
}

}  // namespace commando
