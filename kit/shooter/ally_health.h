#pragma once

#include "engine/core/component.h"
#include "engine/ui/widget_event.h"

namespace kit {

// The hit points of a friendly character the enemies fire at (an injured pilot waiting for rescue):
// an enemy that cannot reach the player with its fire shoots an active ally in range instead. The
// hit that uses the points up kills the ally once and runs the operations bound to onDied, which is
// how the scene tells the mission.
class AllyHealth : public engine::Component {
    ENGINE_COMPONENT(AllyHealth)
public:
    float hitPoints = 100;
    engine::WidgetEvent<> onDied;

    void listFields(engine::FieldList& fields) override;

    // Takes hit points away; the dead and the spared take none.
    void damage(float amount);
    // From now on no hit points are lost (the mission is over).
    void spare() { spared_ = true; }
    bool dead() const { return dead_; }

private:
    bool dead_ = false;
    bool spared_ = false;
};

}  // namespace kit
