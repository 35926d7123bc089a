#include "damage/auto_despawn.h"

#include "damage/object_pool.h"

namespace commando {

void AutoDespawn::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, time); }

void AutoDespawn::onStarted() {
    started_ = true;
    arm();
}

// Each later activation (the pool handing the object out again) counts the time afresh.
void AutoDespawn::onEnabled() {
    if (started_) arm();
}

void AutoDespawn::arm() {
    // One countdown at a time: re-enabling the component alone restarts it instead of adding one.
    despawn_.stop();
    despawn_ = startSequence(despawn());
}

engine::Sequence AutoDespawn::despawn() {
    co_await engine::seconds(time);
    Spawner::Destroy(gameObject());
}

}  // namespace commando
