/*
 * Lists the rectangle and raycast flag that derived widgets build their own field lists on.
 */
#include "engine/ui/widget.h"

#include "engine/ui/widget_fields.h"

namespace engine {

void Widget::listFields(FieldList& fields) {
    addRectFields(fields, "rect", rect);
    COMMANDO_FIELD(fields, raycastTarget);
}

}  // namespace engine
