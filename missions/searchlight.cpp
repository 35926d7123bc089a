#include "missions/searchlight.h"

#include <cmath>
#include <numbers>

#include "engine/core/field_list.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace commando {

void Searchlight::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, sweepDegrees);
    COMMANDO_FIELD(fields, sweepSeconds);
}

void Searchlight::onStarted() { placed_ = transform().localRotation(); }

void Searchlight::update() {
    if (sweepSeconds <= 0) return;
    elapsed_ = std::fmod(elapsed_ + engine::Time::deltaTime(), sweepSeconds);
    const float phase = 2 * std::numbers::pi_v<float> * elapsed_ / sweepSeconds;
    // About the vertical of the parent, whatever the light's own tilt towards the ground.
    transform().setLocalRotation(engine::Quaternion::euler(0, sweepDegrees * std::sin(phase), 0) * placed_);
}

}  // namespace commando
