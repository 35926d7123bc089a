/*
 * Passes text to and from the field named by fieldPath in the current world. The path is handed
 * over at each call, so a changed fieldPath redirects the next read or write.
 */
#include "utilities/field_accessor.h"

#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace commando {

void FieldAccessor::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, fieldPath);
    fields.addOperation<std::string>("SetValue", [this](const std::string& text) { SetValue(text); });
}

std::optional<std::string> FieldAccessor::GetValue() const { return engine::readField(engine::World::current(), fieldPath); }

bool FieldAccessor::SetValue(std::string_view text) const {
    return engine::writeField(engine::World::current(), fieldPath, text);
}

}  // namespace commando
