#pragma once
// A dynamic bounding-box tree over colliders, keyed by stable integer ids. Queries return
// candidates whose boxes contain the point; the caller runs the exact shape test on them.
// A tree (rather than a grid) keeps a level-sized background box as cheap as a small one.
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {

class SpatialIndex {
public:
    // False (with a warning) when the id is already present or the box is not finite.
    bool Insert(int id, const Rect& bounds);
    // False when the id is unknown or the box is not finite.
    bool Update(int id, const Rect& bounds);
    bool Remove(int id);  // false when the id is unknown
    void Clear();

    bool Has(int id) const { return leaves.contains(id); }
    int Count() const { return static_cast<int>(leaves.size()); }
    Rect BoundsOf(int id) const;  // empty rectangle for an unknown id
    int Height() const;           // of the tree, for tests and diagnostics
    // Nodes looked at by point queries so far, for benchmarks.
    long long NodesVisited() const { return visited; }

    // Ids whose boxes contain the point (edges included) or overlap the area, in no particular
    // order. `out` is cleared first.
    void Query(Vec2 point, std::vector<int>& out) const;
    void Query(const Rect& area, std::vector<int>& out) const;
    // Calls visit(id) for each candidate containing the point; visit returns false to stop early.
    template <class Visit>
    void ForEachAt(Vec2 point, Visit&& visit) const;

private:
    struct Box {
        Vec2 lo, hi;
        bool Contains(Vec2 p) const { return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y; }
        bool Overlaps(const Box& o) const { return o.lo.x <= hi.x && lo.x <= o.hi.x && o.lo.y <= hi.y && lo.y <= o.hi.y; }
        bool Encloses(const Box& o) const { return lo.x <= o.lo.x && lo.y <= o.lo.y && o.hi.x <= hi.x && o.hi.y <= hi.y; }
        float Perimeter() const { return 2 * ((hi.x - lo.x) + (hi.y - lo.y)); }
        static Box Union(const Box& a, const Box& b);
    };
    struct Node {
        Box box;
        int parent = -1;
        int left = -1, right = -1;  // both -1 for a leaf
        int height = 0;             // 0 for a leaf
        int id = 0;                 // leaves only
        bool IsLeaf() const { return left < 0; }
    };

    static bool ToBox(const Rect& r, Box& out);
    int AllocateNode();
    void FreeNode(int node);
    void InsertLeaf(int leaf);
    void RemoveLeaf(int leaf);
    void Rotate(int node);
    void Refit(int node);  // recompute boxes and heights from node up to the root, rotating on the way

    std::vector<Node> nodes;
    std::vector<int> freeNodes;
    std::unordered_map<int, int> leaves;  // id -> leaf node
    int root = -1;
    mutable std::vector<int> stack;  // traversal scratch, kept to avoid allocating per query
    mutable long long visited = 0;
};

template <class Visit>
void SpatialIndex::ForEachAt(Vec2 point, Visit&& visit) const {
    if (root < 0) return;
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
        const Node& node = nodes[stack.back()];
        stack.pop_back();
        ++visited;
        if (!node.box.Contains(point)) continue;
        if (node.IsLeaf()) {
            if (!visit(node.id)) return;
        } else {
            stack.push_back(node.left);
            stack.push_back(node.right);
        }
    }
}

}  // namespace Platform
