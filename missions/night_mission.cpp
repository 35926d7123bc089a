#include "missions/night_mission.h"

#include "gameplay/night_look.h"

namespace commando {

void NightMission::listFields(engine::FieldList& fields) {
    fields.add("_dayLight", _dayLight);
    fields.add("_nightLightAmbientColor", _nightLightAmbientColor);
    fields.add("_dayLightAmbientColor", _dayLightAmbientColor);
    fields.add("_dayLightFOG", _dayLightFOG);
    fields.add("newCol", newCol);
    engine::addMaterialField(fields, "_nightPurpleSkyBox", _nightPurpleSkyBox);
    fields.add("_purpleNightLight", _purpleNightLight);
}

void NightMission::onCreated() { applyNightLook(newCol, _nightPurpleSkyBox, _dayLight, _purpleNightLight); }

}  // namespace commando
