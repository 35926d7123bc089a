#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"

namespace engine {

// The visual of a scene object: a model, or a simple primitive of the given size, centred on the object and
// scaled with it, drawn in its material. The component's enabled flag shows or hides it.
class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    enum class Shape { Box, Sphere, Capsule, Cylinder, Plane };

    Shape shape = Shape::Box;
    Vector3 size = Vector3::one();
    std::shared_ptr<Material> material;
    // The model drawn instead of the primitive: assets/models/NAME.glb, in metres, +Y up, facing +Z,
    // its origin on the object's place; empty: the primitive. A missing or damaged model is drawn as
    // the primitive.
    std::string model;

    void listFields(FieldList& fields) override;
    // This renderer's own copy of its material, made on first use (see engine::ownMaterial): what a
    // script changes through it shows on this renderer alone.
    Material* ownMaterial() { return engine::ownMaterial(material, ownCopy_); }

private:
    std::shared_ptr<Material> ownCopy_;
};

std::string_view shapeName(MeshRenderer::Shape shape);
// The shape of that name ("Box", "Sphere", ...), or nothing.
std::optional<MeshRenderer::Shape> shapeNamed(std::string_view name);

}  // namespace engine
