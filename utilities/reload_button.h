#pragma once

#include "engine/core/component.h"

namespace commando {

// A button's way to start the active scene over.
class Reload : public engine::Component {
    ENGINE_COMPONENT(Reload)
public:
    void listFields(engine::FieldList& fields) override;
    // Loads the active scene again by its build index.
    void ReloadLevel();
};

}  // namespace commando
