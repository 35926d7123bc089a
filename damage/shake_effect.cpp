#include "damage/shake_effect.h"

#include "engine/ui/widget_fields.h"

namespace commando {

void ShakeEffect::listFields(engine::FieldList& fields) {
    fields.add("camera", camera);
    fields.add("repeats", repeats);
    fields.add("speed", speed);
    engine::addVector2Fields(fields, "distance", distance);
    fields.add("currentRepeats", currentRepeats);
    fields.add("mCameraPos", mCameraPos);
    fields.add("shakePos", shakePos);
}

}  // namespace commando
