#include "engine/ui/widget_fields.h"

namespace engine {

void addRectFields(FieldList& fields, std::string_view name, Rect& rect) {
    std::string prefix(name);
    fields.add(prefix + ".x", rect.x);
    fields.add(prefix + ".y", rect.y);
    fields.add(prefix + ".width", rect.width);
    fields.add(prefix + ".height", rect.height);
}

void addVector2Fields(FieldList& fields, std::string_view name, Vector2& vector) {
    std::string prefix(name);
    fields.add(prefix + ".x", vector.x);
    fields.add(prefix + ".y", vector.y);
}

}  // namespace engine
