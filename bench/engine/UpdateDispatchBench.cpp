// Per-frame cost of the engine dispatching Update to 10,000 components, against a plain loop of
// virtual calls over the same components, measured in the same run and reported as a ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"

namespace {
using namespace Platform;

struct Spinner : Component {
    QM_TYPE(Spinner)
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

struct World {
    Engine engine;
    std::vector<Spinner*> spinners;
    explicit World(int count) {
        engine.SetClock(std::make_unique<FakeClock>());
        for (int i = 0; i < count; ++i) {
            auto* o = SceneObject::Create("s" + std::to_string(i));
            spinners.push_back(o->AddComponent<Spinner>());
        }
        engine.Tick(1.0 / 60);  // runs the Starts
    }
    void PlainLoop() {
        for (Component* c : spinners) c->Update();
    }
};

void BM_EngineTick(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    for (auto _ : state) w.engine.Tick(1.0 / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineTick)->Arg(10000);

void BM_PlainVirtualLoop(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        w.PlainLoop();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

// Both in one run, alternating, so machine noise hits them alike.
void BM_DispatchRatio(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    double engineTime = 0, plainTime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        w.engine.Tick(1.0 / 60);
        auto t1 = Clock::now();
        w.PlainLoop();
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        engineTime += std::chrono::duration<double>(t1 - t0).count();
        plainTime += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["engine_vs_plain"] = plainTime > 0 ? engineTime / plainTime : 0;
}
BENCHMARK(BM_DispatchRatio)->Arg(10000);
}  // namespace
