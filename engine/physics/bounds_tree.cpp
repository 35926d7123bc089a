#include "engine/physics/bounds_tree.h"

#include <algorithm>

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
