// Point queries over 10,000 colliders of mixed size in a 100 x 100 world: through the spatial
// index (candidates, then the exact test) against an exact test of every shape, in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "platform/physics/Geometry.h"
#include "platform/physics/SpatialIndex.h"

namespace {
using namespace Platform;

struct Scene {
    std::vector<Shape> shapes;
    SpatialIndex index;
    std::vector<Vec2> points;  // query points, cycled through
    std::vector<int> candidates;

    explicit Scene(int count) {
        std::mt19937 rng(12345);
        std::uniform_real_distribution<float> unit(0, 1);
        auto in = [&](float lo, float hi) { return lo + (hi - lo) * unit(rng); };
        // A level-sized background and a few large props, then small objects of varied shapes.
        shapes.push_back(BoxShape{{50, 50}, {100, 100}, 0});
        for (int i = 1; i < count; ++i) {
            Vec2 c{in(0, 100), in(0, 100)};
            float size = i % 100 == 0 ? in(10, 30) : (i % 10 == 0 ? in(2, 6) : in(0.2f, 1.5f));
            switch (i % 3) {
                case 0: shapes.push_back(BoxShape{c, {size, size * in(0.5f, 1.5f)}, in(0, 180)}); break;
                case 1: shapes.push_back(CircleShape{c, size / 2}); break;
                default: {
                    // A concave arrow-head outline.
                    float h = size / 2;
                    shapes.push_back(PolygonShape{{c + Vec2{-h, -h}, c + Vec2{0, -h / 3}, c + Vec2{h, -h}, c + Vec2{0, h}}});
                }
            }
        }
        for (size_t i = 0; i < shapes.size(); ++i) index.Insert(static_cast<int>(i), Bounds(shapes[i]));
        for (int i = 0; i < 4096; ++i) points.push_back({in(0, 100), in(0, 100)});
    }

    // Both forms answer "the last-added collider containing the point", as a topmost-first test would.
    int ByIndex(Vec2 p) {
        index.Query(p, candidates);
        int best = -1;
        for (int id : candidates)
            if (id > best && Contains(shapes[id], p)) best = id;
        return best;
    }
    int ByScan(Vec2 p) const {
        for (int i = static_cast<int>(shapes.size()) - 1; i >= 0; --i)
            if (Contains(shapes[i], p)) return i;
        return -1;
    }
};

Scene& World() {
    static Scene scene(10000);
    return scene;
}

void BM_PointQuerySpatialIndex(benchmark::State& state) {
    Scene& s = World();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.ByIndex(s.points[i++ % s.points.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointQuerySpatialIndex);

void BM_PointQueryLinearScan(benchmark::State& state) {
    Scene& s = World();
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(s.ByScan(s.points[i++ % s.points.size()]));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointQueryLinearScan);

// Both in one run, alternating over the same points, so machine noise hits them alike;
// "speedup" is the scan time over the index time. A mismatch between the two answers is an error.
void BM_PointQuerySpeedup(benchmark::State& state) {
    Scene& s = World();
    using Clock = std::chrono::steady_clock;
    double indexTime = 0, scanTime = 0;
    size_t i = 0;
    for (auto _ : state) {
        constexpr int batch = 64;
        int fromIndex[batch], fromScan[batch];
        auto t0 = Clock::now();
        for (int k = 0; k < batch; ++k) fromIndex[k] = s.ByIndex(s.points[(i + k) % s.points.size()]);
        auto t1 = Clock::now();
        for (int k = 0; k < batch; ++k) fromScan[k] = s.ByScan(s.points[(i + k) % s.points.size()]);
        auto t2 = Clock::now();
        benchmark::DoNotOptimize(fromIndex);
        benchmark::DoNotOptimize(fromScan);
        for (int k = 0; k < batch; ++k)
            if (fromIndex[k] != fromScan[k]) {
                state.SkipWithError("index and scan disagree");
                return;
            }
        i += batch;
        indexTime += std::chrono::duration<double>(t1 - t0).count();
        scanTime += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["index_ns"] = indexTime * 1e9 / static_cast<double>(i);
    state.counters["scan_ns"] = scanTime * 1e9 / static_cast<double>(i);
    state.counters["speedup"] = indexTime > 0 ? scanTime / indexTime : 0;
}
BENCHMARK(BM_PointQuerySpeedup);

}  // namespace
