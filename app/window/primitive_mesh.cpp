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
using std::numbers::pi_v;

// One triangle, its corners in the order that makes it turn its front (the side its normals point
// to) towards the camera: all shapes alike, so the renderer can leave out the faces turned away.
void triangle(std::vector<MeshVertex>& out, MeshVertex a, MeshVertex b, MeshVertex c) { appendFacing(out, a, b, c); }

using engine::Vector2;

// Texture coordinates by default run over the quad from a (0, 0) to c (1, 1).
void quad(std::vector<MeshVertex>& out, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 na, Vector3 nb,
          Vector3 nc, Vector3 nd, Vector2 ta = {0, 0}, Vector2 tb = {1, 0}, Vector2 tc = {1, 1}, Vector2 td = {0, 1}) {
    triangle(out, {a, na, ta}, {b, nb, tb}, {c, nc, tc});
    triangle(out, {a, na, ta}, {c, nc, tc}, {d, nd, td});
}

std::vector<MeshVertex> box() {
    std::vector<MeshVertex> out;
    // Each face: its normal and two axes spanning it.
    const Vector3 faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
    // The texture stands upright on the sides (across them seen from outside, up the picture going
    // up) and lies along x and z on the top and bottom.
    auto uvOn = [](Vector3 n, Vector3 p) {
        if (n.y != 0) return Vector2{p.x + 0.5f, 0.5f - p.z * n.y};
        Vector3 across = cross(Vector3::up(), n);
        return Vector2{0.5f - dot(p, across), 0.5f - p.y};
    };
    for (const auto& face : faces) {
        Vector3 n = face[0], u = face[1] * 0.5f, v = face[2] * 0.5f, c = n * 0.5f;
        Vector3 a = c - u - v, b = c + u - v, d = c + u + v, e = c - u + v;
        quad(out, a, b, d, e, n, n, n, n, uvOn(n, a), uvOn(n, b), uvOn(n, d), uvOn(n, e));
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
        float lat0 = -pi_v<float> / 2 + pi_v<float> * static_cast<float>(ring) / rings, lat1 = -pi_v<float> / 2 + pi_v<float> * static_cast<float>(ring + 1) / rings;
        for (int s = 0; s < segments; ++s) {
            float lon0 = 2 * pi_v<float> * static_cast<float>(s) / segments, lon1 = 2 * pi_v<float> * static_cast<float>(s + 1) / segments;
            Vector3 a = onSphere(lat0, lon0), b = onSphere(lat0, lon1), c = onSphere(lat1, lon1), d = onSphere(lat1, lon0);
            float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
            float v0 = 1 - static_cast<float>(ring) / rings, v1 = 1 - static_cast<float>(ring + 1) / rings;
            quad(out, place(a), place(b), place(c), place(d), a, b, c, d, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1});
        }
    }
    if (stretch > 0) {
        // The straight side between the two half spheres.
        for (int s = 0; s < segments; ++s) {
            float lon0 = 2 * pi_v<float> * static_cast<float>(s) / segments, lon1 = 2 * pi_v<float> * static_cast<float>(s + 1) / segments;
            Vector3 a = onSphere(0, lon0), b = onSphere(0, lon1);
            Vector3 up{0, stretch, 0};
            float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
            quad(out, a * 0.5f - up, b * 0.5f - up, b * 0.5f + up, a * 0.5f + up, a, b, b, a, {u0, 0.5f}, {u1, 0.5f},
                 {u1, 0.5f}, {u0, 0.5f});
        }
    }
    return out;
}

std::vector<MeshVertex> cylinder() {
    std::vector<MeshVertex> out;
    Vector3 top{0, 0.5f, 0}, bottom{0, -0.5f, 0};
    for (int s = 0; s < segments; ++s) {
        float lon0 = 2 * pi_v<float> * static_cast<float>(s) / segments, lon1 = 2 * pi_v<float> * static_cast<float>(s + 1) / segments;
        Vector3 a = onSphere(0, lon0), b = onSphere(0, lon1);
        float u0 = static_cast<float>(s) / segments, u1 = static_cast<float>(s + 1) / segments;
        quad(out, a * 0.5f + bottom, b * 0.5f + bottom, b * 0.5f + top, a * 0.5f + top, a, b, b, a, {u0, 1}, {u1, 1},
             {u1, 0}, {u0, 0});
        // The caps take the texture as seen from above.
        auto cap = [](Vector3 p) { return Vector2{p.x + 0.5f, p.z + 0.5f}; };
        triangle(out, {top, Vector3::up(), cap(top)}, {b * 0.5f + top, Vector3::up(), cap(b * 0.5f)},
                 {a * 0.5f + top, Vector3::up(), cap(a * 0.5f)});
        triangle(out, {bottom, -Vector3::up(), cap(bottom)}, {a * 0.5f + bottom, -Vector3::up(), cap(a * 0.5f)},
                 {b * 0.5f + bottom, -Vector3::up(), cap(b * 0.5f)});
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
    auto uv = [](Vector3 p) { return Vector2{p.x + 0.5f, p.z + 0.5f}; };
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j) {
            Vector3 a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            quad(out, a, b, c, d, n, n, n, n, uv(a), uv(b), uv(c), uv(d));
        }
    return out;
}

}  // namespace

void appendFacing(std::vector<MeshVertex>& out, MeshVertex a, MeshVertex b, MeshVertex c) {
    if (dot(cross(b.position - a.position, c.position - a.position), a.normal + b.normal + c.normal) < 0) std::swap(b, c);
    out.insert(out.end(), {a, b, c});
}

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
