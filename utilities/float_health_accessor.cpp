/*
 * Adds a float view to the text accessor: GetHealth parses what GetValue returns, and SetHealth
 * formats its number for SetValue.
 */
#include "utilities/float_health_accessor.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/text/format.h"

namespace commando {

void FloatHealthAccessor::listFields(engine::FieldList& fields) {
    FieldAccessor::listFields(fields);
    fields.addOperation<float>("SetHealth", [this](float health) { SetHealth(health); });
}

std::optional<float> FloatHealthAccessor::GetHealth() const {
    const std::optional<std::string> text = GetValue();
    if (!text) return std::nullopt;
    float health = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), health);
    // from_chars stops at the first character it cannot use, so the whole text must be consumed:
    // "12.5abc" parses as 12.5 but stops at the "a" and is refused.
    if (ec != std::errc() || end != text->data() + text->size()) {
        engine::logError("Field " + fieldPath + " reads " + *text + ", not a number");
        return std::nullopt;
    }
    return health;
}

bool FloatHealthAccessor::SetHealth(float health) const { return SetValue(engine::shortestFloat(health)); }

}  // namespace commando
