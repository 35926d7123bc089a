#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace commando {

// A training target: shot down once, it is knocked down (its body gets a mass of 10 and falls) and
// counts towards the eight of the course; the eighth ends the training.
class BreakableObject : public engine::Component {
    ENGINE_COMPONENT(BreakableObject)
public:
    float hitPoints = 150;
    engine::Ref<engine::Text> _enemyCountTxt;
    static int enemyCount;
    engine::Ref<engine::GameObject> trainingCompletePanel;
    engine::Ref<engine::GameObject> skipTutorialButton;

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void onStarted() override;

    // The shooter kit's hits, explosions and projectiles.
    void ApplyDamage(float damage);
    bool destroyed() const { return killed; }

private:
    engine::Sequence showTraingCompletePanel();

    bool killed = false;
};

}  // namespace commando
