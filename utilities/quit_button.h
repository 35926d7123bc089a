#pragma once

#include "engine/core/component.h"

namespace commando {

// A button's way to quit the application.
class closedemo : public engine::Component {
    ENGINE_COMPONENT(closedemo)
public:
    void listFields(engine::FieldList& fields) override;
    void CloseDemo();
};

}  // namespace commando
