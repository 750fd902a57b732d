#pragma once
// A spatial index over colliders' bounding boxes, keyed by stable integer ids. Queries return
// candidates whose boxes contain the point; the caller runs the exact shape test on them.
//
// A stack of uniform grids, each with cells sixteen times wider than the one below. A box lives
// in the finest grid whose cells are at least a sixteenth of its width, held by every cell it
// covers, so a point query reads one cell per grid: for most levels one cell of the finest grid
// and a small, often read coarse grid holding the few large props. Boxes wider than the whole
// area (a level-sized background in a huge world) sit in a short list that every query reads.
// A cell's boxes lie together, cells after each other row by row, each box held in 12 bytes: its
// part within the cell in 16-bit steps of the cell, and the id. A point clearly inside or outside
// such a box needs nothing else; one within a step of its edge is tested against the exact box,
// so answers are exact. The grids are laid out again
// when the number of boxes doubles or halves, or too many boxes have moved out of the area they
// cover; in between, inserts, moves and removals touch only their cells.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

namespace Platform {

// Large pools are asked to sit on huge pages: a query's cell is random, and with small pages
// each one costs a page-table walk besides the cache miss.
void* AllocatePool(size_t bytes);
void FreePool(void* p, size_t bytes);
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(AllocatePool(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { FreePool(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const { return true; }
};

class SpatialIndex {
public:
    // False (with a warning) when the id is already present or the box is not finite.
    bool Insert(int id, const Rect& bounds);
    // False when the id is unknown or the box is not finite.
    bool Update(int id, const Rect& bounds);
    bool Remove(int id);  // false when the id is unknown
    void Clear();

    bool Has(int id) const { return records.contains(id); }
    int Count() const { return static_cast<int>(records.size()); }
    Rect BoundsOf(int id) const;  // empty rectangle for an unknown id
    // How many lists a point query reads (grids in use and the list of large boxes), for tests
    // and diagnostics.
    int Height() const;
    // Boxes looked at by point queries so far, for benchmarks.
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
    };
    struct Entry {
        Box box;
        int id;
    };
    // A box as one cell holds it: its edges in 16-bit steps from the cell's corner (0 and 65535
    // stand for "before" and "after" the cell), rounded so that a point's step lying strictly
    // between a box's steps means the point lies inside the box, and outside them, outside it.
    struct Held {
        uint16_t lx, ly, hx, hy;
        int id;
    };
    struct Steps {
        uint16_t x, y;
    };
    // A cell's boxes: a run of the grid's pool. Layouts pack the runs row by row, so nearby
    // cells lie near each other in memory; a run that outgrows its room moves to the pool's end.
    struct Cell {
        uint32_t start = 0, count = 0, room = 0;
    };
    // One grid: cells of one size over the area, row by row. Positions outside the area fall
    // into the nearest edge cell, so every box and point has a cell however far out it lies.
    struct Grid {
        Vec2 origin;
        float scale = 1;  // cells per unit
        int columns = 1, rows = 1;
        float cellSize = 1;
        int count = 0;  // boxes held
        float stepScale = 1;  // 16-bit steps per unit within a cell
        std::vector<Cell> cells;
        std::vector<Held, PoolAllocator<Held>> pool;
        size_t unused = 0;  // pool entries left behind by runs that moved
        // Packed runs start at cell number times this (0: not laid out so), so a query can fetch
        // a cell's boxes together with the cell instead of after it.
        size_t stride = 0;

        int Column(float x) const { return Clamp((x - origin.x) * scale, columns); }
        int Row(float y) const { return Clamp((y - origin.y) * scale, rows); }
        size_t CellIndex(Vec2 p) const { return static_cast<size_t>(Row(p.y)) * columns + Column(p.x); }
        Held* Run(Cell& c) { return pool.data() + c.start; }
        const Held* Run(const Cell& c) const { return pool.data() + c.start; }
        // Steps of a position within cell (column, row); the same function for boxes and points,
        // so their order is kept.
        static uint16_t Step(float v, float corner, float scale) {
            float t = (v - corner) * scale;
            if (!(t >= 0)) return 0;  // before the cell, or NaN
            if (t >= 65534.0f) return 65535;
            return static_cast<uint16_t>(static_cast<int>(t) + 1);
        }
        float CornerX(int column) const { return origin.x + static_cast<float>(column) * cellSize; }
        float CornerY(int row) const { return origin.y + static_cast<float>(row) * cellSize; }
        Steps StepsOf(Vec2 p, int column, int row) const {
            return {Step(p.x, CornerX(column), stepScale), Step(p.y, CornerY(row), stepScale)};
        }
        Held HeldIn(const Box& b, int id, int column, int row) const {
            Steps lo = StepsOf(b.lo, column, row), hi = StepsOf(b.hi, column, row);
            return {lo.x, lo.y, hi.x, hi.y, id};
        }
        void Add(size_t cell, const Held& e);
        void Drop(size_t cell, int id);
        void Pack();  // lays the runs out again, row by row, without room to spare
        static int Clamp(float t, int n) {
            if (!(t >= 0)) return 0;  // NaN too
            if (t >= static_cast<float>(n)) return n - 1;
            return static_cast<int>(t);
        }
    };
    // Where a box is held: its grid (-1 for the list of large boxes) and its range of cells.
    struct Record {
        Box box;
        int grid = -1;
        int c0 = 0, r0 = 0, c1 = 0, r1 = 0;
    };

    static bool ToBox(const Rect& r, Box& out);
    void Place(int id, Record& rec);    // adds the box to the grid that fits it
    void Unplace(int id, const Record& rec);
    void Locate(Record& rec) const;     // picks the grid and cells for rec.box
    bool InArea(const Box& b) const;
    bool ExactlyContains(int id, Vec2 p) const;  // the full box, for points at a step's edge
    void Rebuild();
    void RebuildIfDue();

    static constexpr size_t MaxGrids = 16;

    std::unordered_map<int, Record> records;
    std::vector<Grid> grids;    // finest first
    std::vector<Entry> large;   // boxes wider than every grid's cells
    Box area{};                 // what the grids were laid out over
    int laidOutFor = 0;         // boxes at the last layout
    int strays = 0;             // boxes placed outside the area since then
    mutable long long visited = 0;
};

template <class Visit>
void SpatialIndex::ForEachAt(Vec2 point, Visit&& visit) const {
    // The cells of every grid are looked up first, so that their memory is fetched together.
    const Held* runs[MaxGrids];
    uint32_t counts[MaxGrids];
    Steps steps[MaxGrids];
    size_t used = 0;
    for (const Grid& grid : grids) {
        if (grid.count == 0) continue;
        int column = grid.Column(point.x), row = grid.Row(point.y);
        size_t index = static_cast<size_t>(row) * grid.columns + column;
        if (grid.stride > 0) {
            const char* at = reinterpret_cast<const char*>(grid.pool.data() + index * grid.stride);
            for (size_t b = 0; b < grid.stride * sizeof(Held); b += 64) __builtin_prefetch(at + b);
        }
        const Cell& cell = grid.cells[index];
        runs[used] = grid.Run(cell);
        __builtin_prefetch(runs[used]);
        counts[used] = cell.count;
        steps[used] = grid.StepsOf(point, column, row);
        ++used;
    }
    for (size_t g = 0; g < used; ++g) {
        visited += counts[g];
        const uint16_t x = steps[g].x, y = steps[g].y;
        // The boxes are tested a batch at a time without branches (a hit is as likely as not,
        // so branching on each would mispredict often), then the hits are visited.
        constexpr uint32_t Batch = 32;
        for (uint32_t from = 0; from < counts[g]; from += Batch) {
            const Held* run = runs[g] + from;
            uint32_t n = std::min(Batch, counts[g] - from);
            uint8_t hits[Batch];
            uint32_t found = 0;
            for (uint32_t i = 0; i < n; ++i) {
                const Held& e = run[i];
                hits[found] = static_cast<uint8_t>(i);
                found += (x >= e.lx) & (x <= e.hx) & (y >= e.ly) & (y <= e.hy);
            }
            for (uint32_t k = 0; k < found; ++k) {
                const Held& e = run[hits[k]];
                bool inside = x != e.lx && x != e.hx && y != e.ly && y != e.hy;
                if ((inside || ExactlyContains(e.id, point)) && !visit(e.id)) return;
            }
        }
    }
    visited += static_cast<long long>(large.size());
    for (const Entry& e : large)
        if (e.box.Contains(point) && !visit(e.id)) return;
}

}  // namespace Platform
