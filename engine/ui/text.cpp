/*
 * Lists a text widget's content and look as fields, after those of its base.
 */
#include "engine/ui/text.h"

#include "engine/ui/widget_fields.h"

namespace engine {

void Text::listFields(FieldList& fields) {
    Widget::listFields(fields);
    COMMANDO_FIELD(fields, text);
    COMMANDO_FIELD(fields, color);
    COMMANDO_FIELD(fields, fontSize);
    // The names must keep the order of TextAlignment, since a name's place is cast to the enum
    // value.
    addChoiceField(fields, "alignment", alignment, std::array<std::string_view, 3>{"Left", "Center", "Right"});
}

}  // namespace engine
