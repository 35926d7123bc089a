#pragma once

#include "engine/ui/text.h"
#include "missions/mission_completion.h"
#include "missions/mission_objective.h"

namespace commando {

// A desert mission: fix a bomb on the satellite and kill 4 enemies, in either order. The satellite
// is a zone: standing in it fills the progress bar, and a full bar fixes the bomb. The completion
// silences the game at once and asks for no ad.
class SatelliteMission : public MissionCompletion, public ObjectiveGiver {
    ENGINE_COMPONENT(SatelliteMission)
public:
    engine::Ref<engine::GameObject> fxParticleEffect;
    bool isLevelCompleted = false;  // the satellite is done; the mission waits for its kill target
    engine::Ref<engine::GameObject> _barCompletion;
    static int countSatellite;
    engine::Ref<engine::GameObject> moreEnemiesInstatiate;

    static constexpr float completionStep = 0.009f;
    static constexpr int killTarget = 4;
    static const CompletionRow completion;

    void listFields(engine::FieldList& fields) override;
    std::optional<Objective> objective() const override;
    void onCreated() override;
    void update() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    const CompletionRow& completionRow() const override { return completion; }

private:
    void bombFixed();
};

}  // namespace commando
