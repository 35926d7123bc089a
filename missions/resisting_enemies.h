#pragma once

#include "engine/ui/text.h"
#include "missions/mission_completion.h"
#include "missions/mission_objective.h"

namespace commando {

// Jungle mission 3, on the object tagged "resistingEnemies": hold out against waves of enemies. Every
// second enemy spawned flashes the alert and recounts the enemies; the fifth kill wins.
class ResistingEnemies : public MissionCompletion, public ObjectiveGiver {
    ENGINE_COMPONENT(ResistingEnemies)
public:
    static constexpr int killTarget = 5;
    static constexpr int spawnsPerAlert = 2;

    bool isLevelComplete = false;
    static int turn;  // enemies spawned since the last alert, over the whole app run

    void listFields(engine::FieldList& fields) override;
    std::optional<Objective> objective() const override;
    void onCreated() override;
    void update() override;

    // Called by the enemy spawners after each enemy they spawn.
    void showAlertMessage();

    const CompletionRow& completionRow() const override;
};

}  // namespace commando
