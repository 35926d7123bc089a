#pragma once

#include "engine/ui/text.h"
#include "missions/mission_completion.h"
#include "missions/mission_objective.h"

namespace commando {

// Jungle mission 4, on the pilot's place (tagged "helicopterRescue", with a sphere trigger around the
// pilot): the player heals the injured pilot by staying beside him while a healing effect plays; every
// third enemy spawned flashes the alert. The rescue and the sixth kill win, in either order; the
// pilot's death loses.
class HelicopterRescue : public MissionCompletion, public ObjectiveGiver {
    ENGINE_COMPONENT(HelicopterRescue)
public:
    static constexpr int killTarget = 6;
    static constexpr int spawnsPerAlert = 3;
    static constexpr float healingStep = 0.009f;

    engine::Ref<engine::GameObject> injuredPilot;  // carries a mini-map marker
    engine::Ref<engine::GameObject> healingFX;
    engine::Ref<engine::GameObject> goodNPCSpawner;  // no operation reads it
    engine::Ref<engine::GameObject> _barCompletion;
    engine::Ref<engine::GameObject> circleFx;  // marks the pilot's place until he is healed
    bool healingComplete = false;
    static int turn;  // enemies spawned since the last alert, over the whole app run
    bool ispilotRescued = false;

    void listFields(engine::FieldList& fields) override;
    std::optional<Objective> objective() const override;
    std::string_view failureReason() const override;
    void onCreated() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Called by the enemy spawners after each enemy they spawn.
    void showAlertMessage();
    // Called by the scene when the pilot is killed: the mission is lost.
    void pilotDead();

    const CompletionRow& completionRow() const override;

private:
    void pilotHealed();
};

}  // namespace commando
