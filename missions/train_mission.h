#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/ui/text.h"
#include "missions/mission_completion.h"

namespace commando {

// The desert mission on a moving train: scrolls the scenery's texture and turns the sky with game
// time, starts the reinforcements once the player reaches the trigger on its own object (a box), and
// wins at the fifth kill.
class TrainMission : public MissionCompletion {
    ENGINE_COMPONENT(TrainMission)
public:
    static constexpr int killTarget = 5;

    engine::Ref<engine::GameObject> missionAlertMessage;  // never shown
    bool isLevelComplete = false;
    engine::Ref<engine::GameObject> levelFailPanel;  // never shown
    engine::Ref<engine::GameObject> levelCompletePanel;
    engine::Ref<engine::Text> _missionCompleteTotalTxt;
    engine::Ref<engine::Text> _headShotsTotalTxt;
    engine::Ref<engine::Text> _grandTotalTxt;
    engine::Ref<engine::Text> _enemyDeathCount;
    engine::Ref<engine::GameObject> ammoImage;
    engine::Ref<engine::GameObject> enemyCount;
    engine::Ref<engine::GameObject> controlsPanel;
    std::shared_ptr<engine::Material> skybox;  // its main texture scrolls
    engine::Ref<engine::GameObject> gateSpawner;

    void listFields(engine::FieldList& fields) override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    const CompletionRow& completionRow() const override;
    MissionParts parts() override;
};

}  // namespace commando
