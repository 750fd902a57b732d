// The main-thread stall of an autosave (the frame that starts it and the frame that finishes it;
// the frames in between only poll a flag) for a save of 10,000 store keys and 100 level entries, next to the time of the
// whole save (until the file is on disk) in the same run, reported as the ratio
// stall / whole save. Two ways of keeping the save in memory out of the worker's hands are
// measured: a JSON snapshot taken on the main thread (the worker writes the text), and the
// whole text made on the main thread.
//
// Between two saves the game plays on: some stored values change, a few keys come and go, a
// level's record grows, and a SaveStarted listener writes its state, as the game's components
// do. A snapshot that only takes what changed is thus measured with changes to take, and the
// file is a different one each time.
//
// The game's manager also uploads every save to the cloud once the copies are in sync: with
// cloud_upload:1 the manager is the game's, synced to an account whose service answers at the
// next frame and keeps the bytes in memory (a real client sends them on its own threads).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

#include "game/episodes/CarrierLevelEpisode.h"
#include "game/persistence/BaseSaveManager.h"
#include "game/persistence/CloudSaveData.h"
#include "game/persistence/CloudSaveManager.h"
#include "game/persistence/GoogleCloudSaveProvider.h"
#include "game/persistence/StoreDictionary.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/SavedGames.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/PreferenceStore.h"

namespace {
using Clock = std::chrono::steady_clock;
using VeskSaveSystem::GoogleCloudSave::CloudSaveData;

class BenchSaveManager : public VeskSaveSystem::BaseSaveManager<CloudSaveData> {
public:
    QM_TYPE(BenchSaveManager)
};

// A signed-in account that answers at the next poll and keeps the last commit in memory.
class MemorySavedGames : public Platform::SavedGamesService {
public:
    using Status = Platform::SavedGameRequestStatus;
    void Authenticate(bool, SignInCallback done) override {
        answers.Post([done] { if (done) done(Platform::SignInStatus::Success); });
    }
    bool IsAuthenticated() const override { return true; }
    void Open(const std::string& name, Platform::SavedGameDataSource, Platform::SavedGameConflictStrategy,
              OpenCallback done) override {
        Platform::SavedGameMetadata meta;
        meta.Name = name;
        meta.IsOpen = true;
        answers.Post([done, meta] { done(Status::Success, meta); });
    }
    void Read(const Platform::SavedGameMetadata&, ReadCallback done) override {
        answers.Post([this, done] { done(Status::Success, stored); });
    }
    void Commit(const Platform::SavedGameMetadata& game, const Platform::SavedGameMetadataUpdate&, const Bytes& data,
                CommitCallback done) override {
        stored = data;
        ++commits;
        answers.Post([done, game] { if (done) done(Status::Success, game); });
    }
    void Delete(const Platform::SavedGameMetadata&, DeleteCallback done) override {
        answers.Post([done] { if (done) done(Status::Success); });
    }
    void Poll() override { answers.Deliver(); }
    int commits = 0;

private:
    Platform::SavedGamesAnswers answers;
    Bytes stored;
};

struct StallWorld {
    Platform::Engine engine;
    std::filesystem::path folder;
    VeskSaveSystem::SaveManager* manager = nullptr;
    MemorySavedGames account;
    Platform::Subscription saveStarted;
    int round = 0;

    StallWorld(bool textOnMainThread, bool cloudUpload) {
        Platform::Log::ClearSinks();
        engine.SetClock(std::make_unique<Platform::FakeClock>());
        std::random_device seed;
        folder = std::filesystem::temp_directory_path() / ("quillmere-bench-" + std::to_string(seed()));
        std::filesystem::create_directories(folder);
        Platform::DataDirectory::SetCurrent(folder);
        Platform::PreferenceStore::OpenCurrent(folder / "preferences.json");
        auto* holder = Platform::SceneObject::Create("Saves");
        if (cloudUpload) {
            auto* cloud = holder->AddComponent<VeskSaveSystem::GoogleCloudSave::CloudSaveManager>();
            cloud->DebugLogs = false;
            cloud->AutoSaveEachTimes = 0;  // the benchmark saves itself
            cloud->MakeProvider = [this] {
                return std::make_unique<VeskSaveSystem::GoogleCloudSave::GoogleCloudSaveProvider<CloudSaveData>>(&account);
            };
            manager = cloud;
            for (int frame = 0; frame < 10000 && !cloud->isDone; ++frame) {
                engine.Tick(1.0 / 60);
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            if (cloud->SyncState != VeskSaveSystem::GoogleCloudSave::CloudSaveManager::SyncStates::Synced)
                throw std::runtime_error("the bench account did not sync");
        } else {
            manager = holder->AddComponent<BenchSaveManager>();
            manager->DebugLogs = false;
            manager->Load("DefaultSave", false);
        }
        manager->SerializeOnMainThread = textOnMainThread;

        auto& prefs = manager->Data().LikePlayerPrefs();
        for (int i = 0; i < 10000; ++i) {
            std::string key = "Key." + std::to_string(i);
            switch (i % 4) {
                case 0: prefs.SetInt(key, i * 7); break;
                case 1: prefs.SetFloat(key, i * 0.25f); break;
                case 2: prefs.SetBool(key, i % 3 == 0); break;
                default: prefs.SetString(key, "02/01/2026 08:00:00 value " + std::to_string(i)); break;
            }
        }
        for (int level = 0; level < 100; ++level) {
            auto entry = manager->Data().GetData<Quillmere::CarrierLevelEpisode::NewLevelSaveData>("Level" + std::to_string(level));
            entry->SavedEpisodeIndex = level % 12;
            for (int o = 0; o < 40; ++o) entry->EpisodeData.Datas.push_back("{\"ST\":" + std::to_string(o % 6) + "}");
        }
        manager->Save(false);  // the first save makes the file, later ones keep a backup too
        for (int frame = 0; frame < 4; ++frame) engine.Tick(1.0 / 60);  // its upload's answers
        // What a component that keeps state in the save does at every save.
        saveStarted = manager->Events.SaveStarted.Add([this] {
            auto& p = manager->Data().LikePlayerPrefs();
            p.SetFloat("Statistic.TimePlayed", p.GetFloat("Statistic.TimePlayed") + 30.0f);
            p.SetString("Statistic.LastOnlineDate", "02/01/2026 08:" + std::to_string(round % 60) + ":00");
        });
    }
    // A stretch of play between two autosaves.
    void Play() {
        ++round;
        auto& prefs = manager->Data().LikePlayerPrefs();
        for (int k = 0; k < 60; ++k) {
            int i = (round * 131 + k * 167) % 10000;
            std::string key = "Key." + std::to_string(i);
            switch (i % 4) {
                case 0: prefs.SetInt(key, round + k); break;
                case 1: prefs.SetFloat(key, round * 0.5f + k); break;
                case 2: prefs.SetBool(key, (round + k) % 2 == 0); break;
                default: prefs.SetString(key, "02/01/2026 09:00:00 round " + std::to_string(round)); break;
            }
        }
        prefs.SetInt("Added." + std::to_string(round), round);
        prefs.DeleteKey("Added." + std::to_string(round - 2));
        auto entry = manager->Data().GetData<Quillmere::CarrierLevelEpisode::NewLevelSaveData>("Level" + std::to_string(round % 100));
        entry->EpisodeData.Datas.push_back("{\"ST\":" + std::to_string(round % 6) + "}");
        entry->SavedEpisodeIndex = round % 12;
    }
    ~StallWorld() {
        saveStarted = {};
        Platform::DestroyImmediate(&manager->Object());
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

void Run(benchmark::State& state, bool textOnMainThread) {
    const bool cloudUpload = state.range(0) != 0;
    StallWorld w(textOnMainThread, cloudUpload);
    const int commitsBefore = w.account.commits;
    double stall = 0, whole = 0, worstStall = 0, pollFrames = 0, startFrames = 0, finishFrames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.Play();
        state.ResumeTiming();
        auto start = Clock::now();
        w.manager->Save(true);
        double thisStall = std::chrono::duration<double>(Clock::now() - start).count();
        startFrames += thisStall;
        // The frames in between only ask whether the worker is done; the frame that finds it done
        // takes the outcome and raises the end event: that one counts as stall as well.
        double lastFrame = 0;
        while (w.manager->IsSaving) {
            std::this_thread::yield();  // the rest of a frame: not main-thread work of the save
            auto t = Clock::now();
            w.engine.Tick(1.0 / 60);
            lastFrame = std::chrono::duration<double>(Clock::now() - t).count();
            ++pollFrames;
        }
        thisStall += lastFrame;
        finishFrames += lastFrame;
        whole += std::chrono::duration<double>(Clock::now() - start).count();
        stall += thisStall;
        worstStall = std::max(worstStall, thisStall);
    }
    // The uploads' answers come at the next frames; every save must have reached the account.
    for (int frame = 0; frame < 4; ++frame) w.engine.Tick(1.0 / 60);
    if (cloudUpload && w.account.commits - commitsBefore != static_cast<int>(state.iterations()))
        state.SkipWithError("not every save was uploaded");
    double n = static_cast<double>(state.iterations());
    state.counters["stall_ms"] = stall / n * 1000;
    state.counters["whole_save_ms"] = whole / n * 1000;
    state.counters["stall_per_whole_save"] = whole > 0 ? stall / whole : 0;
    state.counters["worst_stall_ms"] = worstStall * 1000;
    state.counters["poll_frames"] = pollFrames / n;
    state.counters["start_frame_ms"] = startFrames / n * 1000;
    state.counters["finish_frame_ms"] = finishFrames / n * 1000;
}

void BM_AutosaveSnapshotOnMainThread(benchmark::State& state) { Run(state, false); }
void BM_AutosaveTextOnMainThread(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_AutosaveSnapshotOnMainThread)->ArgName("cloud_upload")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_AutosaveTextOnMainThread)->ArgName("cloud_upload")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

namespace {

// What the store's change notes cost the frames that write: setting values in the store next to
// setting them in a plain map, the same keys in the same order (a save between rounds lets the
// notes start again, as an autosave does).
void BM_StoreWritesNextToAPlainMap(benchmark::State& state) {
    std::vector<std::string> keys;
    for (int i = 0; i < 10000; ++i) keys.push_back("Key." + std::to_string(i));
    VeskSaveSystem::StoreDictionary<int> store;
    std::map<std::string, int> plain;
    for (int i = 0; i < 10000; ++i) {
        store.Set(keys[i], i);
        plain[keys[i]] = i;
    }
    double storeSeconds = 0, plainSeconds = 0;
    int round = 0;
    for (auto _ : state) {
        store.Freeze();  // the autosave before this stretch of play
        ++round;
        auto t = Clock::now();
        for (int k = 0; k < 1000; ++k) store.Set(keys[(round * 131 + k * 167) % 10000], round + k);
        storeSeconds += std::chrono::duration<double>(Clock::now() - t).count();
        t = Clock::now();
        for (int k = 0; k < 1000; ++k) plain[keys[(round * 131 + k * 167) % 10000]] = round + k;
        plainSeconds += std::chrono::duration<double>(Clock::now() - t).count();
    }
    benchmark::DoNotOptimize(plain);
    double n = static_cast<double>(state.iterations()) * 1000;
    state.counters["store_set_ns"] = storeSeconds / n * 1e9;
    state.counters["plain_map_set_ns"] = plainSeconds / n * 1e9;
    state.counters["store_vs_plain_map"] = plainSeconds > 0 ? storeSeconds / plainSeconds : 0;
}
BENCHMARK(BM_StoreWritesNextToAPlainMap)->Iterations(200);

}  // namespace
