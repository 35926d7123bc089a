#pragma once

#include "engine/core/component.h"

namespace commando {

// On the kill marker's animation: its event (the message "AnimateSkullAnimation") starts the scene
// controller's kill-marker sequence.
class deathAnimationSkullImage : public engine::Component {
    ENGINE_COMPONENT(deathAnimationSkullImage)
public:
    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void AnimateSkullAnimation();
};

}  // namespace commando
