#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

// A tree of world boxes, each leaf holding one item (an index chosen by the owner), every inner box
// enclosing its two children. Leaves are stored enlarged by a margin, so an item that moves a little
// keeps its leaf; one that leaves its enlarged box is taken out and put back in. Finding the boxes
// that meet a box or a ray costs the depth of the tree plus what is found, not the number of items.
class BoundsTree {
public:
    static constexpr int none = -1;

    // A new leaf for item with the box min to max grown by margin on every side.
    int insert(Vector3 min, Vector3 max, float margin, std::uint32_t item);
    // An item's box for insertAll.
    struct ItemBox {
        Vector3 min, max;
        std::uint32_t item = 0;
    };
    // New leaves for many items at once (as a scene's colliders come in), each box grown by margin;
    // leaves receives their numbers in the order of boxes. When they are at least as many as the
    // leaves already in the tree, the whole tree is built again top-down from all its leaves in one
    // pass; fewer go in one by one. Leaves already in keep their numbers either way.
    void insertAll(const std::vector<ItemBox>& boxes, float margin, std::vector<int>& leaves);
    void remove(int leaf);
    // Gives leaf the box min to max: kept when it still fits in the leaf's enlarged box (and that box
    // is not far too large for it), else reinserted grown by margin; the leaf's number stays.
    // Returns whether the enlarged box changed.
    bool update(int leaf, Vector3 min, Vector3 max, float margin);
    // The leaf's enlarged box.
    Vector3 leafMin(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].min; }
    Vector3 leafMax(int leaf) const { return nodes_[static_cast<std::size_t>(leaf)].max; }
    void setItem(int leaf, std::uint32_t item) { nodes_[static_cast<std::size_t>(leaf)].item = item; }

    // Calls visit(item) for every leaf whose enlarged box overlaps min to max (touching counts).
    template <class Visit>
    void query(Vector3 min, Vector3 max, Visit visit) const;
    // Calls visit(item, reach) for every leaf whose enlarged box the ray from origin along the unit
    // direction enters within reach, nearer boxes first; visit may shorten reach (to a hit found).
    template <class Visit>
    void raycast(Vector3 origin, Vector3 direction, float reach, Visit visit) const;

    int leafCount() const { return leaves_; }

private:
    struct Node {
        Vector3 min, max;
        int parent = none;
        int left = none, right = none;  // none for a leaf
        std::uint32_t item = 0;
        int height = 0;  // 0 for a leaf
        bool leaf() const { return left == none; }
    };

    int allocate();
    void release(int node);
    // Builds the tree again over all its leaves, top-down: the leaves sorted once along a curve
    // through space, then each range split in two where the curve crosses the middle of the range's
    // cell, down to single leaves.
    void rebuild();
    // A leaf and its place along that curve.
    struct BuildLeaf {
        std::uint32_t code = 0;
        int leaf = none;
    };
    // The subtree over the sorted leaves first to last, under parent; returns its root.
    int build(const BuildLeaf* first, const BuildLeaf* last, int parent);
    void insertLeaf(int leaf);
    void removeLeaf(int leaf);
    // Refits the boxes and heights from node up to the root, improving the tree on the way if asked
    // (after an insertion; a removal only shrinks boxes).
    void refit(int node, bool improve);
    // Swaps a child of node with a grandchild when that makes the boxes below node smaller, so the
    // tree stays good whatever order items come in.
    void rotate(int node);
    // Where the ray enters the box within reach, or a negative number when it misses it.
    static float entry(const Node& node, Vector3 origin, Vector3 inverse, const bool parallel[3], float reach);

    std::vector<Node> nodes_;
    std::vector<int> free_;
    int root_ = none;
    int leaves_ = 0;
    mutable std::vector<int> stack_;
    mutable std::vector<std::pair<float, int>> rayStack_;
};

template <class Visit>
void BoundsTree::query(Vector3 min, Vector3 max, Visit visit) const {
    if (root_ == none) return;
    // visit may not change the tree, but a nested query may reuse the stack: keep a local copy of it.
    std::vector<int> stack;
    stack.swap(stack_);
    stack.clear();
    stack.push_back(root_);
    while (!stack.empty()) {
        const Node& n = nodes_[static_cast<std::size_t>(stack.back())];
        stack.pop_back();
        // One test of all six sides: which of them decides is too random for branches to guess.
        const bool apart = (n.max.x < min.x) | (n.min.x > max.x) | (n.max.y < min.y) | (n.min.y > max.y) |
                           (n.max.z < min.z) | (n.min.z > max.z);
        if (apart) continue;
        if (n.leaf()) {
            visit(n.item);
        } else {
            stack.push_back(n.right);
            stack.push_back(n.left);
        }
    }
    stack.swap(stack_);
}

template <class Visit>
void BoundsTree::raycast(Vector3 origin, Vector3 direction, float reach, Visit visit) const {
    if (root_ == none) return;
    const float d[3] = {direction.x, direction.y, direction.z};
    bool parallel[3];
    float inv[3];
    for (int i = 0; i < 3; ++i) {
        parallel[i] = d[i] > -1e-8f && d[i] < 1e-8f;
        inv[i] = parallel[i] ? 0.0f : 1.0f / d[i];
    }
    const Vector3 inverse{inv[0], inv[1], inv[2]};
    std::vector<std::pair<float, int>> stack;
    stack.swap(rayStack_);
    stack.clear();
    if (float t = entry(nodes_[static_cast<std::size_t>(root_)], origin, inverse, parallel, reach); t >= 0)
        stack.emplace_back(t, root_);
    while (!stack.empty()) {
        auto [enter, index] = stack.back();
        stack.pop_back();
        if (enter > reach) continue;  // a nearer hit was found since this box was seen
        const Node& n = nodes_[static_cast<std::size_t>(index)];
        if (n.leaf()) {
            visit(n.item, reach);
            continue;
        }
        float tl = entry(nodes_[static_cast<std::size_t>(n.left)], origin, inverse, parallel, reach);
        float tr = entry(nodes_[static_cast<std::size_t>(n.right)], origin, inverse, parallel, reach);
        // The nearer child goes on top, so it is searched first.
        if (tl >= 0 && tr >= 0) {
            if (tl <= tr) {
                stack.emplace_back(tr, n.right);
                stack.emplace_back(tl, n.left);
            } else {
                stack.emplace_back(tl, n.left);
                stack.emplace_back(tr, n.right);
            }
        } else if (tl >= 0) {
            stack.emplace_back(tl, n.left);
        } else if (tr >= 0) {
            stack.emplace_back(tr, n.right);
        }
    }
    stack.swap(rayStack_);
}

}  // namespace engine
