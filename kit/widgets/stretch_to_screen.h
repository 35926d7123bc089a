#pragma once

#include "engine/core/component.h"

namespace kit {

// Makes the widgets on its object cover the whole canvas across (horizontal), down (vertical) or
// both, whatever rectangle they were given; kept so every frame.
class StretchToScreen : public engine::Component {
    ENGINE_COMPONENT(StretchToScreen)
public:
    bool horizontal = true;
    bool vertical = true;

    void listFields(engine::FieldList& fields) override;
    void onEnabled() override { apply(); }
    void lateUpdate() override { apply(); }

    void apply();
};

}  // namespace kit
