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
        index = Balance(index);
        Node& node = nodes[index];
        node.height = 1 + std::max(nodes[node.left].height, nodes[node.right].height);
        node.box = Box::Union(nodes[node.left].box, nodes[node.right].box);
        index = node.parent;
    }
}

// One AVL-style rotation when a node's subtrees differ in height by more than one, so that
// insertion in sorted order (rows of props) cannot degrade the tree into a list.
// Returns the node that now stands where `a` stood.
int SpatialIndex::Balance(int a) {
    if (nodes[a].IsLeaf() || nodes[a].height < 2) return a;
    int b = nodes[a].left, c = nodes[a].right;
    int diff = nodes[c].height - nodes[b].height;
    if (diff > 1 || diff < -1) {
        bool rightHeavy = diff > 1;
        int up = rightHeavy ? c : b;  // the taller child rises
        int f = nodes[up].left, g = nodes[up].right;
        // up takes a's place.
        nodes[up].left = a;
        nodes[up].parent = nodes[a].parent;
        nodes[a].parent = up;
        int grand = nodes[up].parent;
        if (grand < 0) root = up;
        else if (nodes[grand].left == a) nodes[grand].left = up;
        else nodes[grand].right = up;
        // The taller grandchild stays with up; the shorter one takes up's old place under a.
        int keep = nodes[f].height > nodes[g].height ? f : g;
        int move = keep == f ? g : f;
        nodes[up].right = keep;
        if (rightHeavy) nodes[a].right = move;
        else nodes[a].left = move;
        nodes[move].parent = a;
        nodes[a].box = Box::Union(nodes[nodes[a].left].box, nodes[nodes[a].right].box);
        nodes[a].height = 1 + std::max(nodes[nodes[a].left].height, nodes[nodes[a].right].height);
        nodes[up].box = Box::Union(nodes[a].box, nodes[keep].box);
        nodes[up].height = 1 + std::max(nodes[a].height, nodes[keep].height);
        return up;
    }
    return a;
}

}  // namespace Platform
