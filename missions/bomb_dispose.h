#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "missions/mission_objective.h"

namespace commando {

// Jungle mission 2: plant a bomb at each of two sites. Each site is a zone: standing in it fills the
// progress bar, and a full bar plants the bomb. Once both are planted the shield circle and the last
// step's detail show; the mission then ends at the ending trigger (EndingCutsceneScript).
class BombDispose : public engine::Component, public ObjectiveGiver {
    ENGINE_COMPONENT(BombDispose)
public:
    engine::Ref<engine::GameObject> shieldCircle;
    engine::Ref<engine::GameObject> endingCutScene;
    engine::Ref<engine::GameObject> _barCompletion;
    static int countBombs;
    engine::Ref<engine::GameObject> missionDetail;
    engine::Ref<engine::GameObject> endingDetail;
    engine::Ref<engine::GameObject> levelCompletePanel;
    engine::Ref<engine::Text> bombCountTxt;
    engine::Ref<engine::GameObject> ammoImage;
    engine::Ref<engine::GameObject> enemyCount;
    engine::Ref<engine::GameObject> controlsPanel;

    static constexpr float completionStep = 0.018f;

    void listFields(engine::FieldList& fields) override;
    std::optional<Objective> objective() const override;
    void onCreated() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void bombPlanted();
};

}  // namespace commando
