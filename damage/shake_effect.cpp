#include "damage/shake_effect.h"

#include "engine/text/format.h"

namespace commando {

void ShakeEffect::listFields(engine::FieldList& fields, const std::string& prefix) {
    engine::FieldList members;
    members.add("camera", camera);
    members.add("repeats", repeats);
    members.add("speed", speed);
    members.addCustom(
        "distance", [this] { return "(" + engine::shortestFloat(distance.x) + ", " + engine::shortestFloat(distance.y) + ")"; },
        nullptr);
    members.add("currentRepeats", currentRepeats);
    members.add("mCameraPos", mCameraPos);
    members.add("shakePos", shakePos);
    for (const engine::Field& member : members.fields()) fields.addCustom(prefix + member.name, member.read, member.write);
}

}  // namespace commando
