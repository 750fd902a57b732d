#pragma once
// Keeps the content packs loaded so far by name, loads a configured list at start (the loading
// screen waits for AllAssetsLoaded), fetches a level's pack when the level flow opens the
// level, unloads it when the level closes, and starts background downloads of levels that
// will soon be playable. The platform work is behind IAssetBundleLoader; by default the
// folder loader, with the delivery folder from the setting "ContentPacks.DeliveryFolder"
// (default: the pack folder of the content in use, else the source tree's content/packs) and
// the device's packs in "<data directory>/Packs".
//
// The start-up list never holds the launch for ever: each pack gets StartUpTimeoutSeconds (real
// time) to arrive, after which the start goes on without it (logged; the load goes on in the
// background and a later request reuses it). AllAssetsLoaded means the list was worked through;
// which packs actually arrived is in StartUpPacks, and the dump shows it as "packs".
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/boot/ContentPack.h"
#include "game/boot/IAssetBundleLoader.h"
#include "game/core/GeneralSingleton.h"
#include "platform/engine/Event.h"
#include "platform/services/StateDump.h"

namespace Quillmere {

class AssetBundlesManager : public VeskPack::GeneralSingleton<AssetBundlesManager> {
public:
    QM_TYPE(AssetBundlesManager)
    using BundleEvent = IAssetBundleLoader::BundleEvent;

    // Pack names loaded at start, in this order.
    std::vector<std::string> LoadAssetsOnStart;
    // Real seconds each start-up pack may take before the start goes on without it (0: for ever).
    float StartUpTimeoutSeconds = 60;

    // What became of each start-up pack, in list order.
    enum class StartUpOutcome { Pending, Loaded, Failed, TimedOut };
    struct StartUpPack {
        std::string name;
        StartUpOutcome outcome = StartUpOutcome::Pending;
    };
    const std::vector<StartUpPack>& StartUpPacks() const { return startUpPacks; }
    static const char* OutcomeName(StartUpOutcome outcome);
    // True when the named pack is loaded now (a start-up pack or a later request).
    bool IsLoaded(const std::string& assetName) const;

    // Routines of the manager. GetAssetBundle reuses a loaded pack; LoadAssetBundle always asks
    // the loader; UnloadAssetBundle forgets the pack and removes its documents.
    Platform::Routine GetAssetBundle(std::string assetName, BundleEvent bundleEvent);
    Platform::Routine LoadAssetBundle(std::string assetName, BundleEvent bundleEvent);
    Platform::Routine UnloadAssetBundle(std::string assetName, bool unloadAllLoadedObjects);

    // Class-wide entry points for the level flow and the level definitions.
    // Starts GetAssetBundle as a routine of the manager; await the handle for the answer.
    static Platform::RoutineHandle RequestAssetBundle(const std::string& assetName, BundleEvent bundleEvent);
    static Platform::RoutineHandle RequestUnloadAssetBundle(const std::string& assetName, bool unloadAll);
    static bool IsDownloaded(const std::string& assetName);
    // Starts the loader's download as a routine of the manager and returns at once.
    static void ForceDownloadAssetBundle(const std::string& assetName);
    // True once every pack of LoadAssetsOnStart was loaded (once per run of the manager).
    static bool AllAssetsLoaded();
    // The loader, created on first use.
    static IAssetBundleLoader& AssetBundleLoader();
    // The delivery folder when the setting names none: the application gives its content's packs.
    static void SetDefaultDeliveryFolder(const std::string& folder);
    // Replaces the loader (another platform, tests); the packs loaded so far stay.
    static void SetAssetBundleLoader(std::unique_ptr<IAssetBundleLoader> loader);

    // Loaded packs by name (a pack that no longer exists is loaded again on the next request).
    const std::map<std::string, std::shared_ptr<ContentPack>>& LoadedAssetBundles() const { return loadedAssetBundles; }
    // Logs the loaded packs (the console command "AssetBundles.PrintNowLoaded").
    void PrintNowLoaded() const;

    void Describe(Platform::FieldVisitor& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Platform::Routine StartUp();
    IAssetBundleLoader& Loader();

    std::map<std::string, std::shared_ptr<ContentPack>> loadedAssetBundles;
    std::unique_ptr<IAssetBundleLoader> assetBundleLoader;
    bool allAssetsLoaded = false;
    std::vector<StartUpPack> startUpPacks;
    std::optional<Platform::StateDumpSection> packsDump;
    Platform::Subscription printCommand;  // "AssetBundles.PrintNowLoaded"
    Platform::Subscription endDownloadSubscription;
};

}  // namespace Quillmere
