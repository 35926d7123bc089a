/*
 * Finds a group's members by scanning the living toggles for those that refer to it, so the group
 * keeps no list of its own to maintain.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine {

void ToggleGroup::listFields(FieldList& fields) { COMMANDO_FIELD(fields, allowSwitchOff); }

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> members;
    for (Toggle* toggle : Toggle::all())
        if (toggle->alive() && toggle->group.get() == this) members.push_back(toggle);
    // Destroying a toggle moves the last one into its place in Toggle::all(), so only the serial
    // gives a steady oldest-first order.
    std::sort(members.begin(), members.end(), [](const Toggle* a, const Toggle* b) { return a->serial() < b->serial(); });
    return members;
}

}  // namespace engine
