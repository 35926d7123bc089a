#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/render/material.h"
#include "engine/ui/text.h"
#include "missions/mission_completion.h"
#include "missions/mission_objective.h"

namespace commando {

// The desert mission at night, on the object tagged "watchTowerMission": gives the scene its night
// look, takes the alarm from the detection zones (TowerEscape) and wins at 4 kills, or at 7 once the
// player has been spotted. Its completion stops game time.
class WatchTowerMission : public MissionCompletion, public ObjectiveGiver {
    ENGINE_COMPONENT(WatchTowerMission)
public:
    static constexpr int killTarget = 4;
    static constexpr int spottedKillTarget = 7;

    static bool isSopttedByEnemies;  // set by TowerEscape, cleared when this component is created
    engine::Color newCol;
    std::shared_ptr<engine::Material> _nightPurpleSkyBox;
    engine::Ref<engine::GameObject> _dayLight;
    engine::Ref<engine::GameObject> _purpleNightLight;

    void listFields(engine::FieldList& fields) override;
    std::optional<Objective> objective() const override;
    void onCreated() override;
    void update() override;

    // The watch tower's night look.
    void NightMission();
    // The player was spotted: the alert for 2.5 s, then the enemies recounted as it hides.
    void alert();

    const CompletionRow& completionRow() const override;
};

}  // namespace commando
