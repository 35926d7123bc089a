#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/material.h"

namespace engine {

// A flat picture on a scene object. Changing its material changes every renderer sharing it; effects
// that tint one picture go through ownMaterial().
class SpriteRenderer : public Component {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    std::string sprite;  // picture name
    Color color = Color::white();
    std::shared_ptr<Material> material;

    void listFields(FieldList& fields) override;
    // This renderer's own copy of its material, made on first use (see engine::ownMaterial): what a
    // script changes through it shows on this renderer alone.
    Material* ownMaterial() { return engine::ownMaterial(material, ownCopy_); }

private:
    std::shared_ptr<Material> ownCopy_;
};

}  // namespace engine
