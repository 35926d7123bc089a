#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace commando {

// Gives a mission scene its night look once, when created: fog colour and density, the ambient sky
// colour, the night sky and the night light instead of the day light. Fog switch, fog mode and
// ambient mode stay as the scene has them.
class NightMission : public engine::Component {
    ENGINE_COMPONENT(NightMission)
public:
    engine::Ref<engine::GameObject> _dayLight;
    std::string _nightLightAmbientColor;
    std::string _dayLightAmbientColor = "D7B485";
    std::string _dayLightFOG = "5E7A65FF";
    engine::Color newCol;
    std::shared_ptr<engine::Material> _nightPurpleSkyBox;
    engine::Ref<engine::GameObject> _purpleNightLight;

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
};

}  // namespace commando
