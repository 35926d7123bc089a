#include "app/window/primitive_mesh.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace commando::window {

namespace {

using engine::Vector3;
using Shape = engine::MeshRenderer::Shape;

constexpr int segments = 16;  // around the axis
constexpr int rings = 10;     // pole to pole
constexpr float pi = std::numbers::pi_v<float>;

// One triangle, its corners in the order that makes it turn its front (the side its normals point
// to) towards the camera: all shapes alike, so the renderer can leave out the faces turned away.
void triangle(std::vector<MeshVertex>& out, MeshVertex a, MeshVertex b, MeshVertex c) {
    if (dot(cross(b.position - a.position, c.position - a.position), a.normal + b.normal + c.normal) < 0) std::swap(b, c);
    out.insert(out.end(), {a, b, c});
}

void quad(std::vector<MeshVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 na, Vector3 nb,
          Vector3 nc, Vector3 nd) {
    triangle(out, {a, na}, {b, nb}, {c, nc});
    triangle(out, {a, na}, {c, nc}, {d, nd});
}

std::vector<MeshVertex> box() {
    std::vector<MeshVertex> out;
    // Each face: its normal and two axes spanning it.
    const Vector3 faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    for (const auto& face : faces) {
        Vector3 n = face[0], u = face[1] * 0.5f, v = face[2] * 0.5f, c = n * 0.5f;
        quad(out, c - u - v, c + u - v, c + u + v, c - u + v, n, n, n, n);
    }
    return out;
}

Vector3 onSphere(float latitude, float longitude) {
    return {std::cos(latitude) * std::cos(longitude), std::sin(latitude), std::cos(latitude) * std::sin(longitude)};
}

// A sphere of radius 0.5 whose upper half is raised and lower half lowered by stretch: a capsule
// for stretch 0.5, a sphere for 0.
std::vector<MeshVertex> roundShape(float stretch) {
    std::vector<MeshVertex> out;
    auto place = [stretch](Vector3 n) { return n * 0.5f + Vector3{0, n.y >= 0 ? stretch : -stretch, 0}; };
    for (int ring = 0; ring < rings; ++ring) {
        float lat0 = -pi / 2 + pi * static_cast<float>(ring) / rings, lat1 = -pi / 2 + pi * static_cast<float>(ring + 1) / rings;
        for (int s = 0; s < segments; ++s) {
            float lon0 = 2 * pi * static_cast<float>(s) / segments, lon1 = 2 * pi * static_cast<float>(s + 1) / segments;
            Vector3 a = onSphere(lat0, lon0), b = onSphere(lat0, lon1), c = onSphere(lat1, lon1), d = onSphere(lat1, lon0);
            quad(out, place(a), place(b), place(c), place(d), a, b, c, d);
        }
    }
    if (stretch > 0) {
        // The straight side between the two half spheres.
        for (int s = 0; s < segments; ++s) {
            float lon0 = 2 * pi * static_cast<float>(s) / segments, lon1 = 2 * pi * static_cast<float>(s + 1) / segments;
            Vector3 a = onSphere(0, lon0), b = onSphere(0, lon1);
            Vector3 up{0, stretch, 0};
            quad(out, a * 0.5f - up, b * 0.5f - up, b * 0.5f + up, a * 0.5f + up, a, b, b, a);
        }
    }
    return out;
}

std::vector<MeshVertex> cylinder() {
    std::vector<MeshVertex> out;
    Vector3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
    for (int s = 0; s < segments; ++s) {
        float lon0 = 2 * pi * static_cast<float>(s) / segments, lon1 = 2 * pi * static_cast<float>(s + 1) / segments;
        Vector3 a = onSphere(0, lon0), b = onSphere(0, lon1);
        quad(out, a * 0.5f + bottom, b * 0.5f + bottom, b * 0.5f + top, a * 0.5f + top, a, b, b, a);
        triangle(out, {top, Vector3::up()}, {b * 0.5f + top, Vector3::up()}, {a * 0.5f + top, Vector3::up()});
        triangle(out, {bottom, -Vector3::up()}, {a * 0.5f + bottom, -Vector3::up()}, {b * 0.5f + bottom, -Vector3::up()});
    }
    return out;
}

// A grid (8 x 8: the software renderer pays per triangle) rather than one square, so that light worked out per vertex still shows a lamp's pool.
std::vector<MeshVertex> plane() {
    constexpr int cells = 8;
    std::vector<MeshVertex> out;
    Vector3 n = Vector3::up();
    auto at = [](int i, int j) {
        return Vector3{-0.5f + static_cast<float>(i) / cells, 0, -0.5f + static_cast<float>(j) / cells};
    };
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) quad(out, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j), n, n, n, n);
    return out;
}

}  // namespace

std::vector<MeshVertex> primitiveMesh(Shape shape) {
    switch (shape) {
        case Shape::Box: return box();
        case Shape::Sphere: return roundShape(0);
        case Shape::Capsule: return roundShape(0.5f);
        case Shape::Cylinder: return cylinder();
        case Shape::Plane: return plane();
    }
    return box();
}

Vector3 naturalExtents(Shape shape) { return shape == Shape::Capsule ? Vector3{1, 2, 1} : Vector3{1, 1, 1}; }

}  // namespace commando::window
