#include "missions/train_mission.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/render_settings.h"
#include "gameplay/game_manager.h"

namespace commando {

namespace {
using enum MissionStep;
// No ads for the train.
const CompletionRow trainMissionRow{.baseReward = 300,
                        .steps = {Pay, CompletePanel, HideCrossHair, Unlock, RatingRequest, MuteAndPause},
                        .unlockOffset = 5,
                        .muteAndPause = {{}, 1.5f, {Silence}},
                        .logsGrandTotal = true};
}  // namespace

const CompletionRow& TrainMission::completionRow() const { return trainMissionRow; }

void TrainMission::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, missionAlertMessage);
    COMMANDO_FIELD(fields, isLevelComplete);
    COMMANDO_FIELD(fields, levelFailPanel);
    listCompletionFields(fields);
    engine::addMaterialField(fields, "skybox", skybox);
    COMMANDO_FIELD(fields, gateSpawner);
}

void TrainMission::update() {
    // Scaled game time: the scenery stands still while the game is paused.
    const float t = engine::Time::time();
    if (skybox) skybox->setTextureOffset("_MainTex", {0, 2 * t});
    if (const auto& sky = engine::RenderSettings::current().skybox) sky->setFloat("_Rotation", 3 * t);
    // Two kills counted in one frame may step over the target: reaching or passing it wins.
    if (gameManager::deathCount < killTarget || isLevelComplete) return;
    isLevelComplete = true;
    complete();
}

void TrainMission::lateUpdate() {
    // The counter's total is the win rule's kill target, not the enemies present when the mission
    // began (the gate brings more than the target): after the scene controller's count, it reads x/5.
    if (gameManager::totalEnemy == killTarget || !gameManager::_enemyCountTxt) return;
    gameManager::totalEnemy = killTarget;
    gameManager::OnDeath();
}

void TrainMission::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    engine::logInfo("Player Entered...");
    gateSpawner->setActive(true);
    // Once only: the trigger goes.
    if (auto* volume = getComponent<engine::BoxCollider>()) volume->setEnabled(false);
}

std::optional<Objective> TrainMission::objective() const {
    if (outcome() != MissionOutcome::Playing) return std::nullopt;
    // Until the player reaches the trigger further along the train, that is where to go.
    if (zoneOpen(gameObject())) return Objective{"Move along the train", transform().position()};
    return Objective{killsLine("Kill the enemies", killTarget), transform().position(), Objective::Aim::NearestEnemy};
}

}  // namespace commando
