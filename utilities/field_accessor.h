#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace commando {

// Reads and writes one field by its inspector path ("Type.field": the first component of that type in
// the loaded scenes), as text, through the inspector. Failures are the inspector's error lines.
class FieldAccessor : public engine::Component {
    ENGINE_COMPONENT(FieldAccessor)
public:
    std::string fieldPath;

    std::optional<std::string> GetValue() const;
    bool SetValue(std::string_view text) const;

    void listFields(engine::FieldList& fields) override;
};

}  // namespace commando
