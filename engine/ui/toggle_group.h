#pragma once

#include <vector>

#include "engine/core/component.h"

namespace engine {

class Toggle;

// Toggles that name this group are exclusive: turning one on turns the others off. Without
// allowSwitchOff the one that is on cannot be turned off by itself.
class ToggleGroup : public Component {
    ENGINE_COMPONENT(ToggleGroup)
public:
    bool allowSwitchOff = false;

    void listFields(FieldList& fields) override;

    // The toggles of the loaded scenes in this group, active or not, oldest first.
    std::vector<Toggle*> toggles() const;
};

}  // namespace engine
