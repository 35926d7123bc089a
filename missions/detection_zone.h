#pragma once

#include "engine/core/component.h"

namespace commando {

// A detection zone of the watch-tower mission: a player lingering in its trigger volume fills the
// bar and is spotted; the searching troops set out, the watch tower raises the alarm and its kill
// target. Once spotted in a run, no zone fills again.
class TowerEscape : public engine::Component {
    ENGINE_COMPONENT(TowerEscape)
public:
    static constexpr float detectionStep = 0.025f;

    engine::Ref<engine::GameObject> _barCompletion;
    static bool spotted;  // the player has been spotted in this run; cleared when a zone is created
    engine::Ref<engine::GameObject> searchingTroops;

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // Sends the searching troops out.
    void troops();

private:
    void playerSpotted();
};

}  // namespace commando
