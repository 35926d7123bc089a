#pragma once

#include <vector>

#include "app/window/primitive_mesh.h"

namespace commando::window {

// A coarser copy of a part's triangles (three vertices each) for drawing it far off: its box is cut
// into cells x cells x cells cells, every corner moves to the middle of the corners in its cell, and
// the triangles that then have two corners in one cell are dropped. The cells follow the box on
// each axis, so a thin trunk keeps its width; each corner keeps its normal, texture place and
// colour. Empty when it would save less than a fifth of the triangles or lose more than 60 % of the
// surface (thin pieces spread over the box); then the part has no coarse copy.
std::vector<MeshVertex> coarseMesh(const std::vector<MeshVertex>& triangles, int cells);

}  // namespace commando::window
