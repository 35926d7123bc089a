#pragma once

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/widget_event.h"

namespace engine {

// An on/off switch, optionally one of an exclusive group.
class Toggle : public Selectable {
    ENGINE_COMPONENT(Toggle)
public:
    Ref<ToggleGroup> group;
    // Called with the new state, only when it changes.
    WidgetEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Turning on turns the group's others off first; turning off the last one on in a group without
    // allowSwitchOff does nothing.
    void setIsOn(bool on);
    // Flips it when interactive.
    bool onPointerClick(Vector2 point) override;

    void listFields(FieldList& fields) override;

private:
    bool isOn_ = false;
};

}  // namespace engine
