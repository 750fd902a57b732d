// Loading scene documents, against a raw JSON parse of the same text in the same run:
//   raw             nlohmann::json::parse of the text
//   parse           our ParseJson (errors named by document and line)
//   load            Assets::LoadText: parse, check and keep the scene document
//   load_and_build  load, then build the scene's objects (teardown is not timed)
// on a generated 2,000-object scene and on the built-in start scene. The four sides take turns
// in an order that rotates from one iteration to the next. Counters: each side's time per load
// and its ratio to the raw parse ("load_vs_raw" and so on).
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/ContentLoader.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Document.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteLoader.h"
#include "platform/render/Sprite.h"

using namespace Platform;

namespace {

// 200 props, each a root with nine parts: sprites, colliders, a few turned and scaled, a few
// inactive, references between parts of a prop.
std::string GeneratedScene(int props) {
    Json objects = Json::array();
    long long id = 1;
    for (int p = 0; p < props; ++p) {
        Json root = {{"name", "Prop " + std::to_string(p)},
                     {"id", id++},
                     {"position", {(p % 20) * 0.5, (p / 20) * 0.8, 0}},
                     {"components", Json::array()}};
        Json children = Json::array();
        long long firstChild = id;
        for (int c = 0; c < 9; ++c) {
            long long childId = id++;
            long long spriteId = id++;
            Json child = {{"name", "Part " + std::to_string(c)},
                          {"id", childId},
                          {"position", {c * 0.1, c * -0.05, 0}},
                          {"components",
                           {{{"type", "SpriteRenderer"},
                             {"id", spriteId},
                             {"sprite", "Bench" + std::to_string(c % 4)},
                             {"sortingOrder", c},
                             {"color", "#ffeecc"},
                             {"flipX", c % 2 == 1}}}}};
            if (c % 3 == 0) child["rotation"] = c * 10;
            if (c % 4 == 0) child["scale"] = {0.8, 0.8, 1};
            if (c == 8) child["active"] = false;
            if (c % 2 == 0) child["components"].push_back({{"type", "BoxCollider2D"}, {"id", id++}, {"size", {0.4, 0.3}}});
            else child["components"].push_back({{"type", "CircleCollider2D"}, {"id", id++}, {"radius", 0.2}, {"isTrigger", c == 5}});
            children.push_back(child);
        }
        root["components"].push_back({{"type", "SpriteRenderer"}, {"id", id++}, {"sprite", "Bench0"}, {"sortingOrder", -1}});
        root["children"] = children;
        (void)firstChild;
        objects.push_back(root);
    }
    return Json{{"scene", "BenchScene"}, {"objects", objects}}.dump(1);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct LoadWorld {
    Engine engine;
    std::string text;
    std::string sceneName;
    int objects = 0;

    explicit LoadWorld(bool startScene) {
        engine.SetClock(std::make_unique<FakeClock>());
        Log::ClearSinks();  // warnings and errors only: a benchmark's output stays readable
        Log::AddSink(std::make_shared<ConsoleLogSink>(LogLevel::Warning));
        Screen::SetSize(540, 960);
        Assets::Get().Clear();
        if (startScene) {
            // The content's sprites, layers and documents; its text sheets are not needed to build.
            Quillmere::App::ContentInfo info;
            std::string folder = std::string(QM_SOURCE_DIR) + "/content";
            Quillmere::App::ContentLoader::ReadManifest(folder, info);
            if (!info.sortingLayers.empty()) SortingLayers::SetNames(info.sortingLayers);
            SpriteLoader::LoadFolder(folder, "builtin");
            Assets::Get().LoadFolder(folder, "builtin");
            sceneName = info.startScene;
            text = ReadText(folder + "/scenes/" + sceneName + ".json");
        } else {
            for (int i = 0; i < 4; ++i)
                Assets::Get().AddResource<Sprite>("Bench" + std::to_string(i),
                                                  Sprite::Solid("Bench" + std::to_string(i), 16, 16, Color::White()));
            sceneName = "BenchScene";
            text = GeneratedScene(200);
        }
    }
    ~LoadWorld() { Assets::Get().Clear(); }

    bool Load() { return Assets::Get().LoadText(text, sceneName + ".json", "bench"); }
    // Loads and builds; the built scene is handed back for untimed teardown.
    Scene* LoadAndBuild() {
        if (!Load()) return nullptr;
        const SceneDocument* doc = Assets::Get().FindScene(sceneName);
        Scene& scene = engine.CreateScene(sceneName);
        BuildResult r = BuildScene(doc->root, doc->document, scene);
        if (!r.ok) {
            engine.UnloadSceneImmediate(&scene);
            return nullptr;
        }
        return &scene;
    }
};

int CountObjects(const SceneObject& o) {
    int n = 1;
    for (size_t i = 0; i < o.ChildCount(); ++i) n += CountObjects(*o.Child(i));
    return n;
}

void BM_DocumentLoad(benchmark::State& state) {
    LoadWorld w(state.range(0) == 1);
    using Clock = std::chrono::steady_clock;
    double times[4] = {};
    int objects = 0;
    long long round = 0;
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) {
            int side = static_cast<int>((k + round) % 4);
            Scene* built = nullptr;
            bool ok = true;
            auto t0 = Clock::now();
            switch (side) {
                case 0: {
                    Json j = Json::parse(w.text);
                    benchmark::DoNotOptimize(j);
                    break;
                }
                case 1: {
                    Json j;
                    std::string error;
                    ok = ParseJson(w.text, w.sceneName + ".json", j, error);
                    benchmark::DoNotOptimize(j);
                    break;
                }
                case 2: ok = w.Load(); break;
                default: ok = (built = w.LoadAndBuild()) != nullptr;
            }
            times[side] += std::chrono::duration<double>(Clock::now() - t0).count();
            if (!ok) {
                state.SkipWithError("the scene did not load");
                return;
            }
            if (built) {
                objects = 0;
                for (SceneObject* root : built->RootObjects()) objects += CountObjects(*root);
                w.engine.UnloadSceneImmediate(built);
            }
        }
        ++round;
    }
    double n = static_cast<double>(state.iterations());
    const char* names[4] = {"raw", "parse", "load", "load_and_build"};
    for (int s = 0; s < 4; ++s) state.counters[std::string(names[s]) + "_us"] = times[s] * 1e6 / n;
    for (int s = 1; s < 4; ++s) state.counters[std::string(names[s]) + "_vs_raw"] = times[0] > 0 ? times[s] / times[0] : 0;
    state.counters["objects"] = objects;
    state.counters["bytes"] = static_cast<double>(w.text.size());
}
// 0: the generated 2,000-object scene; 1: the built-in start scene.
BENCHMARK(BM_DocumentLoad)->ArgName("start_scene")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
