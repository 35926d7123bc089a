#pragma once

#include <array>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"

namespace commando::window {

// A 4 x 4 matrix in OpenGL's column-major order, for placing primitives and cameras.
struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }

    // Translation, then rotation, then scale: how an object's placement maps its local points.
    static Matrix4 placement(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale);
    // The inverse of a camera's placement (scale ignored), turned so that the camera looks down -z as
    // OpenGL expects while the world's forward is +z.
    static Matrix4 view(engine::Vector3 position, engine::Quaternion rotation);
    static Matrix4 perspective(float verticalFieldOfViewDegrees, float aspect, float nearClip, float farClip);

    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
    engine::Vector3 transformPoint(engine::Vector3 p) const;
};

// The columns that place an object's normals: its rotation and the inverse of its stretch (to be
// normalised after). A flat axis (a plane's height of 0) keeps its normals along it.
std::array<engine::Vector3, 3> normalPlacement(engine::Quaternion rotation, engine::Vector3 scale);

}  // namespace commando::window
