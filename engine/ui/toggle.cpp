#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/ui/widget_fields.h"

namespace engine {

namespace {
// Bookkeeping of the toggles alive in memory: always true to what exists, so it needs no reset
// between app runs.
std::vector<Toggle*> everyToggle;
std::uint64_t lastSerial = 0;
}  // namespace

Toggle::Toggle() : serial_(++lastSerial), index_(everyToggle.size()) { everyToggle.push_back(this); }

Toggle::~Toggle() {
    everyToggle[index_] = everyToggle.back();
    everyToggle[index_]->index_ = index_;
    everyToggle.pop_back();
}

const std::vector<Toggle*>& Toggle::all() { return everyToggle; }

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    ToggleGroup* members = group.get();
    std::vector<Toggle*> others;
    if (members) {
        others = members->toggles();
        std::erase(others, this);
    }
    // A group that must keep one on keeps its last one on.
    if (!on && members && !members->allowSwitchOff &&
        std::none_of(others.begin(), others.end(), [](const Toggle* t) { return t->isOn(); }))
        return;
    isOn_ = on;
    if (on)
        for (Toggle* other : others) other->setIsOn(false);
    onValueChanged.invoke(*this, "onValueChanged", on);
}

bool Toggle::onPointerClick(Vector2) {
    if (!interactive()) return false;
    setIsOn(!isOn_);
    return true;
}

void Toggle::listFields(FieldList& fields) {
    Selectable::listFields(fields);
    COMMANDO_FIELD(fields, group);
    addThroughSetter<bool>(fields, "isOn", [this] { return isOn_; }, [this](bool on) { setIsOn(on); });
    addEventField(fields, "onValueChanged", onValueChanged);
}

}  // namespace engine
