#include "engine/ui/toggle_group.h"

#include "engine/core/world.h"
#include "engine/ui/toggle.h"

namespace engine {

void ToggleGroup::listFields(FieldList& fields) { fields.add("allowSwitchOff", allowSwitchOff); }

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> members;
    for (Toggle* toggle : gameObject().world().findObjectsOfType<Toggle>(true))
        if (toggle->group.get() == this) members.push_back(toggle);
    return members;
}

}  // namespace engine
