// Point queries ("which collider is on top at this point?") through the spatial index, against
// the flat scan a simple engine would do: every collider's bounding box from the top down, the
// exact shape test only on a box hit; and against the same scan written without a branch per
// box, as a tuned engine would (blocks of box tests turned into a mask, the exact test only on
// its hits, the same order). All three answer the same question for the same points and their
// answers are compared on every query. Queries alternate one by one between the sides, so the
// index is measured cold, as a tap finds it after a frame of other work; the order of the sides
// changes from one query to the next through all their orders, so the exact test of the answer,
// which every side makes, finds the shape in memory as often on any side. Colliders of mixed
// size (a level-sized background, a few large props, many small objects) at the same density at
// every size: 10,000 colliders fill a 100 x 100 world.
//
// Counters: index_ns, scan_ns and branchfree_scan_ns per query (the clock's own cost, measured
// in the same run, taken off each timed query), "speedup" = scan time over index time (the
// goal's ratio), "speedup_vs_branchfree_scan" = branch-free scan time over index time, and
// nodes_visited: the index entries a query looked at.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "platform/engine/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Geometry.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/SpatialIndex.h"

namespace {
using namespace Platform;
using Clock = std::chrono::steady_clock;

float WorldSide(int count) { return 100.0f * std::sqrt(static_cast<float>(count) / 10000.0f); }

// The cheapest interval the clock can measure: what one timed query costs beyond its work.
double ClockCost() {
    double best = 1;
    for (int i = 0; i < 2000; ++i) {
        auto a = Clock::now();
        auto b = Clock::now();
        best = std::min(best, std::chrono::duration<double>(b - a).count());
    }
    return best;
}

// Shapes of a level: index = the order they joined, so a higher index lies on top.
std::vector<Shape> MakeShapes(int count, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0, 1);
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
    float side = WorldSide(count);
    std::vector<Shape> shapes;
    shapes.push_back(BoxShape{{side / 2, side / 2}, {side, side}, 0});
    for (int i = 1; i < count; ++i) {
        Vec2 c{in(0, side), in(0, side)};
        float size = i % 100 == 0 ? in(10, 30) : (i % 10 == 0 ? in(2, 6) : in(0.2f, 1.5f));
        switch (i % 3) {
            case 0: shapes.push_back(BoxShape{c, {size, size * in(0.5f, 1.5f)}, in(0, 180)}); break;
            case 1: shapes.push_back(CircleShape{c, size / 2}); break;
            default: {
                float h = size / 2;  // a concave arrow head
                shapes.push_back(PolygonShape{{c + Vec2{-h, -h}, c + Vec2{0, -h / 3}, c + Vec2{h, -h}, c + Vec2{0, h}}});
            }
        }
    }
    return shapes;
}

struct Box {
    Vec2 lo, hi;
    bool Contains(Vec2 p) const { return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y; }
};
static_assert(sizeof(Box) == 4 * sizeof(float), "the branch-free scan loads a box as four floats");

struct IndexScene {
    std::vector<Shape> shapes;
    std::vector<Box> boxes;  // the scan's copy of the bounds, in the same order
    SpatialIndex index;
    std::vector<Vec2> points;

    explicit IndexScene(int count) {
        std::mt19937 rng(12345);
        shapes = MakeShapes(count, rng);
        for (size_t i = 0; i < shapes.size(); ++i) {
            Rect r = Bounds(shapes[i]);
            boxes.push_back({r.Min(), r.Max()});
            index.Insert(static_cast<int>(i), r);
        }
        std::uniform_real_distribution<float> where(0, WorldSide(count));
        for (int i = 0; i < 4096; ++i) points.push_back({where(rng), where(rng)});
    }
    // The candidates from the top down (the index hands them out highest id first), the exact
    // test until one holds: as the scan does it.
    int ByIndex(Vec2 p) const {
        int found = -1;
        index.ForEachAt(p, [&](int id) {
            if (!Contains(shapes[id], p)) return true;
            found = id;
            return false;
        });
        return found;
    }
    int ByScan(Vec2 p) const {
        for (int i = static_cast<int>(boxes.size()) - 1; i >= 0; --i)
            if (boxes[i].Contains(p) && Contains(shapes[i], p)) return i;
        return -1;
    }
    // The same scan without a branch per box: a block of 64 boxes from the top down gives a mask
    // of the boxes holding the point, then its hits get the exact test from the highest down.
    // Same order, same tests, same answer: the scan a tuned engine would do. With SSE a box's
    // four edge tests are one compare (the upper edges' signs flipped: -hi <= -p is p <= hi).
    int ByBranchFreeScan(Vec2 p) const {
        constexpr int kBlock = 64;
#if defined(__SSE2__)
        const __m128 q = _mm_setr_ps(p.x, p.y, -p.x, -p.y);
        const __m128 flip = _mm_setr_ps(0.0f, 0.0f, -0.0f, -0.0f);
#endif
        for (int end = static_cast<int>(boxes.size()); end > 0; end -= kBlock) {
            int base = std::max(0, end - kBlock);
            uint64_t hits = 0;
            for (int j = base; j < end; ++j) {
#if defined(__SSE2__)
                __m128 b = _mm_xor_ps(_mm_loadu_ps(reinterpret_cast<const float*>(&boxes[j])), flip);
                uint64_t in = _mm_movemask_ps(_mm_cmple_ps(b, q)) == 15;
#else
                const Box& b = boxes[j];
                uint64_t in = (p.x >= b.lo.x) & (p.y >= b.lo.y) & (p.x <= b.hi.x) & (p.y <= b.hi.y);
#endif
                hits |= in << (j - base);
            }
            while (hits != 0) {
                int top = 63 - std::countl_zero(hits);
                if (Contains(shapes[base + top], p)) return base + top;
                hits &= ~(uint64_t{1} << top);
            }
        }
        return -1;
    }
};

// One query on every side for the same point, in the given order, each call timed on its own
// (less the clock's cost) and added to its side's time; the answers are left in `answers`.
template <class R, class Sides, size_t N>
void TimeSides(Sides& sides, const std::array<int, N>& order, size_t k, double clockCost,
               std::array<R, N>& answers, std::array<double, N>& times) {
    std::array<Clock::time_point, N + 1> t;
    t[0] = Clock::now();
    for (size_t slot = 0; slot < N; ++slot) {
        [&]<size_t... I>(std::index_sequence<I...>) {
            ((order[slot] == static_cast<int>(I) ? (void)(answers[I] = std::get<I>(sides)(k)) : void()), ...);
        }(std::make_index_sequence<N>());
        t[slot + 1] = Clock::now();
    }
    benchmark::DoNotOptimize(answers);
    for (size_t slot = 0; slot < N; ++slot)
        times[order[slot]] += std::max(0.0, std::chrono::duration<double>(t[slot + 1] - t[slot]).count() - clockCost);
}

// Times every side one call each for the same point, the order of the sides moving through all
// their orders from one point to the next (two sides: first one, then the other), so every side
// goes first, and finds the answer's shape cold, as often as any other. Side 0 is the index;
// returns false, with the benchmark skipped as an error, if any side's answer differs from its.
template <class... Sides>
bool Alternate(benchmark::State& state, size_t pointCount, std::array<double, sizeof...(Sides)>& times,
               long long& queries, const std::array<const char*, sizeof...(Sides)>& disagree, Sides&&... side) {
    constexpr size_t N = sizeof...(Sides);
    using R = std::common_type_t<decltype(side(size_t{0}))...>;
    auto sides = std::forward_as_tuple(side...);
    std::array<int, N> order;
    std::iota(order.begin(), order.end(), 0);
    const double clockCost = ClockCost();
    size_t i = 0;
    for (auto _ : state) {
        std::array<R, N> answers{};
        TimeSides(sides, order, i++ % pointCount, clockCost, answers, times);
        for (size_t s = 1; s < N; ++s)
            if (answers[s] != answers[0]) {
                state.SkipWithError(disagree[s]);
                return false;
            }
        std::next_permutation(order.begin(), order.end());  // after the last order, the first again
    }
    queries = static_cast<long long>(i);
    return true;
}

void Report(benchmark::State& state, double indexTime, double scanTime, long long queries, double visited) {
    double q = static_cast<double>(std::max(1LL, queries));
    state.counters["index_ns"] = indexTime * 1e9 / q;
    state.counters["scan_ns"] = scanTime * 1e9 / q;
    state.counters["speedup"] = indexTime > 0 ? scanTime / indexTime : 0;
    if (visited >= 0) state.counters["nodes_visited"] = visited / q;
}

void BM_PointQuery(benchmark::State& state) {
    IndexScene s(static_cast<int>(state.range(0)));
    std::array<double, 3> times{};
    long long queries = 0;
    long long visitedBefore = s.index.NodesVisited();
    if (!Alternate(state, s.points.size(), times, queries,
                   {"", "index and scan disagree", "index and branch-free scan disagree"},
                   [&](size_t k) { return s.ByIndex(s.points[k]); }, [&](size_t k) { return s.ByScan(s.points[k]); },
                   [&](size_t k) { return s.ByBranchFreeScan(s.points[k]); }))
        return;
    Report(state, times[0], times[1], queries, static_cast<double>(s.index.NodesVisited() - visitedBefore));
    double q = static_cast<double>(std::max(1LL, queries));
    state.counters["branchfree_scan_ns"] = times[2] * 1e9 / q;
    state.counters["speedup_vs_branchfree_scan"] = times[0] > 0 ? times[2] / times[0] : 0;
}
BENCHMARK(BM_PointQuery)->Arg(1000)->Arg(10000)->Arg(100000);

// How the query cost grows with the number of colliders at the same density: the scenes of
// 1k, 10k and 100k colliders take turns query by query, each query beside its own two scans as
// in BM_PointQuery, so every size is measured equally cold. "growth_100k_vs_1k" is the index's
// time per query at 100k over its time at 1k (log n growth keeps it near 100k's log over 1k's).
void BM_PointQueryGrowth(benchmark::State& state) {
    IndexScene scenes[3] = {IndexScene(1000), IndexScene(10000), IndexScene(100000)};
    const double clockCost = ClockCost();
    std::array<double, 3> times[3] = {};  // per scene: index, scan, branch-free scan
    std::array<int, 3> order = {0, 1, 2};
    size_t i = 0;
    for (auto _ : state) {
        size_t k = i % scenes[0].points.size();
        for (int turn = 0; turn < 3; ++turn) {
            size_t which = (turn + i) % 3;
            IndexScene& s = scenes[which];
            auto sides = std::make_tuple([&](size_t n) { return s.ByIndex(s.points[n]); },
                                         [&](size_t n) { return s.ByScan(s.points[n]); },
                                         [&](size_t n) { return s.ByBranchFreeScan(s.points[n]); });
            std::array<int, 3> answers{};
            TimeSides(sides, order, k, clockCost, answers, times[which]);
            if (answers[1] != answers[0] || answers[2] != answers[0]) {
                state.SkipWithError(answers[1] != answers[0] ? "index and scan disagree"
                                                             : "index and branch-free scan disagree");
                return;
            }
        }
        std::next_permutation(order.begin(), order.end());
        ++i;
    }
    double q = static_cast<double>(std::max<size_t>(1, i));
    const char* sizes[3] = {"1k", "10k", "100k"};
    for (int s = 0; s < 3; ++s) {
        state.counters[std::string("index_ns_") + sizes[s]] = times[s][0] * 1e9 / q;
        state.counters[std::string("scan_ns_") + sizes[s]] = times[s][1] * 1e9 / q;
        state.counters[std::string("branchfree_scan_ns_") + sizes[s]] = times[s][2] * 1e9 / q;
    }
    state.counters["growth_100k_vs_1k"] = times[0][0] > 0 ? times[2][0] / times[0][0] : 0;
    state.counters["growth_10k_vs_1k"] = times[0][0] > 0 ? times[1][0] / times[0][0] : 0;
}
BENCHMARK(BM_PointQueryGrowth);

// The same through real colliders and Physics2D::OverlapPoint, as a tap reaches it, against a
// flat scan over the same colliders (world bounds kept from the last frame, then the exact test).
// frame_sync_us is the once-a-frame refresh of the bounds that the first query of a frame pays.
struct ColliderScene {
    Engine engine;
    std::vector<Collider2D*> colliders;  // in the order they joined
    std::vector<Box> boxes;
    std::vector<Vec2> points;

    explicit ColliderScene(int count) {
        engine.SetClock(std::make_unique<FakeClock>());
        std::mt19937 rng(12345);
        // Props in groups of a thousand, as a level holds them; each group is filled inactive and
        // then woken, as a document builds it, so colliders join the world with their real bounds.
        std::vector<SceneObject*> groups;
        for (const Shape& shape : MakeShapes(count, rng)) {
            if (colliders.size() % 1000 == 0) {
                groups.push_back(SceneObject::Create("group"));
                groups.back()->SetActive(false);
            }
            SceneObject* group = groups.back();
            auto* o = SceneObject::Create("c", group);
            Collider2D* c = nullptr;
            if (auto* b = std::get_if<BoxShape>(&shape)) {
                o->GetTransform().SetPosition({b->center.x, b->center.y, 0});
                o->GetTransform().SetRotation(b->rotation);
                auto* box = o->AddComponent<BoxCollider2D>();
                box->size = b->size;
                c = box;
            } else if (auto* ci = std::get_if<CircleShape>(&shape)) {
                o->GetTransform().SetPosition({ci->center.x, ci->center.y, 0});
                auto* circle = o->AddComponent<CircleCollider2D>();
                circle->radius = ci->radius;
                c = circle;
            } else {
                auto* poly = o->AddComponent<PolygonCollider2D>();
                poly->points = std::get<PolygonShape>(shape).points;
                c = poly;
            }
            colliders.push_back(c);
        }
        for (SceneObject* g : groups) g->SetActive(true);
        engine.Tick(1.0 / 60);
        for (Collider2D* c : colliders) {
            Rect r = c->WorldBounds();
            boxes.push_back({r.Min(), r.Max()});
        }
        std::uniform_real_distribution<float> where(0, WorldSide(count));
        for (int i = 0; i < 4096; ++i) points.push_back({where(rng), where(rng)});
        Physics2D::OverlapPoint(points[0]);  // the frame's one sync of the bounds
        // What that sync costs: the first query of every frame pays it.
        for (int i = 0; i < 3; ++i) {
            auto t0 = Clock::now();
            Physics2D::SyncTransforms();
            syncSeconds = std::min(syncSeconds, std::chrono::duration<double>(Clock::now() - t0).count());
        }
    }
    double syncSeconds = 1e9;
    Collider2D* ByScan(Vec2 p) const {
        for (size_t i = colliders.size(); i-- > 0;)
            if (boxes[i].Contains(p) && colliders[i]->OverlapPoint(p)) return colliders[i];
        return nullptr;
    }
};

void BM_TapQuery(benchmark::State& state) {
    ColliderScene s(static_cast<int>(state.range(0)));
    std::array<double, 2> times{};
    long long queries = 0;
    if (!Alternate(state, s.points.size(), times, queries, {"", "index and scan disagree"},
                   [&](size_t k) { return Physics2D::OverlapPoint(s.points[k]); },
                   [&](size_t k) { return s.ByScan(s.points[k]); }))
        return;
    Report(state, times[0], times[1], queries, -1);
    state.counters["frame_sync_us"] = s.syncSeconds * 1e6;
}
BENCHMARK(BM_TapQuery)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
