// Drawing 5,000 sprites a frame with the software renderer (the slowest backend the game runs
// on): building the draw list alone, and building plus rasterising it offscreen. The builder is
// the baseline; the ratio shows how much of a frame the rasteriser takes.
#include <benchmark/benchmark.h>

#include <memory>

#include "backends/sdl/SdlOffscreenBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

using namespace Platform;

namespace {

constexpr int SpriteCount = 5000;

// A scene of sprites spread over the camera's view, in a few sorting orders.
struct SpriteScene {
    Engine engine;
    Renderer renderer;
    std::vector<SpritePtr> sprites;

    SpriteScene() {
        Screen::SetSize(540, 960);
        auto* cam = SceneObject::Create("Cam")->AddComponent<Camera>();
        cam->GetTransform().SetPosition({0, 0, -10});
        for (int i = 0; i < 4; ++i) sprites.push_back(Sprite::Solid("s" + std::to_string(i), 32, 32, Color{0.2f * i, 0.5f, 1 - 0.2f * i, 0.9f}));
        Random& r = engine.GetRandom();
        for (int i = 0; i < SpriteCount; ++i) {
            auto* o = SceneObject::Create("Sprite");
            o->GetTransform().SetPosition({r.Range(-2.7f, 2.7f), r.Range(-4.8f, 4.8f), 0});
            o->GetTransform().SetRotation(r.Range(0.0f, 360.0f));
            auto* s = o->AddComponent<SpriteRenderer>();
            s->sprite = sprites[static_cast<size_t>(i) % sprites.size()];
            s->sortingOrder = i % 7;
        }
        engine.Tick(1.0 / 60);  // Awake and Start everything once
    }
};

void BM_BuildDrawList(benchmark::State& state) {
    SpriteScene scene;
    DrawList list;
    for (auto _ : state) {
        scene.renderer.BuildFrame(list);
        benchmark::DoNotOptimize(list.Commands().data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sprites"] = scene.renderer.DrawnCount();
}

void BM_DrawSoftware(benchmark::State& state) {
    SpriteScene scene;
    Backends::SdlOffscreenBackend backend(540, 960);
    scene.renderer.SetBackend(&backend);
    for (auto _ : state) scene.renderer.Render();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["sprites"] = scene.renderer.DrawnCount();
}

}  // namespace

BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawSoftware)->Unit(benchmark::kMillisecond);
