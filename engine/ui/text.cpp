#include "engine/ui/text.h"

#include "engine/ui/widget_fields.h"

namespace engine {

void Text::listFields(FieldList& fields) {
    Widget::listFields(fields);
    fields.add("text", text);
    fields.add("color", color);
    fields.add("fontSize", fontSize);
    addChoiceField(fields, "alignment", alignment, std::array<std::string_view, 3>{"Left", "Center", "Right"});
}

}  // namespace engine
