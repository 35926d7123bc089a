#pragma once

#include "engine/core/component.h"

namespace commando {

// Removes its object through the object pool a fixed time after it becomes active: each time the
// pool hands the object out again, the time counts afresh.
class AutoDespawn : public engine::Component {
    ENGINE_COMPONENT(AutoDespawn)
public:
    float time = 5;

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;
    void onEnabled() override;

    engine::Sequence despawn();

private:
    void arm();

    bool started_ = false;  // the first countdown waits for the start, when the fields are all set
    engine::SequenceHandle despawn_;
};

}  // namespace commando
