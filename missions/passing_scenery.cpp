/*
 * Slides the object's children along their local z and wraps them within one band centred on the
 * object, leaving x and y alone.
 */
#include "missions/passing_scenery.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace commando {

void PassingScenery::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, speed);
    COMMANDO_FIELD(fields, length);
}

void PassingScenery::update() {
    // Written this way round so that NaN is turned away along with zero and negative lengths,
    // which fmod could not wrap by.
    if (!(length > 0)) return;
    const float step = speed * engine::Time::deltaTime();
    const float half = length / 2;
    for (engine::GameObject* child : gameObject().children()) {
        engine::Vector3 at = child->transform().localPosition();
        at.z -= step;
        // Back into [-half, half) by whole lengths, however long the frame was.
        if (at.z < -half || at.z >= half) {
            // With length 200, z = -103 becomes -3, then 197, then 97.
            at.z = std::fmod(at.z + half, length);
            if (at.z < 0) at.z += length;
            at.z -= half;
        }
        child->transform().setLocalPosition(at);
    }
}

}  // namespace commando
