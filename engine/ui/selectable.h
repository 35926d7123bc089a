#pragma once

#include "engine/math/vector.h"
#include "engine/ui/widget.h"

namespace engine {

// Base of the widgets the player operates: buttons, toggles, sliders.
class Selectable : public Widget {
public:
    bool interactable = true;

    // Whether it can be used now: interactable, enabled, active in the hierarchy, and no enabled
    // canvas group on its object or above turns interaction off.
    bool interactive() const;

    // The pointer clicked it at point (canvas coordinates); whether it acted.
    virtual bool onPointerClick(Vector2 point) = 0;

    void listFields(FieldList& fields) override;
};

}  // namespace engine
