/*
 * Gives primitive shapes their names, finds a shape by name, and lists a mesh renderer's fields,
 * with shape and material read-only.
 */
#include "engine/render/mesh_renderer.h"

#include <string>

namespace engine {

std::string_view shapeName(MeshRenderer::Shape shape) {
    switch (shape) {
        case MeshRenderer::Shape::Box: return "Box";
        case MeshRenderer::Shape::Sphere: return "Sphere";
        case MeshRenderer::Shape::Capsule: return "Capsule";
        case MeshRenderer::Shape::Cylinder: return "Cylinder";
        case MeshRenderer::Shape::Plane: return "Plane";
    }
    return "?";
}

// Compares with what shapeName() returns, so the match is exact and case-sensitive: "Box" is
// found, "box" gives nothing. A new shape must join this list as well as the switch, or its name
// is never found.
std::optional<MeshRenderer::Shape> shapeNamed(std::string_view name) {
    for (MeshRenderer::Shape shape : {MeshRenderer::Shape::Box, MeshRenderer::Shape::Sphere, MeshRenderer::Shape::Capsule,
                                      MeshRenderer::Shape::Cylinder, MeshRenderer::Shape::Plane})
        if (shapeName(shape) == name) return shape;
    return std::nullopt;
}

void MeshRenderer::listFields(FieldList& fields) {
    fields.addReadOnly("shape", [this] { return std::string(shapeName(shape)); });
    COMMANDO_FIELD(fields, size);
    COMMANDO_FIELD(fields, model);
    fields.addReadOnly("material", [this] { return assetName(material); });
}

}  // namespace engine
