/*
 * Lists the label's text, colour and font size after the fields of its widget base.
 */
#include "kit/widgets/label_widget.h"

namespace kit {

void LabelWidget::listFields(engine::FieldList& fields) {
    Widget::listFields(fields);
    COMMANDO_FIELD(fields, text);
    COMMANDO_FIELD(fields, color);
    COMMANDO_FIELD(fields, fontSize);
}

}  // namespace kit
