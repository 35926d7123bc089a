#pragma once

#include <memory>

#include "engine/render/material.h"
#include "engine/ui/text.h"
#include "missions/mission_completion.h"
#include "missions/mission_objective.h"

namespace commando {

// The desert mission on a moving train: scrolls the scenery's texture and turns the sky with game
// time, starts the reinforcements once the player reaches the trigger on its own object (a box), and
// wins at the fifth kill; the HUD counter counts towards that fifth kill.
class TrainMission : public MissionCompletion, public ObjectiveGiver {
    ENGINE_COMPONENT(TrainMission)
public:
    static constexpr int killTarget = 5;

    bool isLevelComplete = false;
    std::shared_ptr<engine::Material> skybox;  // its main texture scrolls
    engine::Ref<engine::GameObject> gateSpawner;

    void listFields(engine::FieldList& fields) override;
    std::optional<Objective> objective() const override;
    void update() override;
    void lateUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    const CompletionRow& completionRow() const override;
};

}  // namespace commando
