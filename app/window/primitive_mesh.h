#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"

namespace commando::window {

struct MeshVertex {
    MeshVertex() = default;
    MeshVertex(engine::Vector3 position, engine::Vector3 normal, engine::Vector2 uv = {}, engine::Color color = engine::Color::white())
        : position(position), normal(normal), uv(uv), color(color) {}

    engine::Vector3 position;
    engine::Vector3 normal;
    engine::Vector2 uv;                  // where the material's texture lies, repeating past 0..1
    engine::Color color = engine::Color::white();  // multiplies the material's colour
};

// Triangles (three vertices each, outward normals, texture coordinates 0 to 1 over each face or
// around the shape) of a primitive centred on the origin, filling the
// extents naturalExtents() gives: a unit box, sphere, cylinder; a capsule one wide and two tall; a
// plane one by one lying in x and z with its face up.
std::vector<MeshVertex> primitiveMesh(engine::MeshRenderer::Shape shape);
engine::Vector3 naturalExtents(engine::MeshRenderer::Shape shape);

// Appends the triangle turned so that its corners run the way the renderer takes for the front (the
// side its normals point to), whatever order they came in.
void appendFacing(std::vector<MeshVertex>& out, MeshVertex a, MeshVertex b, MeshVertex c);

}  // namespace commando::window
