#pragma once

#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

// A light for the front end to draw with: directional lights shine along the object's forward
// direction, point and spot lights reach as far as their range; a spot light lights a cone along the
// object's forward direction, spotAngle degrees across.
class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1;
    float range = 10;
    float spotAngle = 30;

    void listFields(FieldList& fields) override;
};

std::string_view lightTypeName(LightType type);
// The type of that name ("Directional", "Point", "Spot"); none for any other text.
std::optional<LightType> lightTypeNamed(std::string_view name);

}  // namespace engine
