/*
 * Runs the bound click event if the button is interactive, and lists both the event and a "click"
 * operation among its fields.
 */
#include "engine/ui/button.h"

namespace engine {

bool Button::click() {
    if (!interactive()) return false;
    onClick.invoke(*this, "onClick");
    return true;
}

void Button::listFields(FieldList& fields) {
    Selectable::listFields(fields);
    addEventField(fields, "onClick", onClick);
    fields.addOperation("click", [this] { click(); });
}

}  // namespace engine
