/*
 * Builds the matrices that take points from an object's own space through the world and the camera
 * to OpenGL clip space, and multiplies and applies them. Points are columns, so in a product the
 * right factor acts first: perspective * view * placement. A new Matrix4 is the identity, so
 * placement and view leave its bottom row alone.
 */
#include "app/window/matrix.h"

#include <cmath>
#include <numbers>

namespace commando::window {

Matrix4 Matrix4::placement(engine::Vector3 position, engine::Quaternion rotation, engine::Vector3 scale) {
    Matrix4 result;
    // Scaled before being rotated, so the stretch runs along the object's own axes, not the
    // world's.
    engine::Vector3 axes[3] = {rotation * engine::Vector3{scale.x, 0, 0}, rotation * engine::Vector3{0, scale.y, 0},
                               rotation * engine::Vector3{0, 0, scale.z}};
    for (int column = 0; column < 3; ++column) {
        result.at(0, column) = axes[column].x;
        result.at(1, column) = axes[column].y;
        result.at(2, column) = axes[column].z;
    }
    result.at(0, 3) = position.x;
    result.at(1, 3) = position.y;
    result.at(2, 3) = position.z;
    return result;
}

Matrix4 Matrix4::view(engine::Vector3 position, engine::Quaternion rotation) {
    engine::Vector3 right = rotation * engine::Vector3::right(), up = rotation * engine::Vector3::up();
    engine::Vector3 back = -(rotation * engine::Vector3::forward());
    Matrix4 result;
    engine::Vector3 rows[3] = {right, up, back};
    for (int row = 0; row < 3; ++row) {
        result.at(row, 0) = rows[row].x;
        result.at(row, 1) = rows[row].y;
        result.at(row, 2) = rows[row].z;
        // Moves the camera to the origin: unrotated at (0, 0, -10), the back row gives -10, so the
        // world's origin lands 10 ahead, down -z.
        result.at(row, 3) = -engine::dot(rows[row], position);
    }
    return result;
}

Matrix4 Matrix4::perspective(float fieldOfView, float aspect, float nearClip, float farClip) {
    float f = 1.0f / std::tan(fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f);
    Matrix4 result;
    // The identity's 1 at (3, 3) would otherwise be added to w.
    result.m.fill(0);
    result.at(0, 0) = f / aspect;
    result.at(1, 1) = f;
    // Depth runs from -1 at nearClip to 1 at farClip, which must differ: with 1 and 3 the entries
    // are -2 and -3, so z = -3 gives 3 / 3 = 1.
    result.at(2, 2) = (farClip + nearClip) / (nearClip - farClip);
    result.at(2, 3) = 2 * farClip * nearClip / (nearClip - farClip);
    result.at(3, 2) = -1;
    return result;
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
            result.at(row, column) = sum;
        }
    return result;
}

engine::Vector3 Matrix4::transformPoint(engine::Vector3 p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // With w 0 there is no finite point, and the undivided coordinates are returned.
    return w != 0 && w != 1 ? engine::Vector3{x / w, y / w, z / w} : engine::Vector3{x, y, z};
}

std::array<engine::Vector3, 3> normalPlacement(engine::Quaternion rotation, engine::Vector3 scale) {
    // A flat axis's inverse is as large as need be: beside it the other parts of a normal are nothing.
    auto inverseOf = [](float v) { return std::abs(v) > 1e-6f ? 1.0f / v : 1e6f; };
    // Stretched by (2, 1, 1), a normal (1, 1, 0) becomes (0.5, 1, 0), still square to the
    // stretched slope (2, -1, 0).
    return {rotation * engine::Vector3{inverseOf(scale.x), 0, 0}, rotation * engine::Vector3{0, inverseOf(scale.y), 0},
            rotation * engine::Vector3{0, 0, inverseOf(scale.z)}};
}

}  // namespace commando::window
