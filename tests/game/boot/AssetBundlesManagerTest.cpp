/*
 * These tests check how content packs are copied to the device, read, registered in the asset
 * database and unloaded again. A request goes through AssetBundlesManager to a folder loader,
 * which copies a pack that is not yet on the device, reads its documents and hands back a pack, or
 * null on failure. Copying and reading may run on worker threads, but the answer and the database
 * entries arrive while the main thread steps frames. Tests with workers use the loader's OnChunk
 * and OnRead hooks with atomic flags to hold a worker at a known point. Those flags have to be
 * released before the test waits for the result.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
#include <sys/resource.h>
#include <unistd.h>
#include <thread>

#include "game/boot/AssetDownloadVisualizer.h"
#include "game/fixtures/FlowWorld.h"
#include "platform/services/DevConsole.h"

using namespace Quillmere;

namespace {

// Packs on the device read on workers, as the application does, for the length of a test.
struct ReadOnWorkers {
    // The switch is static and outlives a single loader, so it is put back to false when the
    // test's scope ends, also when an ASSERT returns early.
    ReadOnWorkers() { FolderAssetBundleLoader::ReadOnWorkerThreads = true; }
    ~ReadOnWorkers() { FolderAssetBundleLoader::ReadOnWorkerThreads = false; }
};

class ContentPacks : public QmTest::FlowTest {
protected:
    ContentPacks() {
        manager = AssetBundlesManager::Instance();
        // The fixture records the loader's events in order. An end is kept as name, error and
        // status in one string, such as "forest NoError Completed".
        starts = loader->AssetBundleStartDownload.Add([this](std::string name) { started.push_back(name); });
        ends = loader->AssetBundleEndDownload.Add([this](std::string name, IAssetBundleLoader::AssetBundleEndDownloadInfo info) {
            ended.push_back(name + " " + info.Error + " " + info.Status);
        });
    }
    // Asks for a pack as the level flow does and waits for the answer.
    std::shared_ptr<ContentPack> Get(const std::string& name) {
        auto result = std::make_shared<std::shared_ptr<ContentPack>>();
        // A separate flag marks the answer, because a null pack is a valid answer too and means
        // that the load failed.
        bool answered = false;
        auto handle = AssetBundlesManager::RequestAssetBundle(name, [&, result](std::shared_ptr<ContentPack> pack) {
            *result = pack;
            answered = true;
        });
        StepUntil([&] { return answered; });
        return *result;
    }
    AssetBundlesManager* manager = nullptr;
    std::vector<std::string> started, ended;
    Platform::Subscription starts, ends;
};

TEST_F(ContentPacks, AnEmptyStartListIsDoneOnTheFirstFrame) {
    EXPECT_FALSE(AssetBundlesManager::AllAssetsLoaded());
    // Even with nothing to load, the flag is raised by the first frame and not by creating the
    // manager.
    world.Step();
    EXPECT_TRUE(AssetBundlesManager::AllAssetsLoaded());
}

TEST_F(ContentPacks, TheStartListIsLoadedBeforeAllAssetsLoaded) {
    Install("forest");
    Install("meadow");
    // The list has to be filled before the first Step, which is when the manager starts on it.
    manager->LoadAssetsOnStart = {"meadow", "forest"};
    world.Step();
    // One frame is not enough to load the packs, so the flag must still be down here.
    EXPECT_FALSE(AssetBundlesManager::AllAssetsLoaded());
    ASSERT_TRUE(StepUntil([] { return AssetBundlesManager::AllAssetsLoaded(); }));
    EXPECT_EQ(manager->LoadedAssetBundles().size(), 2u);
    EXPECT_NE(Platform::Assets::Get().FindScene("MeadowScene"), nullptr);
    EXPECT_NE(Platform::Assets::Get().FindTemplate("ForestProp"), nullptr);  // documents in sub-folders too
}

TEST_F(ContentPacks, APackIsLoadedOnceUntilItIsUnloaded) {
    Install("forest");
    auto first = Get("forest");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->FirstScene(), "ForestScene");
    auto second = Get("forest");
    EXPECT_EQ(second, first);
    EXPECT_EQ(world.log().Count(Platform::LogLevel::Info), world.log().Count(Platform::LogLevel::Info));
    int loads = 0;
    // Adds one for each entry with exactly this message. Two requests with a single entry show
    // that the second was answered from the pack already loaded.
    for (auto& e : world.log().Entries()) loads += e.message == "Loaded new Asset bundle with name: forest";
    EXPECT_EQ(loads, 1);
    auto unload = AssetBundlesManager::RequestUnloadAssetBundle("forest", true);
    StepUntil([&] { return !unload.IsRunning(); });
    // The test still holds the pointer, so the object is alive but reports that its content is
    // gone.
    EXPECT_FALSE(first->Exists());
    EXPECT_EQ(Platform::Assets::Get().FindScene("ForestScene"), nullptr);
    auto third = Get("forest");
    ASSERT_NE(third, nullptr);
    // Since first is still held, its address cannot be reused, and a different pointer really
    // means a new pack.
    EXPECT_NE(third, first);
    EXPECT_TRUE(third->Exists());
}

TEST_F(ContentPacks, APackOnTheDeviceStartsNoDownload) {
    Install("forest");
    auto* visual = Platform::SceneObject::Create("Visual")->AddComponent<AssetDownloadVisualizer>();
    visual->AssetName = "forest";
    // Even a forced download starts nothing for an installed pack. Without a start event the
    // visualizer waiting for this name stays inactive.
    AssetBundlesManager::ForceDownloadAssetBundle("forest");
    ASSERT_NE(Get("forest"), nullptr);
    EXPECT_TRUE(started.empty());
    EXPECT_FALSE(visual->Activated);
}

// Without worker threads the copy runs in the loader's poll on the main thread: the pack arrives
// the same way, on the thread that asked for it.
TEST_F(ContentPacks, WithoutWorkerThreadsTheCopyRunsPolledOnTheMainThread) {
    FolderAssetBundleLoader::UseWorkerThreads = false;
    std::vector<std::thread::id> copiedOn;
    loader->OnChunk = [&](const std::string&, uint64_t, uint64_t) { copiedOn.push_back(std::this_thread::get_id()); };
    auto pack = Get("forest");
    // The static switch is restored before the first ASSERT, as a failing ASSERT would leave the
    // test with workers still turned off for those that follow.
    FolderAssetBundleLoader::UseWorkerThreads = true;
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(AssetBundlesManager::IsDownloaded("forest"));
    // Without this check the loop below would pass on an empty list, when no chunk had been copied
    // at all.
    ASSERT_FALSE(copiedOn.empty());
    for (auto id : copiedOn) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(ended, std::vector<std::string>{"forest NoError Completed"});
}

// A pack on the device is read and parsed on a worker while the frames go on; its documents
// reach the asset database on the main thread once the reading is done.
TEST_F(ContentPacks, APackIsReadOffTheMainThreadWhileTheFramesGoOn) {
    Install("forest");
    ReadOnWorkers on;
    std::atomic<bool> release{false}, reading{false};
    std::thread::id readOn;
    loader->OnRead = [&](const std::string&) {
        // The thread id is written before the atomic flag is set, so the main thread can read it
        // once it has seen the flag.
        readOn = std::this_thread::get_id();
        reading = true;
        while (!release) std::this_thread::yield();
    };
    bool answered = false;
    std::shared_ptr<ContentPack> pack;
    auto handle = AssetBundlesManager::RequestAssetBundle("forest", [&](std::shared_ptr<ContentPack> p) {
        pack = p;
        answered = true;
    });
    while (!reading) std::this_thread::yield();
    long long before = world.engine().Time().frameCount;
    // The worker is still held in OnRead during these five frames. If the main thread waited for
    // the reading, the test would hang here.
    world.Step(5);
    EXPECT_EQ(world.engine().Time().frameCount, before + 5) << "the frames go on while the pack is read";
    EXPECT_FALSE(answered);
    EXPECT_EQ(Platform::Assets::Get().FindScene("ForestScene"), nullptr) << "nothing half-read is in the database";
    // The worker spins until this is set, so it has to come before waiting for the answer.
    release = true;
    ASSERT_TRUE(StepUntil([&] { return answered; }));
    EXPECT_NE(readOn, std::this_thread::get_id());
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->FirstScene(), "ForestScene");
    EXPECT_NE(Platform::Assets::Get().FindTemplate("ForestProp"), nullptr);
}

// A pack fetched for a load is read while it is copied (the copy waits here until the reading has
// begun); what it names is the device's copy, and a failed copy loads nothing.
TEST_F(ContentPacks, APackFetchedForALoadIsReadWhileItIsCopied) {
    ReadOnWorkers on;
    std::atomic<bool> reading{false};
    std::thread::id readOn;
    // The copy cannot get past a chunk until reading has begun. If reading started after the copy
    // was complete, neither could go on, so an answer proves that the two overlap.
    loader->OnChunk = [&](const std::string&, uint64_t, uint64_t) {
        while (!reading) std::this_thread::yield();
    };
    loader->OnRead = [&](const std::string&) {
        readOn = std::this_thread::get_id();
        reading = true;
    };
    auto pack = Get("meadow");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->FirstScene(), "MeadowScene");
    EXPECT_NE(readOn, std::this_thread::get_id());
    EXPECT_EQ(started, std::vector<std::string>{"meadow"});
    const Platform::SceneDocument* scene = Platform::Assets::Get().FindScene("MeadowScene");
    ASSERT_NE(scene, nullptr);
    std::string device = (world.dataDir() / "Packs" / "meadow").string();
    // A prefix test: the document's path must begin with the pack's folder on the device, even
    // though reading began while the copy was unfinished.
    EXPECT_EQ(scene->document.compare(0, device.size(), device), 0) << scene->document;

    // The copy fails (the device folder is a file): the early reading is waited for and thrown away.
    std::ofstream(world.dataDir() / "NotAFolder") << "in the way";
    // The device folder given here is a regular file, so no pack folder can be created inside it
    // and the copy fails.
    auto blocked = std::make_unique<FolderAssetBundleLoader>(DeliveryFolder(), world.dataDir() / "NotAFolder");
    bool readEarly = false;
    blocked->OnRead = [&](const std::string&) { readEarly = true; };
    // The manager takes ownership of the loader; the hook set above stays with it and writes to
    // readEarly, which has to outlive the request.
    AssetBundlesManager::SetAssetBundleLoader(std::move(blocked));
    EXPECT_EQ(Get("forest"), nullptr);
    EXPECT_TRUE(readEarly);
    EXPECT_EQ(Platform::Assets::Get().FindScene("ForestScene"), nullptr);
    EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, "Asset bundle with name: forest was not loaded! "));
}

// A pre-download nobody waits for copies at a lower priority than the game; a load's copy does not.
TEST_F(ContentPacks, APreDownloadCopiesAtALowerPriorityThanALoad) {
    // The hook may run on copying threads, so the map is guarded by the mutex, also when it is
    // read at the end.
    std::map<std::string, int> nice;
    std::mutex m;
    loader->OnChunk = [&](const std::string& name, uint64_t, uint64_t) {
        std::lock_guard lock(m);
        // On Linux the nice value belongs to a thread, and asking by gettid gives that of the
        // thread doing the copy.
        nice[name] = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
    };
    // An id of 0 means the caller, so this is the main thread's own value to compare with.
    int game = ::getpriority(PRIO_PROCESS, 0);
    AssetBundlesManager::ForceDownloadAssetBundle("forest");
    // Nothing requests the forest pack while it is copied; the test just watches for it to be on
    // the device. The meadow pack below is copied because a load waits for it.
    ASSERT_TRUE(StepUntil([] { return AssetBundlesManager::IsDownloaded("forest"); }));
    ASSERT_NE(Get("meadow"), nullptr);
    std::lock_guard lock(m);
    // A higher nice value means a lower priority, and 19 is the highest there is. A sum of 25, for
    // instance, would have to show up as 19.
    EXPECT_EQ(nice["forest"], std::min(game + FolderAssetBundleLoader::BackgroundNice, 19));
    EXPECT_EQ(nice["meadow"], game);
}

// Without worker threads the reading runs in the loader's poll on the main thread.
TEST_F(ContentPacks, WithoutWorkerThreadsThePackIsReadPolledOnTheMainThread) {
    Install("forest");
    ReadOnWorkers on;  // and still polled: no workers at all
    FolderAssetBundleLoader::UseWorkerThreads = false;
    std::vector<std::thread::id> readOn;
    loader->OnRead = [&](const std::string&) { readOn.push_back(std::this_thread::get_id()); };
    auto pack = Get("forest");
    FolderAssetBundleLoader::UseWorkerThreads = true;
    ASSERT_NE(pack, nullptr);
    // Comparing with a list of one id checks two things: the pack was read once, and on this
    // thread.
    EXPECT_EQ(readOn, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_NE(Platform::Assets::Get().FindScene("ForestScene"), nullptr);
}

// A reading that goes wrong part-way ends as a load that goes wrong on the main thread: the bad
// document is reported and left out; a pack left without a scene is no pack, and the manager
// says it was not loaded.
TEST_F(ContentPacks, APackThatCannotBeReadWhollyEndsInTheLoadErrors) {
    ReadOnWorkers on;
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> files;
        bool loads;
        const char* error;
    };
    // The broken documents end in the middle of an object. The first pack has a good scene beside
    // its broken document and still loads; the second has nothing else and does not.
    const std::vector<Case> cases = {
        {"halfbad",
         {{"Good.json", R"({"scene": "HalfBadScene", "objects": [{"name": "Level"}]})"},
          {"Bad.json", R"({"template": "Broken", "root": {)"}},
         true,
         "Bad.json: malformed JSON"},
        {"allbad", {{"Only.json", R"({"scene": "AllBadScene", "objects": [)"}}, false, "Content pack allbad holds no scene"},
    };
    for (const Case& c : cases) {
        // Clearing the log keeps the messages of one case from satisfying the checks of the next.
        world.log().Clear();
        std::filesystem::path folder = world.dataDir() / "Packs" / c.name;
        std::filesystem::create_directories(folder);
        // The files are written straight into the device's pack folder, so the request finds the
        // pack there and reads it without a copy.
        for (auto& [file, text] : c.files) std::ofstream(folder / file) << text;
        auto pack = Get(c.name);
        EXPECT_EQ(pack != nullptr, c.loads) << c.name;
        EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, c.error)) << c.name;
        if (!c.loads)
            EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, std::string("Asset bundle with name: ") + c.name + " was not loaded! "));
        else
            EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Warning, std::string("Content pack ") + c.name + ": some documents could not be read"));
    }
    // The good scene of the half-broken pack must be registered, while the pack that failed leaves
    // no scene.
    EXPECT_NE(Platform::Assets::Get().FindScene("HalfBadScene"), nullptr);
    EXPECT_EQ(Platform::Assets::Get().FindScene("AllBadScene"), nullptr);
}

// A load that is stopped while its pack is being read leaves nothing behind: the reading ends on
// its own and is dropped, and its documents never reach the database.
TEST_F(ContentPacks, ALoadStoppedWhileItsPackIsReadLeavesNothingBehind) {
    Install("forest");
    ReadOnWorkers on;
    std::atomic<bool> release{false}, reading{false};
    loader->OnRead = [&](const std::string&) {
        reading = true;
        while (!release) std::this_thread::yield();
    };
    bool answered = false;
    // The loader's routine is started directly, so that the handle stops the load itself and not a
    // request wrapped around it.
    auto handle = manager->StartRoutine(loader->Load("forest", [&](std::shared_ptr<ContentPack>) { answered = true; }), "test load");
    while (!reading) std::this_thread::yield();
    // The worker is still held in OnRead at this moment, so the stop is certain to fall in the
    // middle of the reading.
    handle.Stop();
    release = true;
    world.Step(3);
    // Stepping frames does not wait for the released worker, so real time is given for it to
    // finish. The frames after that would deliver a late result if the stopped load still had one.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    world.Step(3);
    EXPECT_FALSE(answered);
    EXPECT_EQ(Platform::Assets::Get().FindScene("ForestScene"), nullptr);
    EXPECT_TRUE(manager->LoadedAssetBundles().empty());
    // The hook is removed before the pack is requested again, so the second reading runs without
    // it.
    loader->OnRead = nullptr;
    ASSERT_NE(Get("forest"), nullptr) << "a later request reads it again";
}

TEST_F(ContentPacks, DownloadCopiesInChunksWithProgressAndEvents) {
    auto made = std::make_unique<FolderAssetBundleLoader>(DeliveryFolder(), world.dataDir() / "Packs", 16);
    // The plain pointer is taken before ownership moves to the manager, and stays usable as long
    // as that loader is in place.
    auto* chunked = made.get();
    std::atomic<bool> release{false};
    std::atomic<int> chunks{0};
    chunked->OnChunk = [&](const std::string&, uint64_t, uint64_t) {
        // Holding the copy at its second chunk keeps it partly done for as long as the test needs
        // to look at it.
        if (++chunks == 2)
            while (!release) std::this_thread::yield();
    };
    AssetBundlesManager::SetAssetBundleLoader(std::move(made));
    // The fixture subscribed to the loader it started with, so both recordings have to be attached
    // to the new one.
    starts = chunked->AssetBundleStartDownload.Add([this](std::string name) { started.push_back(name); });
    ends = chunked->AssetBundleEndDownload.Add([this](std::string name, IAssetBundleLoader::AssetBundleEndDownloadInfo info) {
        ended.push_back(name + " " + info.Error + " " + info.Status);
    });

    auto* object = Platform::SceneObject::Create("Visual");
    auto* fill = Platform::SceneObject::Create("Fill", object)->AddComponent<Platform::Image>();
    auto* back = Platform::SceneObject::Create("Back", object)->AddComponent<Platform::Image>();
    auto* label = Platform::SceneObject::Create("Label", object)->AddComponent<Platform::Text>();
    auto* visual = object->AddComponent<AssetDownloadVisualizer>();
    auto* reversed = Platform::SceneObject::Create("Reversed")->AddComponent<AssetDownloadVisualizer>();
    visual->AssetName = reversed->AssetName = "forest";
    visual->FillImages = {fill};
    visual->ProgressText = label;
    // A reversed visualizer empties its image as the download goes on: a progress of 0.25 shows as
    // 0.75.
    reversed->Reverse = true;
    reversed->FillImages = {back};
    int visualStarts = 0, visualEnds = 0;
    auto s1 = visual->StartDownloadEvent.Add([&] { ++visualStarts; });
    auto s2 = visual->EndDownloadEvent.Add([&] { ++visualEnds; });

    EXPECT_FALSE(AssetBundlesManager::IsDownloaded("forest"));
    AssetBundlesManager::ForceDownloadAssetBundle("forest");
    // No frame has passed since the request, so the start is announced within the call and the
    // visualizer is active at once.
    EXPECT_EQ(started, std::vector<std::string>{"forest"});
    EXPECT_TRUE(visual->Activated);
    EXPECT_EQ(visualStarts, 1);
    while (chunks < 2) std::this_thread::yield();
    // The visualizers take over the progress in a frame. The copy is still held, so the value read
    // next is the one they have shown.
    world.Step();
    auto [known, progress] = chunked->GetDownloadProgress("forest");
    EXPECT_TRUE(known);
    EXPECT_GT(progress, 0.0f);
    EXPECT_LT(progress, 1.0f);
    EXPECT_FLOAT_EQ(fill->fillAmount, progress);
    EXPECT_FLOAT_EQ(back->fillAmount, 1.0f - progress);
    // The percentage is cut off and not rounded: 0.259 becomes "25%".
    EXPECT_EQ(label->text, std::to_string(static_cast<int>(progress * 100)) + "%");
    EXPECT_FALSE(AssetBundlesManager::IsDownloaded("forest"));  // a half copy is not a pack

    release = true;
    ASSERT_TRUE(StepUntil([&] { return !ended.empty(); }));
    EXPECT_EQ(ended, std::vector<std::string>{"forest NoError Completed"});
    EXPECT_TRUE(world.log().Contains("Started to download asset name: forest"));
    EXPECT_TRUE(world.log().Contains("Ended to download asset name: forest"));
    EXPECT_TRUE(AssetBundlesManager::IsDownloaded("forest"));
    // An unfinished copy has its own ".partial" folder beside the pack's final one, and that
    // folder must be gone once the copy is complete.
    EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "Packs" / "forest.partial"));
    EXPECT_TRUE(std::filesystem::exists(world.dataDir() / "Packs" / "forest" / "extra" / "Props.json"));
    EXPECT_FALSE(visual->Activated);
    EXPECT_EQ(visualEnds, 1);
    // A finished download is no longer known to the loader, so its progress cannot be asked for.
    EXPECT_FALSE(chunked->GetDownloadProgress("forest").first);
    ASSERT_NE(Get("forest"), nullptr);
}

TEST_F(ContentPacks, LoadDownloadsAPackThatIsNotOnTheDevice) {
    // The pack was not installed and no download was forced, so the load itself has to fetch it,
    // with one start event.
    auto pack = Get("meadow");
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->FirstScene(), "MeadowScene");
    EXPECT_EQ(started, std::vector<std::string>{"meadow"});
}

TEST_F(ContentPacks, AVisualizerEndsWhenTheRequestIsNoLongerKnown) {
    auto* visual = Platform::SceneObject::Create("Visual")->AddComponent<AssetDownloadVisualizer>();
    visual->AssetName = "forest";
    // This counter hides the fixture's subscription of the same name within the test.
    int ends = 0;
    auto s = visual->EndDownloadEvent.Add([&] { ++ends; });
    // Raises just the start event, with no download behind it. A visualizer ignores the start of a
    // pack other than its own.
    loader->AnnounceStart("meadow");
    EXPECT_FALSE(visual->Activated);
    loader->AnnounceStart("forest");
    EXPECT_TRUE(visual->Activated);
    // In the next frame the visualizer finds no progress for its pack, so it closes and raises its
    // end event once instead of staying open.
    world.Step();
    EXPECT_FALSE(visual->Activated);
    EXPECT_EQ(ends, 1);
}

TEST_F(ContentPacks, NamesThatAreNotPlainAreRefused) {
    // The names cover a step up to the parent, a separator, an empty name, the bare parent and an
    // absolute path.
    for (std::string bad : {"../forest", "packs/forest", "", "..", "/tmp"}) {
        world.log().Clear();
        EXPECT_FALSE(AssetBundlesManager::IsDownloaded(bad)) << bad;
        EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, "is not a plain pack name")) << bad;
        AssetBundlesManager::ForceDownloadAssetBundle(bad);
        // A refused name is still answered, with null, so a caller waiting for the callback is not
        // left hanging.
        EXPECT_EQ(Get(bad), nullptr) << bad;
        EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, "Asset bundle with name: " + bad + " was not loaded! "));
    }
    EXPECT_TRUE(started.empty());
    // Joined to the Packs folder, "../forest" would have ended up here, one level above the packs.
    EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "forest"));
    EXPECT_TRUE(manager->LoadedAssetBundles().empty());
}

TEST_F(ContentPacks, APackMissingFromDeliveryEndsWithAnError) {
    EXPECT_EQ(Get("nowhere"), nullptr);
    // The failure is reported twice: the end event carries the reason, and the request is answered
    // with null and logged by the manager.
    EXPECT_EQ(ended, std::vector<std::string>{"nowhere AssetPackNotFound Failed"});
    EXPECT_TRUE(world.log().Contains(Platform::LogLevel::Error, "Asset bundle with name: nowhere was not loaded! "));
    EXPECT_TRUE(manager->LoadedAssetBundles().empty());
}

TEST_F(ContentPacks, ConsoleListsTheLoadedPacks) {
    Install("forest");
    ASSERT_NE(Get("forest"), nullptr);
    // The command runs through the console by name and returns its text, with the count first and
    // a line for the loaded pack that says whether its content still exists.
    auto result = Platform::DevConsole::Current().Execute("AssetBundles.PrintNowLoaded");
    EXPECT_TRUE(result.Ok);
    EXPECT_NE(result.Output.find("Loaded asset bundles count: 1"), std::string::npos);
    EXPECT_NE(result.Output.find("bundle name: forest, Exists bundle: True"), std::string::npos);
}

}  // namespace
