#pragma once

#include "engine/core/component.h"

namespace commando {

// Makes its object pulse to draw the eye to a button that can now be pressed. Enabling and
// disabling the component switches the pulse; disabling freezes the last look.
class flasher : public engine::Component {
    ENGINE_COMPONENT(flasher)
public:
    float speed = 0;

    void listFields(engine::FieldList& fields) override;
    void update() override;
};

}  // namespace commando
