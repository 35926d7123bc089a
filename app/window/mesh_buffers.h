#pragma once

#include <array>
#include <map>
#include <vector>

#include "app/window/gl.h"
#include "app/window/matrix.h"
#include "app/window/primitive_mesh.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace commando::window {

// Floats per drawn copy of a mesh: its placement (16), the placement of its normals (9), its
// colour (4), and how its texture lies (repeats across, repeats up, offset across, offset up).
inline constexpr int instanceFloats = 33;

// One mesh's triangles on the graphics card and this frame's copies of it, by texture: every copy
// with the same texture goes in one instanced draw call.
struct MeshBuffers {
    GLuint array = 0, buffer = 0, indices = 0, instances = 0;
    GLsizei indexCount = 0;
    std::map<GLuint, std::vector<float>> opaque, cutout, seeThrough;  // by texture
    std::vector<float> casters;  // the copies drawn into the sun's shadow map, whatever their texture
    bool groundLike = false;  // large and flat: takes the sun's shadows per pixel
    float nearest = 0;        // this frame: how near the camera its nearest copy stands

    // Uploads the triangles and sets out the attributes (0 position, 1 normal, 2 texture
    // coordinates, 3 vertex colour; per copy 4 to 7 placement, 8 to 10 normals, 11 colour, 12 the
    // texture's repeats and offset). A corner that several triangles share is stored once and
    // drawn by index, so that the software renderer shades it once (a terrain's grid shares each
    // corner among six triangles).
    void upload(const std::vector<MeshVertex>& vertices);
    void release();
    void clearCopies();
    // Draws these copies (instanceFloats each) of the mesh, its vertex array bound.
    void drawCopies(const std::vector<float>& copies) const;
};

// The placement of normals under a placement matrix: the inverse transpose of its upper 3 x 3, as
// columns (to be normalised after). Primitives, which may be flat, use normalPlacement instead.
std::array<engine::Vector3, 3> normalColumns(const Matrix4& placement);

// Appends one copy placed by placement.
void appendInstance(std::vector<float>& out, const Matrix4& placement, const std::array<engine::Vector3, 3>& normals,
                    engine::Color color, engine::Vector2 repeats, engine::Vector2 offset);

}  // namespace commando::window
