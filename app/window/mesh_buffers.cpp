#include "app/window/mesh_buffers.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <map>

namespace commando::window {

namespace {

// The corners without repeats and the triangles as indices into them. Corners are the same when
// every attribute is: a flat-shaded face keeps its own corners, a smooth surface shares them.
void shareCorners(const std::vector<MeshVertex>& vertices, std::vector<MeshVertex>& corners, std::vector<GLuint>& indices) {
    auto key = [](const MeshVertex& v) {
        return std::array<float, 12>{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                                     v.uv.x,       v.uv.y,       v.color.r,    v.color.g,  v.color.b,  v.color.a};
    };
    std::map<std::array<float, 12>, GLuint> seen;
    indices.reserve(vertices.size());
    for (const MeshVertex& v : vertices) {
        auto [at, added] = seen.try_emplace(key(v), static_cast<GLuint>(corners.size()));
        if (added) corners.push_back(v);
        indices.push_back(at->second);
    }
}

}  // namespace

void MeshBuffers::upload(const std::vector<MeshVertex>& vertices) {
    std::vector<MeshVertex> corners;
    std::vector<GLuint> order;
    shareCorners(vertices, corners, order);
    glGenVertexArrays(1, &array);
    glBindVertexArray(array);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(corners.size() * sizeof(MeshVertex)), corners.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(order.size() * sizeof(GLuint)), order.data(), GL_STATIC_DRAW);
    auto vertexAttribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<const void*>(offset));
    };
    vertexAttribute(0, 3, offsetof(MeshVertex, position));
    vertexAttribute(1, 3, offsetof(MeshVertex, normal));
    vertexAttribute(2, 2, offsetof(MeshVertex, uv));
    vertexAttribute(3, 4, offsetof(MeshVertex, color));
    glGenBuffers(1, &instances);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    constexpr GLsizei stride = instanceFloats * sizeof(float);
    auto attribute = [](GLuint location, GLint size, int offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset * sizeof(float)));
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint column = 0; column < 4; ++column) attribute(4 + column, 4, static_cast<int>(column) * 4);
    for (GLuint column = 0; column < 3; ++column) attribute(8 + column, 3, 16 + static_cast<int>(column) * 3);
    attribute(11, 4, 25);
    attribute(12, 4, 29);
    glBindVertexArray(0);
    indexCount = static_cast<GLsizei>(order.size());
}

void MeshBuffers::release() {
    glDeleteBuffers(1, &buffer);
    glDeleteBuffers(1, &indices);
    glDeleteBuffers(1, &instances);
    glDeleteVertexArrays(1, &array);
    array = buffer = indices = instances = 0;
}

void MeshBuffers::clearCopies() {
    // The lists keep their room from frame to frame.
    for (auto* lists : {&opaque, &cutout, &seeThrough})
        for (auto& [texture, copies] : *lists) copies.clear();
    casters.clear();
    nearest = std::numeric_limits<float>::infinity();
}

void MeshBuffers::drawCopies(const std::vector<float>& copies) const {
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(copies.size() * sizeof(float)), copies.data(), GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(copies.size() / instanceFloats));
}

std::array<engine::Vector3, 3> normalColumns(const Matrix4& p) {
    using engine::Vector3;
    const Vector3 c0{p.at(0, 0), p.at(1, 0), p.at(2, 0)}, c1{p.at(0, 1), p.at(1, 1), p.at(2, 1)}, c2{p.at(0, 2), p.at(1, 2), p.at(2, 2)};
    // The inverse transpose is the cofactor matrix over the determinant; its length does not matter
    // since normals are normalised after, but its sign does.
    Vector3 r0 = cross(c1, c2), r1 = cross(c2, c0), r2 = cross(c0, c1);
    float det = dot(c0, r0);
    // A flat placement has no inverse: its own columns then keep the normals' directions roughly.
    if (std::abs(det) < 1e-12f) return {c0, c1, c2};
    float s = det > 0 ? 1.0f : -1.0f;
    // Columns of the inverse transpose: the rows of the inverse are r / det, its transpose's columns
    // are those rows.
    return {Vector3{r0.x, r1.x, r2.x} * s, Vector3{r0.y, r1.y, r2.y} * s, Vector3{r0.z, r1.z, r2.z} * s};
}

void appendInstance(std::vector<float>& out, const Matrix4& placement, const std::array<engine::Vector3, 3>& normals,
                    engine::Color color, engine::Vector2 repeats, engine::Vector2 offset) {
    out.insert(out.end(), placement.m.begin(), placement.m.end());
    for (const auto& axis : normals) out.insert(out.end(), {axis.x, axis.y, axis.z});
    out.insert(out.end(), {color.r, color.g, color.b, color.a, repeats.x, repeats.y, offset.x, offset.y});
}

}  // namespace commando::window
