/*
 * Exposes the scene's light, sky and colour fields and, once at creation, hands four of them to
 * applyNightLook; nothing here applies the look again if a field changes later.
 */
#include "missions/night_mission.h"

#include "gameplay/night_look.h"

namespace commando {

void NightMission::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, _dayLight);
    COMMANDO_FIELD(fields, _nightLightAmbientColor);
    COMMANDO_FIELD(fields, _dayLightAmbientColor);
    COMMANDO_FIELD(fields, _dayLightFOG);
    COMMANDO_FIELD(fields, newCol);
    engine::addMaterialField(fields, "_nightPurpleSkyBox", _nightPurpleSkyBox);
    COMMANDO_FIELD(fields, _purpleNightLight);
}

void NightMission::onCreated() { applyNightLook(newCol, _nightPurpleSkyBox, _dayLight, _purpleNightLight); }

}  // namespace commando
