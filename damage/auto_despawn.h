#pragma once

#include "engine/core/component.h"

namespace commando {

// Removes its object through the object pool a fixed time after it starts.
class AutoDespawn : public engine::Component {
    ENGINE_COMPONENT(AutoDespawn)
public:
    float time = 5;

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;

    engine::Sequence despawn();
};

}  // namespace commando
