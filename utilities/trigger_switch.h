#pragma once

#include "engine/core/component.h"
#include "engine/physics/collider.h"

namespace commando {

// Switches another trigger volume on when anything enters its own.
class EdgeClimbTriggerActivate : public engine::Component {
    ENGINE_COMPONENT(EdgeClimbTriggerActivate)
public:
    engine::Ref<engine::BoxCollider> triggerToActivate;

    void listFields(engine::FieldList& fields) override;
    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace commando
