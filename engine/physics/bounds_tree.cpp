#include "engine/physics/bounds_tree.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace engine {

namespace {

Vector3 lower(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 upper(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// Half the surface area: what a box costs the searches that pass through it.
float area(Vector3 min, Vector3 max) {
    Vector3 s = max - min;
    return s.x * s.y + s.y * s.z + s.z * s.x;
}

bool inside(Vector3 min, Vector3 max, Vector3 outerMin, Vector3 outerMax) {
    return min.x >= outerMin.x && min.y >= outerMin.y && min.z >= outerMin.z && max.x <= outerMax.x &&
           max.y <= outerMax.y && max.z <= outerMax.z;
}

}  // namespace

int BoundsTree::allocate() {
    if (!free_.empty()) {
        int node = free_.back();
        free_.pop_back();
        nodes_[static_cast<std::size_t>(node)] = Node{};
        return node;
    }
    nodes_.emplace_back();
    return static_cast<int>(nodes_.size() - 1);
}

void BoundsTree::release(int node) { free_.push_back(node); }

int BoundsTree::insert(Vector3 min, Vector3 max, float margin, std::uint32_t item) {
    int leaf = allocate();
    Node& n = nodes_[static_cast<std::size_t>(leaf)];
    Vector3 grow{margin, margin, margin};
    n.min = min - grow;
    n.max = max + grow;
    n.item = item;
    insertLeaf(leaf);
    ++leaves_;
    return leaf;
}

void BoundsTree::insertAll(const std::vector<ItemBox>& boxes, float margin, std::vector<int>& leaves) {
    leaves.clear();
    const bool all = boxes.size() >= static_cast<std::size_t>(leaves_);
    const Vector3 grow{margin, margin, margin};
    for (const ItemBox& box : boxes) {
        if (!all) {
            leaves.push_back(insert(box.min, box.max, margin, box.item));
            continue;
        }
        const int leaf = allocate();
        Node& n = nodes_[static_cast<std::size_t>(leaf)];
        n.min = box.min - grow;
        n.max = box.max + grow;
        n.item = box.item;
        leaves.push_back(leaf);
        ++leaves_;
    }
    if (all && !boxes.empty()) rebuild();
}

namespace {

// Spreads the low 10 bits of v to every third bit.
std::uint32_t spreadBits(std::uint32_t v) {
    v &= 0x3ffu;
    v = (v | (v << 16)) & 0x030000ffu;
    v = (v | (v << 8)) & 0x0300f00fu;
    v = (v | (v << 4)) & 0x030c30c3u;
    v = (v | (v << 2)) & 0x09249249u;
    return v;
}

}  // namespace

void BoundsTree::rebuild() {
    // The leaves now in the tree, then those not yet linked in: every leaf node that is neither free
    // nor an inner node. Inner nodes are all made afresh.
    std::vector<bool> unused(nodes_.size(), false);
    for (int node : free_) unused[static_cast<std::size_t>(node)] = true;
    std::vector<BuildLeaf> leaves;
    leaves.reserve(static_cast<std::size_t>(leaves_));
    Vector3 low{}, high{};
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        if (unused[i]) continue;
        const Node& n = nodes_[i];
        if (!n.leaf()) {
            release(static_cast<int>(i));
            continue;
        }
        const Vector3 centre = (n.min + n.max) * 0.5f;
        low = leaves.empty() ? centre : lower(low, centre);
        high = leaves.empty() ? centre : upper(high, centre);
        leaves.push_back({0, static_cast<int>(i)});
    }
    if (leaves.empty()) {
        root_ = none;
        return;
    }
    // Each leaf's centre on a grid of 1024 steps a side over all the centres, its three coordinates'
    // bits interleaved: sorted by that code, leaves near each other in space are near in the list,
    // and each bit of the code halves a box of the grid.
    const Vector3 extent = high - low;
    auto step = [](float from, float size, float at) {
        return size > 0 ? static_cast<std::uint32_t>(std::clamp((at - from) / size * 1023.0f, 0.0f, 1023.0f)) : 0u;
    };
    for (BuildLeaf& l : leaves) {
        const Node& n = nodes_[static_cast<std::size_t>(l.leaf)];
        const Vector3 centre = (n.min + n.max) * 0.5f;
        l.code = spreadBits(step(low.x, extent.x, centre.x)) | spreadBits(step(low.y, extent.y, centre.y)) << 1 |
                 spreadBits(step(low.z, extent.z, centre.z)) << 2;
    }
    std::sort(leaves.begin(), leaves.end(),
              [](const BuildLeaf& a, const BuildLeaf& b) { return a.code != b.code ? a.code < b.code : a.leaf < b.leaf; });
    nodes_.reserve(2 * leaves.size());
    root_ = build(leaves.data(), leaves.data() + leaves.size(), none);
}

int BoundsTree::build(const BuildLeaf* first, const BuildLeaf* last, int parent) {
    if (last - first == 1) {
        nodes_[static_cast<std::size_t>(first->leaf)].parent = parent;
        return first->leaf;
    }
    // Split where the highest bit in which the range's codes differ turns on: the two halves of the
    // grid box that holds the range. Leaves with one code are halved by count.
    const BuildLeaf* middle = first + (last - first) / 2;
    if (const std::uint32_t differ = first->code ^ (last - 1)->code; differ != 0) {
        const std::uint32_t bit = std::uint32_t{1} << (std::bit_width(differ) - 1);
        middle = std::partition_point(first, last, [bit](const BuildLeaf& l) { return (l.code & bit) == 0; });
    }
    const int inner = allocate();
    const int left = build(first, middle, inner);
    const int right = build(middle, last, inner);
    Node& n = nodes_[static_cast<std::size_t>(inner)];
    const Node& l = nodes_[static_cast<std::size_t>(left)];
    const Node& r = nodes_[static_cast<std::size_t>(right)];
    n.parent = parent;
    n.left = left;
    n.right = right;
    n.min = lower(l.min, r.min);
    n.max = upper(l.max, r.max);
    n.height = 1 + std::max(l.height, r.height);
    // The curve puts a large box beside its small neighbours; the rotations of an insertion take it
    // up to where it costs least.
    rotate(inner);
    return inner;
}

void BoundsTree::remove(int leaf) {
    removeLeaf(leaf);
    release(leaf);
    --leaves_;
}

bool BoundsTree::update(int leaf, Vector3 min, Vector3 max, float margin) {
    Node& n = nodes_[static_cast<std::size_t>(leaf)];
    Vector3 grow{margin, margin, margin};
    // Kept while it fits, unless the enlarged box has become much larger than it needs to be (an item
    // that shrank, or one that was given a large margin and stopped moving).
    if (inside(min, max, n.min, n.max) && area(n.min, n.max) <= 4 * area(min - grow, max + grow) + 1e-6f)
        return false;
    removeLeaf(leaf);
    Node& again = nodes_[static_cast<std::size_t>(leaf)];
    again.height = 0;
    again.min = min - grow;
    again.max = max + grow;
    insertLeaf(leaf);
    return true;
}

void BoundsTree::insertLeaf(int leaf) {
    Node& added = nodes_[static_cast<std::size_t>(leaf)];
    added.parent = none;
    if (root_ == none) {
        root_ = leaf;
        return;
    }
    const Vector3 min = added.min, max = added.max;
    // Go down to the sibling that makes the tree cost least: at each inner node, stop here (a new
    // parent over the node) or descend into the child whose box grows least.
    int at = root_;
    while (!nodes_[static_cast<std::size_t>(at)].leaf()) {
        const Node& n = nodes_[static_cast<std::size_t>(at)];
        float combined = area(lower(n.min, min), upper(n.max, max));
        float here = 2 * combined;
        float pushedDown = 2 * (combined - area(n.min, n.max));  // every level below grows at least this much
        auto cost = [&](int child) {
            const Node& c = nodes_[static_cast<std::size_t>(child)];
            float grown = area(lower(c.min, min), upper(c.max, max));
            return c.leaf() ? grown + pushedDown : grown - area(c.min, c.max) + pushedDown;
        };
        float left = cost(n.left), right = cost(n.right);
        if (here <= left && here <= right) break;
        at = left <= right ? n.left : n.right;
    }
    const int sibling = at;
    const int oldParent = nodes_[static_cast<std::size_t>(sibling)].parent;
    const int parent = allocate();
    Node& p = nodes_[static_cast<std::size_t>(parent)];
    p.parent = oldParent;
    p.left = sibling;
    p.right = leaf;
    nodes_[static_cast<std::size_t>(sibling)].parent = parent;
    nodes_[static_cast<std::size_t>(leaf)].parent = parent;
    if (oldParent == none) {
        root_ = parent;
    } else {
        Node& op = nodes_[static_cast<std::size_t>(oldParent)];
        (op.left == sibling ? op.left : op.right) = parent;
    }
    refit(parent, true);
}

void BoundsTree::removeLeaf(int leaf) {
    if (leaf == root_) {
        root_ = none;
        return;
    }
    const int parent = nodes_[static_cast<std::size_t>(leaf)].parent;
    const Node& p = nodes_[static_cast<std::size_t>(parent)];
    const int sibling = p.left == leaf ? p.right : p.left;
    const int grandparent = p.parent;
    nodes_[static_cast<std::size_t>(sibling)].parent = grandparent;
    if (grandparent == none) {
        root_ = sibling;
    } else {
        Node& g = nodes_[static_cast<std::size_t>(grandparent)];
        (g.left == parent ? g.left : g.right) = sibling;
        refit(grandparent, false);
    }
    release(parent);
    nodes_[static_cast<std::size_t>(leaf)].parent = none;
}

void BoundsTree::refit(int node, bool improve) {
    for (int at = node; at != none;) {
        if (improve) rotate(at);
        Node& n = nodes_[static_cast<std::size_t>(at)];
        const Node& l = nodes_[static_cast<std::size_t>(n.left)];
        const Node& r = nodes_[static_cast<std::size_t>(n.right)];
        n.min = lower(l.min, r.min);
        n.max = upper(l.max, r.max);
        n.height = 1 + std::max(l.height, r.height);
        at = n.parent;
    }
}

void BoundsTree::rotate(int a) {
    auto node = [this](int i) -> Node& { return nodes_[static_cast<std::size_t>(i)]; };
    const int b = node(a).left, c = node(a).right;
    // Swapping a child of a with a grandchild under the other child leaves a's box as it is and
    // changes the box of that other child: take the swap that shrinks it most, if any does.
    int bestOuter = none, bestInner = none, bestHolder = none;
    float bestGain = 0;
    auto consider = [&](int outer, int holder) {
        const Node& h = node(holder);
        if (h.leaf()) return;
        const float before = area(h.min, h.max);
        for (int inner : {h.left, h.right}) {
            const int stays = inner == h.left ? h.right : h.left;
            const float after = area(lower(node(outer).min, node(stays).min), upper(node(outer).max, node(stays).max));
            if (before - after > bestGain) {
                bestGain = before - after;
                bestOuter = outer;
                bestInner = inner;
                bestHolder = holder;
            }
        }
    };
    consider(b, c);
    consider(c, b);
    if (bestOuter == none) return;
    Node& n = node(a);
    Node& h = node(bestHolder);
    (n.left == bestOuter ? n.left : n.right) = bestInner;
    (h.left == bestInner ? h.left : h.right) = bestOuter;
    node(bestInner).parent = a;
    node(bestOuter).parent = bestHolder;
    const Node& l = node(h.left);
    const Node& r = node(h.right);
    h.min = lower(l.min, r.min);
    h.max = upper(l.max, r.max);
    h.height = 1 + std::max(l.height, r.height);
}

float BoundsTree::entry(const Node& node, Vector3 origin, Vector3 inverse, const bool parallel[3], float reach) {
    float enter = 0, leave = reach;
    const float o[3] = {origin.x, origin.y, origin.z}, inv[3] = {inverse.x, inverse.y, inverse.z};
    const float l[3] = {node.min.x, node.min.y, node.min.z}, h[3] = {node.max.x, node.max.y, node.max.z};
    for (int i = 0; i < 3; ++i) {
        if (parallel[i]) {
            if (o[i] < l[i] || o[i] > h[i]) return -1;
            continue;
        }
        float t1 = (l[i] - o[i]) * inv[i], t2 = (h[i] - o[i]) * inv[i];
        if (t1 > t2) std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
        if (enter > leave) return -1;
    }
    return enter;
}

}  // namespace engine
