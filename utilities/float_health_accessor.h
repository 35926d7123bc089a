#pragma once

#include <optional>

#include "utilities/field_accessor.h"

namespace commando {

// The floating-point health of a unit through the field accessor; by default a unit health's.
class FloatHealthAccessor : public FieldAccessor {
    ENGINE_COMPONENT(FloatHealthAccessor)
public:
    void listFields(engine::FieldList& fields) override;
    FloatHealthAccessor() { fieldPath = "UnitHealth.health"; }

    // None (with an error line) when the field is missing or is not a number.
    std::optional<float> GetHealth() const;
    bool SetHealth(float health) const;
};

}  // namespace commando
