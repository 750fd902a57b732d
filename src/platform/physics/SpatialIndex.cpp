#include "platform/physics/SpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Log.h"

namespace Platform {

SpatialIndex::Box SpatialIndex::Box::Union(const Box& a, const Box& b) {
    return {{std::min(a.lo.x, b.lo.x), std::min(a.lo.y, b.lo.y)}, {std::max(a.hi.x, b.hi.x), std::max(a.hi.y, b.hi.y)}};
}

bool SpatialIndex::ToBox(const Rect& r, Box& out) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return false;
    // A negative size is taken as the same rectangle measured from the other corner.
    Vec2 a = r.Min(), b = r.Max();
    out = {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
    return true;
}

bool SpatialIndex::Insert(int id, const Rect& bounds) {
    Box box;
    if (!ToBox(bounds, box)) {
        Log::Warning("SpatialIndex: collider " + std::to_string(id) + " has non-finite bounds; not indexed");
        return false;
    }
    if (Has(id)) {
        Log::Warning("SpatialIndex: collider " + std::to_string(id) + " is already indexed");
        return false;
    }
    int leaf = AllocateNode();
    nodes[leaf].box = box;
    nodes[leaf].id = id;
    leaves[id] = leaf;
    InsertLeaf(leaf);
    return true;
}

bool SpatialIndex::Update(int id, const Rect& bounds) {
    auto it = leaves.find(id);
    Box box;
    if (it == leaves.end()) return false;
    if (!ToBox(bounds, box)) {
        Log::Warning("SpatialIndex: collider " + std::to_string(id) + " moved to non-finite bounds; kept where it was");
        return false;
    }
    int leaf = it->second;
    const Box& old = nodes[leaf].box;
    if (old.lo == box.lo && old.hi == box.hi) return true;
    RemoveLeaf(leaf);
    nodes[leaf].box = box;
    InsertLeaf(leaf);
    return true;
}

bool SpatialIndex::Remove(int id) {
    auto it = leaves.find(id);
    if (it == leaves.end()) return false;
    int leaf = it->second;
    leaves.erase(it);
    RemoveLeaf(leaf);
    FreeNode(leaf);
    return true;
}

void SpatialIndex::Clear() {
    nodes.clear();
    freeNodes.clear();
    leaves.clear();
    root = -1;
}

Rect SpatialIndex::BoundsOf(int id) const {
    auto it = leaves.find(id);
    if (it == leaves.end()) return {};
    const Box& b = nodes[it->second].box;
    return Rect::MinMax(b.lo, b.hi);
}

int SpatialIndex::Height() const { return root < 0 ? 0 : nodes[root].height; }

void SpatialIndex::Query(Vec2 point, std::vector<int>& out) const {
    out.clear();
    ForEachAt(point, [&out](int id) { out.push_back(id); return true; });
}

void SpatialIndex::Query(const Rect& area, std::vector<int>& out) const {
    out.clear();
    Box box;
    if (root < 0 || !ToBox(area, box)) return;
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
        const Node& node = nodes[stack.back()];
        stack.pop_back();
        if (!node.box.Overlaps(box)) continue;
        if (node.IsLeaf()) {
            out.push_back(node.id);
        } else {
            stack.push_back(node.left);
            stack.push_back(node.right);
        }
    }
}

int SpatialIndex::AllocateNode() {
    if (freeNodes.empty()) {
        nodes.emplace_back();
        return static_cast<int>(nodes.size()) - 1;
    }
    int node = freeNodes.back();
    freeNodes.pop_back();
    nodes[node] = Node{};
    return node;
}

void SpatialIndex::FreeNode(int node) {
    nodes[node].height = -1;  // marks a free slot
    freeNodes.push_back(node);
}

// Picks the sibling that grows the tree's total perimeter least (the surface-area heuristic).
void SpatialIndex::InsertLeaf(int leaf) {
    nodes[leaf].parent = -1;
    if (root < 0) {
        root = leaf;
        return;
    }
    const Box box = nodes[leaf].box;
    int index = root;
    while (!nodes[index].IsLeaf()) {
        const Node& node = nodes[index];
        float area = node.box.Perimeter();
        float combined = Box::Union(node.box, box).Perimeter();
        float costHere = 2 * combined;                // make a new parent for this node and the leaf
        float inheritance = 2 * (combined - area);    // growth pushed onto every level below
        auto descendCost = [&](int child) {
            Box grown = Box::Union(box, nodes[child].box);
            float growth = nodes[child].IsLeaf() ? grown.Perimeter() : grown.Perimeter() - nodes[child].box.Perimeter();
            return growth + inheritance;
        };
        float costLeft = descendCost(node.left), costRight = descendCost(node.right);
        if (costHere < costLeft && costHere < costRight) break;
        index = costLeft < costRight ? node.left : node.right;
    }

    int sibling = index;
    int oldParent = nodes[sibling].parent;
    int parent = AllocateNode();  // may reallocate: take no references across it
    nodes[parent].parent = oldParent;
    nodes[parent].box = Box::Union(box, nodes[sibling].box);
    nodes[parent].height = nodes[sibling].height + 1;
    nodes[parent].left = sibling;
    nodes[parent].right = leaf;
    nodes[sibling].parent = parent;
    nodes[leaf].parent = parent;
    if (oldParent < 0) {
        root = parent;
    } else if (nodes[oldParent].left == sibling) {
        nodes[oldParent].left = parent;
    } else {
        nodes[oldParent].right = parent;
    }
    Refit(parent);
}

void SpatialIndex::RemoveLeaf(int leaf) {
    if (leaf == root) {
        root = -1;
        return;
    }
    int parent = nodes[leaf].parent;
    int grandParent = nodes[parent].parent;
    int sibling = nodes[parent].left == leaf ? nodes[parent].right : nodes[parent].left;
    if (grandParent < 0) {
        root = sibling;
        nodes[sibling].parent = -1;
    } else {
        if (nodes[grandParent].left == parent) nodes[grandParent].left = sibling;
        else nodes[grandParent].right = sibling;
        nodes[sibling].parent = grandParent;
        Refit(grandParent);
    }
    FreeNode(parent);
    nodes[leaf].parent = -1;
}

void SpatialIndex::Refit(int index) {
    while (index >= 0) {
        Rotate(index);
        Node& node = nodes[index];
        node.height = 1 + std::max(nodes[node.left].height, nodes[node.right].height);
        node.box = Box::Union(nodes[node.left].box, nodes[node.right].box);
        index = node.parent;
    }
}

// Swaps a child of `a` with a grandchild on the other side when that shrinks the box of the
// node that receives it, the most shrinking swap first. Height-based (AVL) rotations would push
// a level-sized background box deep into the tree, where every box above small props becomes
// level-sized too; rotating by box size lifts it back up to where it costs one visit per query.
void SpatialIndex::Rotate(int a) {
    if (nodes[a].IsLeaf()) return;
    int bestUp = -1, bestDown = -1, bestHost = -1;  // grandchild rising, child sinking, node between them
    float bestGain = 0;
    auto consider = [&](int down, int host) {
        const Node& h = nodes[host];
        if (h.IsLeaf()) return;
        for (int up : {h.left, h.right}) {
            int stays = up == h.left ? h.right : h.left;
            float gain = h.box.Perimeter() - Box::Union(nodes[down].box, nodes[stays].box).Perimeter();
            if (gain > bestGain) { bestGain = gain; bestUp = up; bestDown = down; bestHost = host; }
        }
    };
    consider(nodes[a].left, nodes[a].right);
    consider(nodes[a].right, nodes[a].left);
    if (bestUp < 0) return;

    Node& A = nodes[a];
    (A.left == bestDown ? A.left : A.right) = bestUp;
    nodes[bestUp].parent = a;
    Node& host = nodes[bestHost];
    (host.left == bestUp ? host.left : host.right) = bestDown;
    nodes[bestDown].parent = bestHost;
    host.box = Box::Union(nodes[host.left].box, nodes[host.right].box);
    host.height = 1 + std::max(nodes[host.left].height, nodes[host.right].height);
}

}  // namespace Platform
