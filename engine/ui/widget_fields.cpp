#include "engine/ui/widget_fields.h"

namespace engine {

// The members of a rect and a vector are listed by hand: each is named as the struct's member it
// reaches (rect.x is "x"), not as the token that reaches it.
void addRectFields(FieldList& fields, std::string_view name, Rect& rect) {
    fields.addRecord(name, [&rect](FieldList& members) {
        members.add("x", rect.x);
        members.add("y", rect.y);
        members.add("width", rect.width);
        members.add("height", rect.height);
    });
}

void addVector2Fields(FieldList& fields, std::string_view name, Vector2& vector) {
    fields.addRecord(name, [&vector](FieldList& members) {
        members.add("x", vector.x);
        members.add("y", vector.y);
    });
}

}  // namespace engine
