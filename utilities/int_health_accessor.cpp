/*
 * Adds a whole-number view to the text accessor: GetHealth parses what GetValue returns, and
 * SetHealth formats its number for SetValue.
 */
#include "utilities/int_health_accessor.h"

#include "engine/core/log.h"
#include "engine/text/format.h"

namespace commando {

void IntHealthAccessor::listFields(engine::FieldList& fields) {
    FieldAccessor::listFields(fields);
    fields.addOperation<int>("SetHealth", [this](int health) { SetHealth(health); });
}

std::optional<int> IntHealthAccessor::GetHealth() const {
    const std::optional<std::string> text = GetValue();
    if (!text) return std::nullopt;
    std::optional<int> health = engine::parseInt(*text);
    // Text that does not parse is logged, and the empty result is still returned, so callers must
    // check it.
    if (!health) engine::logError("Field " + fieldPath + " reads " + *text + ", not a whole number");
    return health;
}

bool IntHealthAccessor::SetHealth(int health) const { return SetValue(engine::decimal(health)); }

}  // namespace commando
