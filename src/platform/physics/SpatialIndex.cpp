#include "platform/physics/SpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include <sys/mman.h>

#include "platform/engine/Log.h"

namespace Platform {
namespace {

// A box fits a grid whose cells are at least a sixteenth of its width: most boxes then sit in
// the finest grid, held by every cell they cover, and a query reads one cell there. (Fewer,
// larger grids measured faster than many fine ones: each grid read is a cache miss or two.)
constexpr float FitFactor = 16.0f;
// Each grid's cells are this many times wider than the one below.
constexpr float GridStep = 16.0f;
// The finest cells are this many times a typical box (or the spacing of the boxes).
constexpr double CellPerBox = 2.0;
// Below this many boxes one list is as quick as any grid.
constexpr int ListOnly = 32;

constexpr size_t HugePage = size_t{2} << 20;

}  // namespace

void* AllocatePool(size_t bytes) {
    if (bytes < HugePage) return ::operator new(bytes);
    size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    void* p = std::aligned_alloc(HugePage, rounded);
    if (!p) throw std::bad_alloc();
    madvise(p, rounded, MADV_HUGEPAGE);  // a hint: without it the pool works the same
    return p;
}

void FreePool(void* p, size_t bytes) {
    if (bytes < HugePage) ::operator delete(p);
    else std::free(p);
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
    Record& rec = records[id];
    rec.box = box;
    Place(id, rec);
    RebuildIfDue();
    return true;
}

bool SpatialIndex::Update(int id, const Rect& bounds) {
    auto it = records.find(id);
    Box box;
    if (it == records.end()) return false;
    if (!ToBox(bounds, box)) {
        Log::Warning("SpatialIndex: collider " + std::to_string(id) + " moved to non-finite bounds; kept where it was");
        return false;
    }
    Record& rec = it->second;
    if (rec.box.lo == box.lo && rec.box.hi == box.hi) return true;
    Record moved = rec;
    moved.box = box;
    Locate(moved);
    if (moved.grid >= 0 && moved.grid == rec.grid && moved.c0 == rec.c0 && moved.r0 == rec.r0 && moved.c1 == rec.c1 &&
        moved.r1 == rec.r1) {
        // Same cells: only the copies of the box change.
        Grid& grid = grids[static_cast<size_t>(rec.grid)];
        for (int r = rec.r0; r <= rec.r1; ++r) {
            for (int c = rec.c0; c <= rec.c1; ++c) {
                size_t cell = static_cast<size_t>(r) * grid.columns + c;
                for (uint32_t i = 0, n = grid.heads[cell].count; i < n; ++i)
                    if (grid.IdAt(cell, i) == id) grid.Set(cell, i, grid.HeldIn(box, id, c, r));
            }
        }
        rec.box = box;
        return true;
    }
    Unplace(id, rec);
    rec.box = box;
    Place(id, rec);
    RebuildIfDue();
    return true;
}

bool SpatialIndex::Remove(int id) {
    auto it = records.find(id);
    if (it == records.end()) return false;
    Unplace(id, it->second);
    records.erase(it);
    RebuildIfDue();
    return true;
}

void SpatialIndex::Clear() {
    records.clear();
    grids.clear();
    large.clear();
    area = {};
    laidOutFor = 0;
    strays = 0;
}

Rect SpatialIndex::BoundsOf(int id) const {
    auto it = records.find(id);
    if (it == records.end()) return {};
    const Box& b = it->second.box;
    return Rect::MinMax(b.lo, b.hi);
}

int SpatialIndex::Height() const {
    int lists = large.empty() ? 0 : 1;
    for (const Grid& g : grids) lists += g.count > 0;
    return lists;
}

void SpatialIndex::Query(Vec2 point, std::vector<int>& out) const {
    out.clear();
    ForEachAt(point, [&out](int id) { out.push_back(id); return true; });
}

void SpatialIndex::Query(const Rect& rect, std::vector<int>& out) const {
    out.clear();
    Box box;
    if (!ToBox(rect, box)) return;
    for (const Grid& grid : grids) {
        if (grid.count == 0) continue;
        int c0 = grid.Column(box.lo.x), c1 = grid.Column(box.hi.x);
        int r0 = grid.Row(box.lo.y), r1 = grid.Row(box.hi.y);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                size_t cell = static_cast<size_t>(r) * grid.columns + c;
                for (uint32_t i = 0, n = grid.heads[cell].count; i < n; ++i) {
                    const Held e = grid.Get(cell, i);
                    // A box held by several cells of the area is reported by the first of them only.
                    const Box& b = records.find(e.id)->second.box;
                    if (!b.Overlaps(box)) continue;
                    if (c == std::max(c0, grid.Column(b.lo.x)) && r == std::max(r0, grid.Row(b.lo.y)))
                        out.push_back(e.id);
                }
            }
        }
    }
    for (const Entry& e : large)
        if (e.box.Overlaps(box)) out.push_back(e.id);
}

void SpatialIndex::Locate(Record& rec) const {
    const Box& b = rec.box;
    float extent = std::max(b.hi.x - b.lo.x, b.hi.y - b.lo.y);
    rec.grid = -1;
    for (size_t k = 0; k < grids.size(); ++k) {
        const Grid& grid = grids[k];
        if (!(extent <= grid.cellSize * FitFactor)) continue;
        rec.grid = static_cast<int>(k);
        rec.c0 = grid.Column(b.lo.x);
        rec.c1 = grid.Column(b.hi.x);
        rec.r0 = grid.Row(b.lo.y);
        rec.r1 = grid.Row(b.hi.y);
        return;
    }
}

bool SpatialIndex::ExactlyContains(int id, Vec2 p) const {
    auto it = records.find(id);
    return it != records.end() && it->second.box.Contains(p);
}

bool SpatialIndex::InArea(const Box& b) const {
    return area.lo.x <= b.lo.x && area.lo.y <= b.lo.y && b.hi.x <= area.hi.x && b.hi.y <= area.hi.y;
}

void SpatialIndex::Place(int id, Record& rec) {
    Locate(rec);
    if (!grids.empty() && !InArea(rec.box)) ++strays;
    if (rec.grid < 0) {
        auto at = std::find_if(large.begin(), large.end(), [id](const Entry& e) { return e.id < id; });
        large.insert(at, {rec.box, id});
        return;
    }
    Grid& grid = grids[static_cast<size_t>(rec.grid)];
    for (int r = rec.r0; r <= rec.r1; ++r)
        for (int c = rec.c0; c <= rec.c1; ++c)
            grid.Add(static_cast<size_t>(r) * grid.columns + c, grid.HeldIn(rec.box, id, c, r));
    ++grid.count;
}

void SpatialIndex::Unplace(int id, const Record& rec) {
    if (rec.grid < 0) {
        auto at = std::find_if(large.begin(), large.end(), [id](const Entry& e) { return e.id == id; });
        if (at != large.end()) large.erase(at);
        return;
    }
    Grid& grid = grids[static_cast<size_t>(rec.grid)];
    for (int r = rec.r0; r <= rec.r1; ++r)
        for (int c = rec.c0; c <= rec.c1; ++c) grid.Drop(static_cast<size_t>(r) * grid.columns + c, id);
    --grid.count;
}

const SpatialIndex::Group SpatialIndex::EmptyGroup = [] {
    Group g{};
    for (int l = 0; l < 8; ++l) {
        g.lx[l] = g.ly[l] = Shift(65535);
        g.hx[l] = g.hy[l] = Shift(0);
    }
    return g;
}();

void SpatialIndex::Grid::Add(size_t cell, const Held& e) {
    Head& head = heads[cell];
    const uint32_t inBlock = perBlock * 8;
    if (head.count >= inBlock && head.count - inBlock == head.room * 8) {
        // The boxes beyond the block move to a run twice as long at the end of the spill.
        uint32_t grown = std::max<uint32_t>(1, head.room * 2);
        size_t at = spill.size();
        spill.resize(at + grown, EmptyGroup);
        std::copy_n(spill.data() + head.spill, head.room, spill.data() + at);
        unused += head.room;
        head.spill = static_cast<uint32_t>(at);
        head.room = grown;
    }
    // Highest id first: the new box goes before the first lower id.
    uint32_t k = head.count;
    while (k > 0 && IdAt(cell, k - 1) < e.id) {
        Set(cell, k, Get(cell, k - 1));
        --k;
    }
    Set(cell, k, e);
    if (++head.count == inBlock + 1) ++overfull;
    if (perBlock > 0 && ((unused > 256 && unused * 2 > spill.size()) || overfull > 2 * overfullWhenPacked + Cells() / 16 + 8))
        Pack();
}

void SpatialIndex::Grid::Drop(size_t cell, int id) {
    Head& head = heads[cell];
    for (uint32_t i = 0; i < head.count; ++i) {
        if (IdAt(cell, i) != id) continue;
        for (uint32_t k = i + 1; k < head.count; ++k) Set(cell, k - 1, Get(cell, k));
        if (head.count == perBlock * 8 + 1) --overfull;
        Clear(cell, --head.count);
        return;
    }
}

void SpatialIndex::Grid::Pack() {
    // Blocks hold all the boxes of nineteen cells in twenty of those that hold anything, as long
    // as they stay within a few times the boxes held; the rest of a fuller cell goes to the spill.
    const size_t cells = Cells();
    size_t held = 0;
    std::vector<uint32_t> counts;
    for (const Head& h : heads) {
        held += h.count;
        if (h.count > 0) counts.push_back(h.count);
    }
    uint32_t want = 1;
    if (!counts.empty()) {
        size_t most = counts.size() * 19 / 20;
        std::nth_element(counts.begin(), counts.begin() + static_cast<long>(most), counts.end());
        want = std::clamp<uint32_t>((counts[most] + 7) / 8, 1, 8);
    }
    while (want > 1 && cells * want * 8 > 3 * held + 2 * cells + 64) --want;

    std::vector<Group, PoolAllocator<Group>> packed(cells * want, EmptyGroup);
    std::vector<Group, PoolAllocator<Group>> extra;
    std::vector<Head> placed(cells);
    std::vector<Held> run;
    size_t over = 0;
    for (size_t i = 0; i < cells; ++i) {
        uint32_t n = heads[i].count;
        run.clear();
        for (uint32_t k = 0; k < n; ++k) run.push_back(Get(i, k));
        Head& h = placed[i];
        h.count = n;
        over += n > want * 8;
        if (n > want * 8) {
            h.room = (n - want * 8 + 7) / 8;
            h.spill = static_cast<uint32_t>(extra.size());
            extra.resize(extra.size() + h.room, EmptyGroup);
        }
        for (uint32_t k = 0; k < n; ++k) {
            uint32_t g = k / 8, l = k % 8;
            Group& to = g < want ? packed[i * want + g] : extra[h.spill + (g - want)];
            const Held& e = run[k];
            to.lx[l] = Shift(e.lx), to.ly[l] = Shift(e.ly), to.hx[l] = Shift(e.hx), to.hy[l] = Shift(e.hy);
            to.id[l] = e.id;
        }
    }
    blocks.swap(packed);
    spill.swap(extra);
    heads.swap(placed);
    perBlock = want;
    unused = 0;
    overfull = overfullWhenPacked = over;
}

void SpatialIndex::RebuildIfDue() {
    int n = Count();
    bool grew = n > 2 * laidOutFor + ListOnly;
    bool shrank = laidOutFor > 1024 && n * 8 < laidOutFor;
    bool scattered = strays > ListOnly + laidOutFor / 8;
    if (grew || shrank || scattered) Rebuild();
}

// Lays the grids out for the boxes held now: over the area most of them lie in (a few far-out
// boxes do not stretch it), with finest cells about as wide as a typical box and as many cells
// as boxes at most.
void SpatialIndex::Rebuild() {
    grids.clear();
    large.clear();
    strays = 0;
    laidOutFor = Count();
    area = {};
    if (records.empty()) return;

    std::vector<float> los[2], his[2], extents;
    for (auto& [id, rec] : records) {
        const Box& b = rec.box;
        float w = b.hi.x - b.lo.x, h = b.hi.y - b.lo.y;
        if (!std::isfinite(w) || !std::isfinite(h)) continue;  // bounds at the edge of float range
        los[0].push_back(b.lo.x);
        los[1].push_back(b.lo.y);
        his[0].push_back(b.hi.x);
        his[1].push_back(b.hi.y);
        extents.push_back(std::max(w, h));
    }
    if (!extents.empty()) {
        size_t outliers = extents.size() / 100;
        float lo[2], hi[2];
        for (int axis = 0; axis < 2; ++axis) {
            auto& l = los[axis];
            auto& h = his[axis];
            std::nth_element(l.begin(), l.begin() + static_cast<long>(outliers), l.end());
            std::nth_element(h.begin(), h.end() - 1 - static_cast<long>(outliers), h.end());
            lo[axis] = l[outliers];
            hi[axis] = std::max(lo[axis], h[h.size() - 1 - outliers]);
        }
        area = {{lo[0], lo[1]}, {hi[0], hi[1]}};
        std::nth_element(extents.begin(), extents.begin() + static_cast<long>(extents.size() / 2), extents.end());
        float typical = extents[extents.size() / 2];

        double width = static_cast<double>(area.hi.x) - area.lo.x, height = static_cast<double>(area.hi.y) - area.lo.y;
        double widest = std::max(width, height);
        double n = static_cast<double>(extents.size());
        double cell = std::max({CellPerBox * std::sqrt(width * height / n), CellPerBox * static_cast<double>(typical),
                                widest / (2 * n + 16)});
        if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
        for (;;) {
            Grid g;
            g.origin = area.lo;
            g.cellSize = static_cast<float>(cell);
            g.scale = static_cast<float>(1 / cell);
            g.stepScale = static_cast<float>(65532.0 / cell);
            g.columns = static_cast<int>(std::clamp(std::ceil(width / cell), 1.0, 1e6));
            g.rows = static_cast<int>(std::clamp(std::ceil(height / cell), 1.0, 1e6));
            g.heads.resize(g.Cells());  // no blocks yet: boxes go to the spill until packed
            grids.push_back(std::move(g));
            if (cell * FitFactor >= widest || grids.size() >= MaxGrids) break;
            cell *= GridStep;
        }
    }
    for (auto& [id, rec] : records) Place(id, rec);
    for (Grid& g : grids) g.Pack();
    strays = 0;
}

}  // namespace Platform
