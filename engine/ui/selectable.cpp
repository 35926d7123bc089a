/*
 * Combines the widget's own flag, its active state and the canvas groups around it into one answer
 * on whether it can be operated.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"

namespace engine {

bool Selectable::interactive() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

void Selectable::listFields(FieldList& fields) {
    Widget::listFields(fields);
    COMMANDO_FIELD(fields, interactable);
}

}  // namespace engine
