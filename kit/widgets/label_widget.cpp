#include "kit/widgets/label_widget.h"

namespace kit {

void LabelWidget::listFields(engine::FieldList& fields) {
    Widget::listFields(fields);
    fields.add("text", text);
    fields.add("color", color);
    fields.add("fontSize", fontSize);
}

}  // namespace kit
