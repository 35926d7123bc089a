#pragma once

#include "engine/core/component.h"
#include "engine/math/quaternion.h"

namespace commando {

// The watch tower's searchlight: turns its object to and fro about the vertical, `sweepDegrees` either
// side of where it was placed, one full sweep (there and back) every `sweepSeconds` of game time, so
// the spot light on it combs the ground below the tower. It stands still while the game is paused.
class Searchlight : public engine::Component {
    ENGINE_COMPONENT(Searchlight)
public:
    float sweepDegrees = 60;
    float sweepSeconds = 8;

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;
    void update() override;

private:
    engine::Quaternion placed_;  // the rotation the level design gave it, taken when it starts
    float elapsed_ = 0;
};

}  // namespace commando
