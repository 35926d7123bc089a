#include "app/window/coarse_mesh.h"

#include <algorithm>
#include <array>
#include <map>

namespace commando::window {

std::vector<MeshVertex> coarseMesh(const std::vector<MeshVertex>& triangles, int cells) {
    if (triangles.size() < 3 || cells < 1) return {};
    engine::Vector3 low = triangles.front().position, high = low;
    for (const MeshVertex& v : triangles) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y), std::min(low.z, v.position.z)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y), std::max(high.z, v.position.z)};
    }
    auto cellOf = [&](const engine::Vector3& p) {
        auto along = [cells](float at, float from, float to) {
            if (to - from < 1e-6f) return 0;
            return std::clamp(static_cast<int>((at - from) / (to - from) * static_cast<float>(cells)), 0, cells - 1);
        };
        return std::array<int, 3>{along(p.x, low.x, high.x), along(p.y, low.y, high.y), along(p.z, low.z, high.z)};
    };
    // The middle of each cell's corners, every distinct position counted once.
    struct Sum {
        engine::Vector3 total;
        int count = 0;
    };
    std::map<std::array<int, 3>, Sum> middles;
    std::map<std::array<float, 3>, bool> counted;
    for (const MeshVertex& v : triangles) {
        if (!counted.try_emplace({v.position.x, v.position.y, v.position.z}, true).second) continue;
        Sum& sum = middles[cellOf(v.position)];
        sum.total = sum.total + v.position;
        ++sum.count;
    }
    std::vector<MeshVertex> out;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::array<MeshVertex, 3> corner{triangles[t], triangles[t + 1], triangles[t + 2]};
        std::array<std::array<int, 3>, 3> cell{};
        for (std::size_t i = 0; i < 3; ++i) {
            cell[i] = cellOf(corner[i].position);
            const Sum& sum = middles[cell[i]];
            corner[i].position = sum.total * (1.0f / static_cast<float>(sum.count));
        }
        if (cell[0] == cell[1] || cell[1] == cell[2] || cell[0] == cell[2]) continue;
        // The corners moved, so their turn is worked out again from the normals they keep.
        appendFacing(out, corner[0], corner[1], corner[2]);
    }
    // Thin pieces spread over the box (a tower's legs and rungs) fall into few cells and lose most
    // of their surface: such a part keeps its full triangles. (A pile of round bags loses about
    // half, mostly between the bags, where it is not seen.)
    auto area = [](const std::vector<MeshVertex>& mesh) {
        float sum = 0;
        for (std::size_t t = 0; t + 2 < mesh.size(); t += 3)
            sum += cross(mesh[t + 1].position - mesh[t].position, mesh[t + 2].position - mesh[t].position).magnitude();
        return sum;
    };
    if (out.size() * 5 > triangles.size() * 4 || area(out) < 0.4f * area(triangles)) return {};
    return out;
}

}  // namespace commando::window
