#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/widget_event.h"

namespace engine {

// A push button: a click runs the operations bound to onClick, in order.
class Button : public Selectable {
    ENGINE_COMPONENT(Button)
public:
    WidgetEvent<> onClick;

    // Runs onClick when the button is interactive (see Selectable); whether it ran.
    bool click();
    bool onPointerClick(Vector2) override { return click(); }

    void listFields(FieldList& fields) override;
};

}  // namespace engine
