/*
 * Starts the door animation on each trigger entry through the animator fetched in onCreated, while
 * doorOpen follows the latest entry or exit.
 */
#include "missions/train_door.h"

namespace commando {

void trainDoor::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, doorOpen);
    COMMANDO_FIELD(fields, Anim);
}

void trainDoor::onCreated() { Anim = getComponent<engine::Animator>(); }

void trainDoor::onTriggerEnter(engine::Collider&) {
    doorOpen = true;
    Anim->play("!doorTrainAnimation");
}

void trainDoor::onTriggerExit(engine::Collider&) { doorOpen = false; }

}  // namespace commando
