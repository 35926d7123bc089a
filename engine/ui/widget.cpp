#include "engine/ui/widget.h"

#include "engine/ui/widget_fields.h"

namespace engine {

void Widget::listFields(FieldList& fields) {
    addRectFields(fields, "rect", rect);
    fields.add("raycastTarget", raycastTarget);
}

}  // namespace engine
