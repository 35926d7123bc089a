#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

// Base of the interface widgets: a rectangle on the reference canvas where a front end draws it, and
// whether the pointer can hit it. Rectangles are in canvas coordinates, not relative to the parent.
// Among overlapping widgets, the later one in hierarchy order (depth first) is drawn on top.
class Widget : public Component {
    ENGINE_COMPONENT(Widget)
public:
    Rect rect;
    bool raycastTarget = true;

    void listFields(FieldList& fields) override;
};

}  // namespace engine
