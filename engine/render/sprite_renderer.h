#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace engine {

// A flat picture on a scene object. Effects that tint it change its material's colour, which every
// renderer sharing that material shows.
class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    std::string sprite;  // picture name
    Color color = Color::white();
    std::shared_ptr<Material> material;

    void listFields(FieldList& fields) override;
};

}  // namespace engine
