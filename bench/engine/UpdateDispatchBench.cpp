// Per-frame cost of the engine dispatching Update and LateUpdate, against a bare loop over the
// same components, in the same order, calling only the hooks each component's type implements.
// A quarter of the components implement Update, a quarter LateUpdate, a quarter both and a
// quarter neither (renderers, colliders and data holders implement none). Both sides run in
// every iteration, in an order that alternates, so machine noise and cache warmth hit them
// alike. "engine_vs_bare" is the engine's time over the bare loop's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Engine.h"

namespace {
using namespace Platform;

struct Turner : Component {
    QM_TYPE(Turner)
    float angle = 0;
    void Update() override { angle += 0.5f; }
};
struct Follower : Component {
    QM_TYPE(Follower)
    float lag = 0;
    void LateUpdate() override { lag = lag * 0.5f + 1; }
};
struct Pulser : Component {
    QM_TYPE(Pulser)
    float phase = 0, shown = 0;
    void Update() override { phase += 0.25f; }
    void LateUpdate() override { shown = phase; }
};
struct Holder : Component {
    QM_TYPE(Holder)
    float data[4] = {};
};

struct World {
    Engine engine;
    std::vector<Component*> updaters, lateUpdaters;  // what the bare loop calls, in creation order
    std::vector<std::unique_ptr<char[]>> clutter;    // other memory between the objects

    World(int count, bool interleaved) {
        engine.SetClock(std::make_unique<FakeClock>());
        std::mt19937 rng(99);
        // Objects in groups of a thousand, as a level holds its props (and so a scene's teardown
        // does not move a list of 100,000 roots for each one it removes).
        SceneObject* group = nullptr;
        for (int i = 0; i < count; ++i) {
            if (i % 1000 == 0) group = SceneObject::Create("group");
            auto* o = SceneObject::Create("c" + std::to_string(i), group);
            switch (i % 4) {
                case 0: updaters.push_back(o->AddComponent<Turner>()); break;
                case 1: lateUpdaters.push_back(o->AddComponent<Follower>()); break;
                case 2: {
                    auto* p = o->AddComponent<Pulser>();
                    updaters.push_back(p);
                    lateUpdaters.push_back(p);
                    break;
                }
                default: o->AddComponent<Holder>();
            }
            if (interleaved) clutter.push_back(std::make_unique<char[]>(32 + rng() % 480));
        }
        engine.Tick(1.0 / 60);  // runs the Starts
    }
    void Bare() {
        for (Component* c : updaters) c->Update();
        for (Component* c : lateUpdaters) c->LateUpdate();
    }
};

void Dispatch(benchmark::State& state, bool interleaved) {
    World w(static_cast<int>(state.range(0)), interleaved);
    using Clock = std::chrono::steady_clock;
    double engineTime = 0, bareTime = 0;
    bool engineFirst = true;
    for (auto _ : state) {
        auto t0 = Clock::now();
        if (engineFirst) w.engine.Tick(1.0 / 60);
        else w.Bare();
        benchmark::ClobberMemory();
        auto t1 = Clock::now();
        if (engineFirst) w.Bare();
        else w.engine.Tick(1.0 / 60);
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        double first = std::chrono::duration<double>(t1 - t0).count();
        double second = std::chrono::duration<double>(t2 - t1).count();
        (engineFirst ? engineTime : bareTime) += first;
        (engineFirst ? bareTime : engineTime) += second;
        engineFirst = !engineFirst;
    }
    double n = static_cast<double>(state.iterations()) * static_cast<double>(state.range(0));
    state.counters["engine_ns_per_component"] = engineTime * 1e9 / n;
    state.counters["bare_ns_per_component"] = bareTime * 1e9 / n;
    state.counters["engine_vs_bare"] = bareTime > 0 ? engineTime / bareTime : 0;
}

void BM_UpdateDispatch(benchmark::State& state) { Dispatch(state, false); }
void BM_UpdateDispatchInterleaved(benchmark::State& state) { Dispatch(state, true); }
BENCHMARK(BM_UpdateDispatch)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_UpdateDispatchInterleaved)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace
