// Per-frame cost of a carrier episode with 2,000 hidden objects under a 10 x 10 cluster grid,
// against the engine's bare per-frame dispatch of the same scene without the cluster system,
// both measured in the same run and reported as a ratio. A player's tap lands every tenth frame
// in both worlds, so the frames also carry the collect routine and, in the clustered world, the
// refresh of every cell one frame after each tap (the tap comes between two frames, so that
// refresh runs in the frame measured with the tap). Because the grid deactivates most objects, the
// engine dispatches fewer components than in the bare scene; a second baseline shows the same
// number of objects by hand without the grid, so clustered_vs_same_shown is the grid's own cost.
// Run a release build pinned to one core:
//   QM_BENCH_CPU=2 bash tools/bench.sh --benchmark_filter=Claster
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "game/core/EventsManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelSO.h"
#include "game/episodes/CarrierLevelEpisode.h"
#include "game/episodes/EpisodeClasterSystem.h"
#include "game/episodes/Level.h"
#include "game/episodes/SpriteHiddenObject.h"
#include "game/persistence/SaveManager.h"
#include "platform/assets/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/Sprite.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PreferenceStore.h"

namespace {
using namespace Quillmere;
using Clock = std::chrono::steady_clock;

constexpr int ObjectCount = 2000;
constexpr int Kinds = 40;
constexpr int TapEvery = 10;
constexpr double FrameStep = 1.0 / 60;

// The episode template: pictures spread over a 100 x 100 area, with or without the cluster system.
std::string EpisodeDocument(bool clustered) {
    Platform::Random random(7);
    nlohmann::json children = nlohmann::json::array();
    for (int i = 0; i < ObjectCount; ++i) {
        int id = 100 + i * 4;
        float x = random.Range(-49.5f, 49.5f), y = random.Range(-49.5f, 49.5f);
        children.push_back({{"name", "O" + std::to_string(i)},
                            {"id", id},
                            {"position", {x, y}},
                            {"components",
                             {{{"type", "SpriteRenderer"}, {"id", id + 1}, {"sprite", "K" + std::to_string(i % Kinds)}},
                              {{"type", "BoxCollider2D"}, {"id", id + 2}},
                              {{"type", "SpriteHiddenObject"}, {"id", id + 3}, {"SpriteRenderer", {{"ref", id + 1}}},
                               {"Collider", {{"ref", id + 2}}}}}}});
    }
    nlohmann::json components = nlohmann::json::array({{{"type", "CarrierLevelEpisode"}, {"id", 1}}});
    if (clustered)
        components.push_back({{"type", "EpisodeClasterSystem"},
                              {"id", 3},
                              {"ClasterGeneralSettings",
                               {{"ActiveAllObjectCount", 10}, {"EpisodeSize", {100, 100}}, {"Count", {10, 10}},
                                {"MaxActiveObjects", 3}, {"GroupRadius", 1.5}}}});
    return nlohmann::json{{"template", "Bench.Episode"},
                          {"root", {{"name", "Episode"}, {"id", 2}, {"components", components}, {"children", children}}}}
        .dump();
}

// One engine with the level and its episode; gone with the object.
class EpisodeWorld {
public:
    // hideByHand: without the cluster system, as many objects are shown as the grid would show
    // (300) and the rest are inactive; each tap brings one more in, outside the measured time.
    explicit EpisodeWorld(bool clustered, bool hideByHand = false) {
        Platform::Log::ClearSinks();  // the worlds are built many times; their start-up lines are noise here
        dataDir = std::filesystem::temp_directory_path() / ("quillmere-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
        Platform::DataDirectory::SetCurrent(dataDir);
        Platform::PreferenceStore::OpenCurrent(dataDir / Platform::PreferenceStore::FileName);
        Platform::Assets::Get().Clear();
        engine = std::make_unique<Platform::Engine>();
        engine->SetClock(std::make_unique<Platform::FakeClock>());
        for (int k = 0; k < Kinds; ++k) {
            std::string name = "K" + std::to_string(k);
            Platform::Assets::Get().AddResource<Platform::Sprite>(name, Platform::Sprite::Solid(name, 8, 8, Platform::Color::White()));
        }
        Platform::Assets::Get().LoadText(EpisodeDocument(clustered), "bench.template.json");
        auto made = std::make_unique<LevelSO>();
        made->SetAssetName("Bench");
        so = static_cast<LevelSO*>(Platform::Assets::Get().AddAsset(std::move(made)));
        VeskSaveSystem::SaveManager::Instance()->successfullyLoaded = 1;
        // The scene-bound managers a level runs with, so that lookups find them as in the game.
        auto* managers = Platform::SceneObject::Create("Managers");
        managers->AddComponent<GameManager>()->Levels = {so};
        managers->AddComponent<LevelManager>();
        level = Platform::SceneObject::Create("Level")->AddComponent<Level>();
        level->CarrierPrefabs = {Platform::Assets::Get().FindTemplate("Bench.Episode")};
        engine->Tick(FrameStep);
        auto t0 = Clock::now();
        level->Init(so, std::make_shared<CarrierData>());
        initSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (hideByHand) {
            int kept = 0;
            for (HiddenObjectBehaviour* o : level->CurrentEpisode()->AvailableObjects()) {
                bool keep = kept < ShownByGrid;
                kept += keep;
                if (!keep) hidden.emplace_back(&o->Object());
                o->Object().SetActive(keep);
            }
        }
        for (int i = 0; i < 120; ++i) engine->Tick(FrameStep);  // every cell refreshed at least once
    }
    ~EpisodeWorld() {
        level = nullptr;
        engine.reset();
        Platform::Assets::Get().Clear();
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // The first object the player can see, as a finger would pick one.
    HiddenObjectBehaviour* Target() const {
        for (HiddenObjectBehaviour* o : level->CurrentEpisode()->AvailableObjects())
            if (o->Object().IsActiveInHierarchy()) return o;
        return nullptr;
    }
    // Seconds spent in the frames (and their taps), not in picking the targets; tapFrames gets
    // the frames that carry a tap (and, clustered, the refresh of every cell that follows it).
    double RunFrames(int frames, double& tapFrames) {
        double spent = 0;
        for (int f = 0; f < frames; ++f) {
            HiddenObjectBehaviour* target = f % TapEvery == 0 ? Target() : nullptr;
            if (target && !hidden.empty()) {
                if (Platform::SceneObject* next = hidden.back().Get()) next->SetActive(true);
                hidden.pop_back();
            }
            auto t0 = Clock::now();
            if (target) target->Collect();
            engine->Tick(FrameStep);
            double s = std::chrono::duration<double>(Clock::now() - t0).count();
            spent += s;
            if (f % TapEvery == 0) tapFrames += s;
        }
        return spent;
    }
    int Shown() const {
        int n = 0;
        for (HiddenObjectBehaviour* o : level->CurrentEpisode()->AvailableObjects()) n += o->Object().IsActiveInHierarchy();
        return n;
    }

    static constexpr int ShownByGrid = 300;  // 100 cells x MaxActiveObjects 3
    std::filesystem::path dataDir;
    std::unique_ptr<Platform::Engine> engine;
    std::vector<Platform::Ref<Platform::SceneObject>> hidden;
    LevelSO* so = nullptr;
    Level* level = nullptr;
    double initSeconds = 0;
};

constexpr int FramesPerRound = 600;

// Rounds alternate the bare and the clustered world, so machine noise hits both alike.
void BM_ClasterFrameRatio(benchmark::State& state) {
    double clustered = 0, bare = 0, init = 0, bareInit = 0, clusteredTapFrames = 0, bareTapFrames = 0;
    double sameShown = 0, sameShownTapFrames = 0;
    int shown = 0, rounds = 0;
    for (auto _ : state) {
        {
            EpisodeWorld w(false);
            bareInit += w.initSeconds;
            bare += w.RunFrames(FramesPerRound, bareTapFrames);
        }
        {
            EpisodeWorld w(false, true);
            sameShown += w.RunFrames(FramesPerRound, sameShownTapFrames);
        }
        {
            EpisodeWorld w(true);
            init += w.initSeconds;
            double spent = w.RunFrames(FramesPerRound, clusteredTapFrames);
            clustered += spent;
            shown += w.Shown();
            state.SetIterationTime(spent / FramesPerRound);
        }
        ++rounds;
    }
    double frames = static_cast<double>(rounds) * FramesPerRound;
    state.counters["clustered_vs_bare"] = bare > 0 ? clustered / bare : 0;
    // Against the same scene with as many objects shown by hand: what the grid's work costs.
    state.counters["clustered_vs_same_shown"] = sameShown > 0 ? clustered / sameShown : 0;
    state.counters["same_shown_frame_us"] = sameShown / frames * 1e6;
    state.counters["clustered_frame_us"] = clustered / frames * 1e6;
    state.counters["bare_frame_us"] = bare / frames * 1e6;
    // The frames with a tap, where the clustered world refreshes every cell.
    state.counters["tap_frame_vs_bare"] = bareTapFrames > 0 ? clusteredTapFrames / bareTapFrames : 0;
    state.counters["tap_frame_us"] = clusteredTapFrames / (frames / TapEvery) * 1e6;
    state.counters["bare_tap_frame_us"] = bareTapFrames / (frames / TapEvery) * 1e6;
    // The other frames: the engine's dispatch and, clustered, one cell's refresh.
    double quiet = frames - frames / TapEvery;
    state.counters["quiet_frame_us"] = (clustered - clusteredTapFrames) / quiet * 1e6;
    state.counters["bare_quiet_frame_us"] = (bare - bareTapFrames) / quiet * 1e6;
    // The episode's start: building the 2,000-object copy and its save, with and without the grid.
    state.counters["init_ms"] = init / rounds * 1e3;
    state.counters["bare_init_ms"] = bareInit / rounds * 1e3;
    state.counters["shown_objects"] = static_cast<double>(shown) / rounds;
}
BENCHMARK(BM_ClasterFrameRatio)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace
