#include "app/window/coarse_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using commando::window::coarseMesh;
using commando::window::MeshVertex;
using commando::window::primitiveMesh;
using Shape = engine::MeshRenderer::Shape;

struct Box {
    engine::Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
};
Box boxOf(const std::vector<MeshVertex>& vertices) {
    Box box;
    for (const MeshVertex& v : vertices) {
        box.low = {std::min(box.low.x, v.position.x), std::min(box.low.y, v.position.y), std::min(box.low.z, v.position.z)};
        box.high = {std::max(box.high.x, v.position.x), std::max(box.high.y, v.position.y), std::max(box.high.z, v.position.z)};
    }
    return box;
}

std::vector<MeshVertex> stretched(std::vector<MeshVertex> vertices, engine::Vector3 by) {
    for (MeshVertex& v : vertices) v.position = {v.position.x * by.x, v.position.y * by.y, v.position.z * by.z};
    return vertices;
}

// A round shape loses most of its triangles but keeps its size on every axis, even a thin one (a
// trunk 8 cm wide and 3 m tall stays 8 cm wide, not a sliver or nothing); no triangle is left with
// two corners in one place, and each still faces the way its normals point (else it is culled).
TEST(CoarseMesh, KeepsTheShapesSizeWithFewerTriangles) {
    const struct {
        const char* what;
        std::vector<MeshVertex> mesh;
    } cases[] = {{"sphere", primitiveMesh(Shape::Sphere)},
                 {"thin trunk", stretched(primitiveMesh(Shape::Cylinder), {0.08f, 3, 0.08f})},
                 {"capsule", primitiveMesh(Shape::Capsule)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<MeshVertex> coarse = coarseMesh(c.mesh, 3);
        ASSERT_FALSE(coarse.empty());
        EXPECT_LE(coarse.size() * 5, c.mesh.size() * 4);
        ASSERT_EQ(coarse.size() % 3, 0u);
        const Box fine = boxOf(c.mesh), rough = boxOf(coarse);
        const engine::Vector3 fineSize = fine.high - fine.low, roughSize = rough.high - rough.low;
        EXPECT_GT(roughSize.x, 0.4f * fineSize.x);
        EXPECT_GT(roughSize.y, 0.4f * fineSize.y);
        EXPECT_GT(roughSize.z, 0.4f * fineSize.z);
        EXPECT_LE(roughSize.x, fineSize.x * 1.001f);
        EXPECT_LE(roughSize.y, fineSize.y * 1.001f);
        for (std::size_t t = 0; t < coarse.size(); t += 3) {
            const MeshVertex &a = coarse[t], &b = coarse[t + 1], &d = coarse[t + 2];
            EXPECT_FALSE(a.position == b.position || b.position == d.position || a.position == d.position) << "triangle " << t / 3;
            EXPECT_GE(dot(cross(b.position - a.position, d.position - a.position), a.normal + b.normal + d.normal), 0) << "triangle " << t / 3;
        }
    }
}

// A box has nothing to spare, a mesh with too few triangles gets no coarse copy, and neither do
// thin pieces spread over a wide box (a tower's legs), which the cells would crush.
TEST(CoarseMesh, NoCopyWhenItSavesLittleOrLosesTheShape) {
    // Four legs 40 cm thick at the corners of a 6 m square under a wide round cabin.
    std::vector<MeshVertex> tower = stretched(primitiveMesh(Shape::Sphere), {6.4f, 4, 6.4f});
    for (MeshVertex& v : tower) v.position.y += 10;
    for (float x : {-3.0f, 3.0f})
        for (float z : {-3.0f, 3.0f})
            for (MeshVertex v : stretched(primitiveMesh(Shape::Cylinder), {0.4f, 8, 0.4f})) {
                v.position = {v.position.x + x, v.position.y + 4, v.position.z + z};
                tower.push_back(v);
            }
    EXPECT_TRUE(coarseMesh(tower, 3).empty());
    EXPECT_TRUE(coarseMesh(primitiveMesh(Shape::Box), 3).empty());
    EXPECT_TRUE(coarseMesh({}, 3).empty());
    const std::vector<MeshVertex> sphere = primitiveMesh(Shape::Sphere);
    const std::vector<MeshVertex> one(sphere.begin(), sphere.begin() + 3);
    EXPECT_TRUE(coarseMesh(one, 3).empty());
}

}  // namespace
