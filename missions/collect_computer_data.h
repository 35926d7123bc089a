#pragma once

#include "engine/ui/text.h"
#include "missions/mission_completion.h"
#include "missions/mission_objective.h"

namespace commando {

// Jungle mission 1: copy the data of two computers. Each computer is a zone; standing in it fills the
// progress bar, and a full bar counts the computer. The second one completes the mission.
class collectComputerData : public MissionCompletion, public ObjectiveGiver {
    ENGINE_COMPONENT(collectComputerData)
public:
    engine::Ref<engine::GameObject> _barCompletion;
    static int countComputers;
    engine::Ref<engine::GameObject> missionDetail;
    engine::Ref<engine::Text> computerCountTxt;

    static constexpr float completionStep = 0.009f;
    static const CompletionRow completion;

    void listFields(engine::FieldList& fields) override;
    std::optional<Objective> objective() const override;
    void onCreated() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    const CompletionRow& completionRow() const override { return completion; }

private:
    void dataCopied();
};

}  // namespace commando
