#pragma once

#include "engine/core/component.h"

namespace commando {

// Scenery going past a standing train: every frame its children move backwards (towards -z of its
// own object) at speed metres per second of game time, and one that has gone more than half of
// length behind comes back length ahead, so a band of rocks and palms runs past for ever. Paused
// game time stands it still.
class PassingScenery : public engine::Component {
    ENGINE_COMPONENT(PassingScenery)
public:
    float speed = 14;
    float length = 200;

    void listFields(engine::FieldList& fields) override;
    void update() override;
};

}  // namespace commando
