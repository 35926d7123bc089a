#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "engine/render/mesh_renderer.h"

namespace commando::window {

struct MeshVertex {
    engine::Vector3 position;
    engine::Vector3 normal;
};

// Triangles (three vertices each, outward normals) of a primitive centred on the origin, filling the
// extents naturalExtents() gives: a unit box, sphere, cylinder; a capsule one wide and two tall; a
// plane one by one lying in x and z with its face up.
std::vector<MeshVertex> primitiveMesh(engine::MeshRenderer::Shape shape);
engine::Vector3 naturalExtents(engine::MeshRenderer::Shape shape);

}  // namespace commando::window
