/*
 * Lists the shake's settings together with its running state, so that the current pass and camera
 * positions appear as fields alongside the tunable values.
 */
#include "damage/shake_effect.h"

#include "engine/ui/widget_fields.h"

namespace commando {

void ShakeEffect::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, camera);
    COMMANDO_FIELD(fields, repeats);
    COMMANDO_FIELD(fields, speed);
    engine::addVector2Fields(fields, "distance", distance);
    COMMANDO_FIELD(fields, currentRepeats);
    COMMANDO_FIELD(fields, mCameraPos);
    COMMANDO_FIELD(fields, shakePos);
}

}  // namespace commando
