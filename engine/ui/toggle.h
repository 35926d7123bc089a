#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/widget_event.h"

namespace engine {

// An on/off switch, optionally one of an exclusive group.
class Toggle : public Selectable {
    ENGINE_COMPONENT(Toggle)
public:
    Toggle();
    ~Toggle() override;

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

    // Every toggle that exists, in no particular order: what a group looks through for its members,
    // so that finding them costs the number of toggles, not of objects.
    static const std::vector<Toggle*>& all();
    // Tells apart toggles made earlier from those made later.
    std::uint64_t serial() const { return serial_; }

private:
    bool isOn_ = false;
    std::uint64_t serial_ = 0;
    std::size_t index_ = 0;  // its place in all()
};

}  // namespace engine
