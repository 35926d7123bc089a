#include "missions/watch_tower_mission.h"

#include "engine/core/class_state.h"
#include "engine/render/render_settings.h"
#include "engine/text/html_color.h"
#include "gameplay/game_manager.h"

namespace commando {

bool WatchTowerMission::isSopttedByEnemies = false;

namespace {
const bool watchTowerMissionStateRegistered = engine::registerClassState(WatchTowerMission::isSopttedByEnemies);

using enum MissionStep;
// The cross-hair stays; the rating request only for the last mission (and never once spotted, see
// update); game time stops at the end.
const CompletionRow watchTowerMissionRow{.baseReward = 300,
                        .steps = {CompletePanel, Pay, Unlock, RatingRequest, MuteAndPause},
                        .unlockOffset = 5,
                        .rating = RatingRule::WhileNotRatedAfterLastMission,
                        .muteAndPause = {{Ads}, 1.5f, {StopTime, Silence}},
                        .recountBeforeHiding = true};
}  // namespace

const CompletionRow& WatchTowerMission::completionRow() const { return watchTowerMissionRow; }

void WatchTowerMission::listFields(engine::FieldList& fields) {
    (void)watchTowerMissionStateRegistered;
    COMMANDO_FIELD(fields, isSopttedByEnemies);
    COMMANDO_FIELD(fields, newCol);
    engine::addMaterialField(fields, "_nightPurpleSkyBox", _nightPurpleSkyBox);
    COMMANDO_FIELD(fields, _dayLight);
    COMMANDO_FIELD(fields, _purpleNightLight);
    COMMANDO_FIELD(fields, missionAlertMessage);
    COMMANDO_FIELD(fields, levelFailPanel);
    listCompletionFields(fields);
    fields.addOperation("NightMission", [this] { NightMission(); });
    fields.addOperation("alert", [this] { alert(); });
}

void WatchTowerMission::onCreated() {
    isSopttedByEnemies = false;
    NightMission();
}

void WatchTowerMission::NightMission() {
    engine::RenderSettings& look = engine::RenderSettings::current();
    look.fog = true;
    look.fogMode = engine::FogMode::Exponential;
    if (engine::parseHtmlColor("#2B8192FF", newCol)) look.fogColor = newCol;
    look.ambientMode = engine::AmbientMode::Trilight;
    look.ambientSkyColor = engine::Color{0.06666667f, 0.1803922f, 0.3764706f, 1};
    look.ambientEquatorColor = engine::Color{0.348f, 0.4948f, 0.63987f, 1};
    look.ambientGroundColor = engine::Color{0.06666667f, 0.1019608f, 0.2156863f, 1};
    look.skybox = _nightPurpleSkyBox;
    _dayLight->setActive(false);
    _purpleNightLight->setActive(true);
    look.fogDensity = 0.005f;
}

void WatchTowerMission::alert() { showAlert(); }

void WatchTowerMission::update() {
    // Once won, nothing more: the panel is up (or the win was already counted without one).
    if ((levelCompletePanel && levelCompletePanel->activeSelf()) || outcome() != MissionOutcome::Playing) return;
    // Two kills counted in one frame may step over the target: reaching or passing it wins.
    const int target = isSopttedByEnemies ? spottedKillTarget : killTarget;
    if (gameManager::deathCount < target) return;
    // The rating request only for a run never spotted.
    complete(!isSopttedByEnemies);
}

std::optional<Objective> WatchTowerMission::objective() const {
    if (outcome() != MissionOutcome::Playing) return std::nullopt;
    // Spotted, the alarm raises the target.
    return isSopttedByEnemies
               ? Objective{killsLine("Spotted: kill the enemies", spottedKillTarget), transform().position(),
                           Objective::Aim::NearestEnemy}
               : Objective{killsLine("Clear the watch tower", killTarget), transform().position(), Objective::Aim::NearestEnemy};
}

}  // namespace commando
