#pragma once

#include "engine/ui/text.h"
#include "missions/mission_completion.h"
#include "missions/mission_objective.h"

namespace commando {

// Jungle mission 0: free the hostage before the countdown runs out. The hostage's place is a zone:
// standing in it fills the progress bar, and the full bar rescues the hostage and completes the
// mission. The countdown ends with the rescue; reaching 0 before it loses the mission.
class SavingHostage : public MissionCompletion, public ObjectiveGiver {
    ENGINE_COMPONENT(SavingHostage)
public:
    engine::Ref<engine::GameObject> _barCompletion;
    engine::Ref<engine::GameObject> _injuredHostage;
    engine::Ref<engine::GameObject> levelFailPanelTip;  // carries the failed panel's tip text
    bool isLevelFailed = false;
    int totalNpcCount = 0;
    float startTime = 0;  // seconds left
    float timeToSaveHostage = 60;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::GameObject> Timmer;

    static constexpr float completionStep = 0.009f;
    static const CompletionRow completion;

    void listFields(engine::FieldList& fields) override;
    std::optional<Objective> objective() const override;
    std::string_view failureReason() const override;
    void onCreated() override;
    void update() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    const CompletionRow& completionRow() const override { return completion; }

private:
    void hostageSaved();
    void countdown();
};

}  // namespace commando
