#include "missions/ending_cutscene.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "gameplay/game_manager.h"
#include "missions/zone_hold.h"

namespace commando {

using enum MissionStep;

// The panel, the cross-hair and the reward come inside muteAndPause, once the wait is over.
const CompletionRow EndingCutsceneScript::completion{
    .baseReward = 300,
    .steps = {Unlock, MuteAndPause},
    .unlockOffset = 0,
    .muteAndPause = {{}, 2.5f, {PauseFlythrough, HideFader, CompletePanel, HideCrossHair, Pay, Ads, Silence}},
    .hasHudCounters = false,
};

namespace {
void setFarClip(const engine::Ref<engine::GameObject>& holder, float distance) {
    auto* camera = holder->getComponent<engine::Camera>();
    if (!camera) throw engine::MissingReference(holder->name() + " has no camera");
    camera->farClipPlane = distance;
}
}  // namespace

void EndingCutsceneScript::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, flythroughManager);
    COMMANDO_FIELD(fields, screenFaderRef);
    listCompletionFields(fields);
    COMMANDO_FIELD(fields, endingCutScene);
}

void EndingCutsceneScript::runOwnStep(MissionStep step) {
    if (step == MissionStep::PauseFlythrough) return flythroughManager->pause();
    if (step == MissionStep::HideFader) return screenFaderRef->gameObject().setActive(false);
    MissionCompletion::runOwnStep(step);
}

void EndingCutsceneScript::onTriggerEnter(engine::Collider& other) {
    // Walking out and back in after the ending plays nothing again and pays nothing again.
    if (!isPlayerCollider(other) || outcome() != MissionOutcome::Playing) return;
    engine::GameObject* controllerObject = engine::findWithTag("levelManager");
    gameManager* controller = controllerObject ? controllerObject->getComponent<gameManager>() : nullptr;
    if (!controller) throw engine::MissingReference("no gameManager on an object tagged levelManager");
    // The play cameras' normal distances, for the view after the cut-scene.
    setFarClip(controller->_fpsCamera, 100);
    setFarClip(controller->_fpsWeaponCamera, 15);
    endingCutScene->setActive(true);
    controlsPanel->setActive(false);
    screenFaderRef->fade(engine::Color::black(), 6, 0);
    complete();
}

std::optional<Objective> EndingCutsceneScript::objective() const {
    if (outcome() != MissionOutcome::Playing) return std::nullopt;
    // After the bomb sites: the trigger comes into play with the shield circle once both are planted.
    return Objective{"Reach the ending point", transform().position(), Objective::Aim::Place, 1};
}

}  // namespace commando
