#pragma once
// A spatial index over colliders' bounding boxes, keyed by stable integer ids. Queries return
// candidates whose boxes contain the point; the caller runs the exact shape test on them.
//
// A stack of uniform grids, each with cells sixteen times wider than the one below. A box lives
// in the finest grid whose cells are at least a sixteenth of its width, held by every cell it
// covers, so a point query reads one cell per grid: for most levels one cell of the finest grid
// and a small, often read coarse grid holding the few large props. Boxes wider than the whole
// area (a level-sized background in a huge world) sit in a short list that every query reads.
// Each cell has a block of the same size, cells after each other row by row, holding its first
// boxes highest id first in groups of eight, so a query fetches one block straight from the cell
// number and can stop at the first candidate that holds; the rest of a crowded cell's boxes
// follow elsewhere. Each box is held in 12 bytes: its part within the cell in 16-bit steps of
// the cell, and the id. A point clearly inside or outside such a box needs nothing else; one
// within a step of its edge is tested against the exact box, so answers are exact. The grids
// are laid out again
// when the number of boxes doubles or halves, or too many boxes have moved out of the area they
// cover; in between, inserts, moves and removals touch only their cells.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // Calls visit(id) for each candidate containing the point, from the highest id down (so
    // the collider that joined last comes first); visit returns false to stop early.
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
    // Eight boxes side by side, each edge a lane, so one group is tested in a few vector
    // instructions. Steps are kept shifted by half their range (signed lanes compare in the same
    // order); a lane without a box has its low edges above its high ones and never holds a point.
    struct Group {
        int16_t lx[8], ly[8], hx[8], hy[8];
        int32_t id[8];
    };
    static constexpr int16_t Shift(uint16_t step) { return static_cast<int16_t>(step ^ 0x8000u); }
    static constexpr uint16_t Unshift(int16_t lane) { return static_cast<uint16_t>(lane) ^ 0x8000u; }
    static const Group EmptyGroup;
    // Bit i set when lane i's box holds the point (its shifted steps x, y).
    static unsigned HitsIn(const Group& g, int16_t x, int16_t y) {
#if defined(__SSE2__)
        __m128i px = _mm_set1_epi16(x), py = _mm_set1_epi16(y);
        __m128i lx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.lx));
        __m128i ly = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.ly));
        __m128i hx = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.hx));
        __m128i hy = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g.hy));
        __m128i miss = _mm_or_si128(_mm_or_si128(_mm_cmpgt_epi16(lx, px), _mm_cmpgt_epi16(px, hx)),
                                    _mm_or_si128(_mm_cmpgt_epi16(ly, py), _mm_cmpgt_epi16(py, hy)));
        return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(miss, miss))) & 0xFFu;
#else
        unsigned hits = 0;
        for (unsigned l = 0; l < 8; ++l)
            hits |= static_cast<unsigned>((g.lx[l] <= x) & (x <= g.hx[l]) & (g.ly[l] <= y) & (y <= g.hy[l])) << l;
        return hits;
#endif
    }
    struct Head {
        uint32_t count = 0;  // boxes the cell holds
        uint32_t spill = 0, room = 0;  // where its boxes beyond the block lie, in groups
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
        // Each cell's block holds its first `perBlock` groups of boxes, highest id first; the
        // boxes after those lie in a run of `spill`, in the same order.
        uint32_t perBlock = 0;
        std::vector<Group, PoolAllocator<Group>> blocks;
        std::vector<Group, PoolAllocator<Group>> spill;
        std::vector<Head> heads;
        size_t unused = 0;  // spill groups left behind by runs that moved
        // Cells whose boxes go on beyond their block, now and at the last packing: when many
        // more cells have filled up since, the blocks are laid out again, larger.
        size_t overfull = 0, overfullWhenPacked = 0;

        size_t Cells() const { return static_cast<size_t>(columns) * static_cast<size_t>(rows); }
        int Column(float x) const { return Clamp((x - origin.x) * scale, columns); }
        int Row(float y) const { return Clamp((y - origin.y) * scale, rows); }
        const Group* Block(size_t cell) const { return blocks.data() + cell * perBlock; }
        // The group that holds a cell's k-th box (k below its count, or at it with room).
        Group& GroupOf(size_t cell, uint32_t k) {
            uint32_t g = k / 8;
            return g < perBlock ? blocks[cell * perBlock + g] : spill[heads[cell].spill + (g - perBlock)];
        }
        const Group& GroupOf(size_t cell, uint32_t k) const { return const_cast<Grid*>(this)->GroupOf(cell, k); }
        Held Get(size_t cell, uint32_t k) const {
            const Group& g = GroupOf(cell, k);
            uint32_t l = k % 8;
            return {Unshift(g.lx[l]), Unshift(g.ly[l]), Unshift(g.hx[l]), Unshift(g.hy[l]), g.id[l]};
        }
        int IdAt(size_t cell, uint32_t k) const { return GroupOf(cell, k).id[k % 8]; }
        void Set(size_t cell, uint32_t k, const Held& e) {
            Group& g = GroupOf(cell, k);
            uint32_t l = k % 8;
            g.lx[l] = Shift(e.lx), g.ly[l] = Shift(e.ly), g.hx[l] = Shift(e.hx), g.hy[l] = Shift(e.hy), g.id[l] = e.id;
        }
        void Clear(size_t cell, uint32_t k) {
            Group& g = GroupOf(cell, k);
            uint32_t l = k % 8;
            g.lx[l] = EmptyGroup.lx[l], g.ly[l] = EmptyGroup.ly[l], g.hx[l] = EmptyGroup.hx[l], g.hy[l] = EmptyGroup.hy[l];
            g.id[l] = 0;
        }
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
        // Lays the blocks out again with room for most cells' boxes.
        void Pack();
        static int Clamp(float t, int n) {
            if (!(t >= 0)) return 0;  // NaN too
            if (t >= static_cast<float>(n)) return n - 1;
            return static_cast<int>(t);
        }
    };
    // One list's candidates at a point, from the highest id down, a group at a time (a hit is
    // about as likely as a miss, so a branch on each box would mispredict often). Set by Start
    // (no initialisers: a query keeps one per grid on its stack).
    struct Candidates {
        const Grid* grid;
        size_t cell;
        const Group* next;  // the groups not yet tested
        uint32_t groupsLeft;
        bool inSpill;
        const Group* batch;
        unsigned hits;
        int16_t x, y;
        const Group* headGroup;  // the current candidate, null when there are no more
        uint32_t headLane;

        [[gnu::always_inline]] void Start(const Grid& g, size_t c, Steps steps, long long& visited) {
            grid = &g;
            cell = c;
            next = g.Block(c);
            groupsLeft = g.perBlock;
            inSpill = false;
            hits = 0;
            x = Shift(steps.x);
            y = Shift(steps.y);
            Advance(visited);
        }
        [[gnu::always_inline]] void Advance(long long& visited) {
            for (;;) {
                if (hits != 0) {
                    headGroup = batch;
                    headLane = static_cast<uint32_t>(__builtin_ctz(hits));
                    hits &= hits - 1;
                    return;
                }
                if (groupsLeft == 0) {
                    // A full block may go on in the spill; the cell's head says how far.
                    const uint32_t inBlock = grid->perBlock * 8;
                    if (inSpill || (inBlock > 0 && next[-1].lx[7] > next[-1].hx[7]) || grid->heads[cell].count <= inBlock) {
                        headGroup = nullptr;
                        return;
                    }
                    const Head& head = grid->heads[cell];
                    inSpill = true;
                    next = grid->spill.data() + head.spill;
                    groupsLeft = (head.count - inBlock + 7) / 8;
                }
                visited += 8;
                batch = next++;
                --groupsLeft;
                hits = HitsIn(*batch, x, y);
            }
        }
        int Id() const { return headGroup->id[headLane]; }
        // Whether the point is strictly within the steps of the current candidate's box.
        bool Inside() const {
            uint32_t l = headLane;
            const Group& g = *headGroup;
            return x != g.lx[l] && x != g.hx[l] && y != g.ly[l] && y != g.hy[l];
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
    std::vector<Entry> large;   // boxes wider than every grid's cells, highest id first
    Box area{};                 // what the grids were laid out over
    int laidOutFor = 0;         // boxes at the last layout
    int strays = 0;             // boxes placed outside the area since then
    mutable long long visited = 0;
};

template <class Visit>
void SpatialIndex::ForEachAt(Vec2 point, Visit&& visit) const {
    // Every grid's block is fetched first, so that their memory comes in together.
    const Grid* in[MaxGrids];
    size_t cells[MaxGrids];
    Steps steps[MaxGrids];
    size_t used = 0;
    for (const Grid& grid : grids) {
        if (grid.count == 0) continue;
        int column = grid.Column(point.x), row = grid.Row(point.y);
        size_t cell = static_cast<size_t>(row) * grid.columns + column;
        const char* at = reinterpret_cast<const char*>(grid.Block(cell));
        for (size_t b = 0; b < grid.perBlock * sizeof(Group); b += 64) __builtin_prefetch(at + b);
        in[used] = &grid;
        cells[used] = cell;
        steps[used] = grid.StepsOf(point, column, row);
        ++used;
    }
    long long looked = 0;
    Candidates lists[MaxGrids];
    for (size_t g = 0; g < used; ++g) lists[g].Start(*in[g], cells[g], steps[g], looked);
    // The lists are merged from the highest id down; a box sits in one list only.
    size_t nextLarge = 0;
    auto findLarge = [&] {
        while (nextLarge < large.size() && !large[nextLarge].box.Contains(point)) ++nextLarge;
    };
    findLarge();
    for (;;) {
        size_t best = used;
        int bestId = 0;
        for (size_t g = 0; g < used; ++g) {
            if (lists[g].headGroup && (best == used || lists[g].Id() > bestId)) {
                best = g;
                bestId = lists[g].Id();
            }
        }
        if (nextLarge < large.size() && (best == used || large[nextLarge].id > bestId)) {
            int id = large[nextLarge++].id;
            findLarge();
            if (!visit(id)) break;
            continue;
        }
        if (best == used) break;
        Candidates& c = lists[best];
        bool holds = c.Inside() || ExactlyContains(bestId, point);
        c.Advance(looked);
        if (holds && !visit(bestId)) break;
    }
    visited += looked + static_cast<long long>(std::min(nextLarge + 1, large.size()));
}

}  // namespace Platform
