#include "engine/render/light.h"

#include <string>

namespace engine {

std::string_view lightTypeName(LightType type) {
    switch (type) {
        case LightType::Directional: return "Directional";
        case LightType::Point: return "Point";
        case LightType::Spot: return "Spot";
    }
    return "?";
}

void Light::listFields(FieldList& fields) {
    fields.addReadOnly("type", [this] { return std::string(lightTypeName(type)); });
    fields.add("color", color);
    fields.add("intensity", intensity);
    fields.add("range", range);
}

}  // namespace engine
