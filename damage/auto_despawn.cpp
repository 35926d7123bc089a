#include "damage/auto_despawn.h"

#include "damage/spawner.h"

namespace commando {

void AutoDespawn::listFields(engine::FieldList& fields) { fields.add("time", time); }

void AutoDespawn::onStarted() { startSequence(despawn()); }

engine::Sequence AutoDespawn::despawn() {
    co_await engine::seconds(time);
    Spawner::Destroy(gameObject());
}

}  // namespace commando
