/*
 * Loads content packs by name, remembers the loaded ones in a map and works through a start-up
 * list. A request runs through GetAssetBundle, which answers from the map or awaits
 * LoadAssetBundle, which in turn awaits the loader; each hands the pack, or null after a failure,
 * to the callback it was given. Update polls the loader every frame while these routines wait. The
 * static request functions run their routines on the manager instance.
 */
#include "game/boot/AssetBundlesManager.h"

#include "game/boot/FolderAssetBundleLoader.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/DevConsole.h"
#include "platform/services/Settings.h"
#include "platform/store/DataDirectory.h"
#include "platform/text/Format.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(AssetBundlesManager);

using Platform::Log;

namespace {
std::string& PackDeliveryFolderDefault() {
    static std::string folder = std::string(QM_SOURCE_DIR) + "/content/packs";
    return folder;
}

std::unique_ptr<IAssetBundleLoader> DefaultPackLoader() {
    // The setting wins over the default folder. Both are read only when the default loader is
    // built, so later changes do not reach a loader that already exists.
    std::string delivery = Platform::Settings::Get("ContentPacks.DeliveryFolder", PackDeliveryFolderDefault());
    return std::make_unique<FolderAssetBundleLoader>(delivery, Platform::DataDirectory::Current().Root() / "Packs");
}
}  // namespace

void AssetBundlesManager::SetDefaultDeliveryFolder(const std::string& folder) {
    // An empty name brings back the built-in folder.
    PackDeliveryFolderDefault() = folder.empty() ? std::string(QM_SOURCE_DIR) + "/content/packs" : folder;
}

IAssetBundleLoader& AssetBundlesManager::Loader() {
    // Made on first need, so a loader installed earlier through SetAssetBundleLoader keeps the
    // default from being built.
    if (!assetBundleLoader) assetBundleLoader = DefaultPackLoader();
    return *assetBundleLoader;
}

IAssetBundleLoader& AssetBundlesManager::AssetBundleLoader() { return Instance()->Loader(); }

void AssetBundlesManager::SetAssetBundleLoader(std::unique_ptr<IAssetBundleLoader> loader) {
    AssetBundlesManager* manager = Instance();
    // The subscription belongs to the old loader's event, so it is dropped before the assignment
    // destroys that loader.
    manager->endDownloadSubscription.Reset();
    manager->assetBundleLoader = std::move(loader);
}

bool AssetBundlesManager::AllAssetsLoaded() {
    AssetBundlesManager* manager = Existing();
    return manager && manager->allAssetsLoaded;
}

const char* AssetBundlesManager::OutcomeName(StartUpOutcome outcome) {
    switch (outcome) {
        case StartUpOutcome::Pending: return "pending";
        case StartUpOutcome::Loaded: return "loaded";
        case StartUpOutcome::Failed: return "failed";
        case StartUpOutcome::TimedOut: return "timedOut";
    }
    return "?";
}

bool AssetBundlesManager::IsLoaded(const std::string& assetName) const {
    auto it = loadedAssetBundles.find(assetName);
    // An entry alone is not enough: its pack may be null or no longer exist, and GetAssetBundle
    // would then load it again.
    return it != loadedAssetBundles.end() && it->second && it->second->Exists();
}

void AssetBundlesManager::Describe(Platform::FieldVisitor& f) {
    f("LoadAssetsOnStart", LoadAssetsOnStart);
    f("StartUpTimeoutSeconds", StartUpTimeoutSeconds, 0.0f, 86400.0f);
}

void AssetBundlesManager::Awake() {
    GeneralSingleton::Awake();
    if (IsDuplicate()) return;
    packsDump.emplace("packs", [this] {
        Platform::StateDump::Value startUp = Platform::StateDump::Value::array();
        for (const StartUpPack& p : startUpPacks) startUp.push_back({{"name", p.name}, {"outcome", OutcomeName(p.outcome)}});
        Platform::StateDump::Value loaded = Platform::StateDump::Value::array();
        for (const auto& [name, pack] : loadedAssetBundles)
            if (pack && pack->Exists()) loaded.push_back(name);
        return Platform::StateDump::Value{{"allAssetsLoaded", allAssetsLoaded}, {"startUp", startUp}, {"loaded", loaded}};
    });
    printCommand = Platform::DevConsole::Current().Register(
        "AssetBundles.PrintNowLoaded", "Lists the loaded content packs", [this](const std::vector<std::string>&) { PrintNowLoaded(); });
}

// Both registrations hold callbacks that use this manager, so they must not outlast it.
void AssetBundlesManager::OnDestroy() {
    printCommand.Reset();
    packsDump.reset();
}

void AssetBundlesManager::Start() { StartRoutine(StartUp(), "AssetBundlesManager.StartUp"); }

void AssetBundlesManager::Update() {
    // Does not create a loader: until something asks for a pack there is nothing to poll.
    if (assetBundleLoader) assetBundleLoader->Poll();
}

Platform::Routine AssetBundlesManager::StartUp() {
    // Download errors reach the visualizers through the loader's event; the manager only listens.
    endDownloadSubscription = Loader().AssetBundleEndDownload.Add([](std::string, IAssetBundleLoader::AssetBundleEndDownloadInfo) {});
    // A copy, since the routine spans many frames and index i must keep matching startUpPacks even
    // if the public list changes.
    std::vector<std::string> names = LoadAssetsOnStart;
    startUpPacks.clear();
    for (const std::string& name : names) startUpPacks.push_back({name, StartUpOutcome::Pending});
    for (size_t i = 0; i < names.size(); ++i) {
        // The record is updated whenever the pack arrives, also after its time-out.
        BundleEvent record = [this, i](std::shared_ptr<ContentPack> pack) {
            // Captures an index instead of a reference and checks it, because a late pack may
            // report after the list was rebuilt.
            if (i < startUpPacks.size()) startUpPacks[i].outcome = pack ? StartUpOutcome::Loaded : StartUpOutcome::Failed;
        };
        Platform::RoutineHandle load = StartRoutine(GetAssetBundle(names[i], record), "StartUp " + names[i]);
        float timeout = StartUpTimeoutSeconds;
        // With a time-out of 30 and a clock at 12, the wait ends at 42 at the latest. A time-out
        // of 0 sets no limit, so the wait lasts as long as the load runs.
        double until = Platform::Engine::Get().Time().unscaledTime + timeout;
        std::function<bool()> settled = [load, timeout, until] {
            return !load.IsRunning() || (timeout > 0 && Platform::Engine::Get().Time().unscaledTime >= until);
        };
        co_await Platform::WaitUntil(settled);
        // Asks the routine and not the clock: a load that finishes in the same frame as the limit
        // keeps the outcome it recorded.
        if (load.IsRunning()) {
            startUpPacks[i].outcome = StartUpOutcome::TimedOut;
            Log::Error(Platform::Format("Content pack \"{0}\" did not arrive within {1} seconds; the start goes on without it "
                                        "(it keeps loading in the background)",
                                        names[i], timeout));
        }
    }
    // Means that the list has been worked through, not that each pack arrived; failures and
    // time-outs show only in startUpPacks.
    allAssetsLoaded = true;
}

// The parameters are taken by value because the routine outlives the call that starts it, and a
// caller's reference could be gone after the first wait.
Platform::Routine AssetBundlesManager::GetAssetBundle(std::string assetName, BundleEvent bundleEvent) {
    auto it = loadedAssetBundles.find(assetName);
    if (it == loadedAssetBundles.end() || !it->second || !it->second->Exists()) {
        // The slot is shared with the callback, so it stays valid for whichever of the two lasts
        // longer.
        auto delivered = std::make_shared<std::shared_ptr<ContentPack>>();
        BundleEvent receive = [delivered](std::shared_ptr<ContentPack> pack) { *delivered = std::move(pack); };
        co_await LoadAssetBundle(assetName, receive);
        if (*delivered) loadedAssetBundles[assetName] = *delivered;
        else loadedAssetBundles.erase(assetName);  // nothing is kept for a failed load: the next request tries again
    }
    // Looked up afresh because the map may have changed during the await, which makes the earlier
    // iterator unusable. A failed load finds no entry and reports null.
    auto found = loadedAssetBundles.find(assetName);
    if (bundleEvent) bundleEvent(found == loadedAssetBundles.end() ? nullptr : found->second);
}

// Leaves the map alone and only logs and passes on the result; storing the pack is up to
// GetAssetBundle.
Platform::Routine AssetBundlesManager::LoadAssetBundle(std::string assetName, BundleEvent bundleEvent) {
    auto delivered = std::make_shared<std::shared_ptr<ContentPack>>();
    BundleEvent receive = [delivered](std::shared_ptr<ContentPack> pack) { *delivered = std::move(pack); };
    co_await Loader().Load(assetName, receive);
    if (*delivered) Log::Info("Loaded new Asset bundle with name: " + (*delivered)->Name());
    else Log::Error("Asset bundle with name: " + assetName + " was not loaded! ");
    if (bundleEvent) bundleEvent(*delivered);
}

Platform::Routine AssetBundlesManager::UnloadAssetBundle(std::string assetName, bool unloadAllLoadedObjects) {
    auto it = loadedAssetBundles.find(assetName);
    // Unloading a name that is not in the map ends quietly.
    if (it == loadedAssetBundles.end()) co_return;
    // Keeps the pack alive past the erase. The entry goes first, so no lookup can return a pack
    // that is being unloaded.
    std::shared_ptr<ContentPack> pack = it->second;
    loadedAssetBundles.erase(it);
    // The pack's scene is unloaded by its owner first; what is left are its documents.
    if (pack) pack->Unload();
    co_await Platform::WaitFrames(1);
}

Platform::RoutineHandle AssetBundlesManager::RequestAssetBundle(const std::string& assetName, BundleEvent bundleEvent) {
    AssetBundlesManager* manager = Instance();
    // Started on the manager, so the load does not hang on the caller's object. The callback also
    // comes for a pack that is already loaded, then without using the loader.
    return manager->StartRoutine(manager->GetAssetBundle(assetName, std::move(bundleEvent)), "GetAssetBundle " + assetName);
}

Platform::RoutineHandle AssetBundlesManager::RequestUnloadAssetBundle(const std::string& assetName, bool unloadAll) {
    AssetBundlesManager* manager = Instance();
    return manager->StartRoutine(manager->UnloadAssetBundle(assetName, unloadAll), "UnloadAssetBundle " + assetName);
}

bool AssetBundlesManager::IsDownloaded(const std::string& assetName) { return AssetBundleLoader().IsDownloaded(assetName); }

void AssetBundlesManager::ForceDownloadAssetBundle(const std::string& assetName) {
    AssetBundlesManager* manager = Instance();
    // Only the loader's Download runs here: the map is untouched, so IsLoaded gives the same
    // answer as before.
    manager->StartRoutine(manager->Loader().Download(assetName), "Download " + assetName);
}

void AssetBundlesManager::PrintNowLoaded() const {
    // Counts all entries, including packs that no longer exist, so it can exceed the "loaded" list
    // in the dump; the lines below tell them apart.
    Log::Info("Loaded asset bundles count: " + std::to_string(loadedAssetBundles.size()));
    for (auto& [name, pack] : loadedAssetBundles)
        Log::Info(Platform::Format("bundle name: {0}, Exists bundle: {1}", name, pack && pack->Exists()));
}

}  // namespace Quillmere
