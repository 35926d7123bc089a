#pragma once

#include "engine/core/component.h"

namespace commando {

// An on-screen slider that sets the time scale, from 0.02 to 1, at every GUI pass.
class RainGUI : public engine::Component {
    ENGINE_COMPONENT(RainGUI)
public:
    void listFields(engine::FieldList& fields) override;
    void onGui() override;

private:
    float currentTime = 1;
};

}  // namespace commando
