#pragma once

#include <optional>

#include "utilities/field_accessor.h"

namespace commando {

// The integer health of a unit through the field accessor; by default a sentry's hit points.
class IntHealthAccessor : public FieldAccessor {
    ENGINE_COMPONENT(IntHealthAccessor)
public:
    void listFields(engine::FieldList& fields) override;
    IntHealthAccessor() { fieldPath = "EnemyHealth.Health"; }

    // None (with an error line) when the field is missing or is not a whole number.
    std::optional<int> GetHealth() const;
    bool SetHealth(int health) const;
};

}  // namespace commando
