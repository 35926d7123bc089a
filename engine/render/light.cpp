/*
 * Converts light types to and from their names, and uses those names to expose a light's type as a
 * text field beside its plain ones.
 */
#include "engine/render/light.h"

#include <string>

#include "engine/core/field_list.h"

namespace engine {

std::string_view lightTypeName(LightType type) {
    switch (type) {
        case LightType::Directional: return "Directional";
        case LightType::Point: return "Point";
        case LightType::Spot: return "Spot";
    }
    return "?";
}

std::optional<LightType> lightTypeNamed(std::string_view name) {
    // Searches through lightTypeName, so both directions share one spelling; a new type must join
    // this list as well as the switch.
    for (LightType type : {LightType::Directional, LightType::Point, LightType::Spot})
        if (lightTypeName(type) == name) return type;
    return std::nullopt;
}

void Light::listFields(FieldList& fields) {
    fields.addCustom(
        "type", [this] { return std::string(lightTypeName(type)); },
        [this](std::string_view text) {
            // An unknown name leaves the type unchanged and reports false.
            std::optional<LightType> named = lightTypeNamed(text);
            if (named) type = *named;
            return named.has_value();
        });
    COMMANDO_FIELD(fields, color);
    COMMANDO_FIELD(fields, intensity);
    COMMANDO_FIELD(fields, range);
    COMMANDO_FIELD(fields, spotAngle);
}

}  // namespace engine
