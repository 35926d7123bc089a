/*
 * Enables the referenced box collider on entry, whoever enters; an empty reference is skipped, and
 * nothing here disables it again.
 */
#include "utilities/trigger_switch.h"

namespace commando {

void EdgeClimbTriggerActivate::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, triggerToActivate); }

void EdgeClimbTriggerActivate::onTriggerEnter(engine::Collider& other) {
    (void)other;
    if (engine::BoxCollider* trigger = triggerToActivate.get()) trigger->setEnabled(true);
}

}  // namespace commando
