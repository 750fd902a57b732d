#pragma once
// The game's save manager: the local save of BaseSaveManager, and on top of it the cloud copy.
// On its first frame it loads the local save, signs the player in, downloads the cloud copy and
// decides whether the two copies belong to one line of play (the GUID); then it autosaves, and
// every local save uploads the cloud copy while the two are in sync. When they are not, the
// player chooses in CloudSaveSyncWindow.
//
// A cloud copy that is there but cannot be read is never taken for no copy: the run then stays
// Disabled (nothing is uploaded over it). The sign-in answer is waited for at most
// SignInTimeoutSeconds (real time), after which it counts as failed.
//
// Scripts see "syncState" and "save" in the dump, and the console has the diagnostic commands
// ("Save.Logs", "saves.cloudData", "saves.localData", "saves.data", "saves.syncState",
// "saves.cloudGUID", "saves.localGUID") and the ones that act ("saves.save", "saves.load",
// "saves.sync", "saves.choose", "saves.deleteCloud", "saves.soak", "savedgames.fake").
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/persistence/BaseSaveManager.h"
#include "game/persistence/CloudSaveData.h"
#include "game/persistence/CloudSaveProvider.h"
#include "platform/services/StateDump.h"

namespace VeskSaveSystem::GoogleCloudSave {

// The choice between the two copies (CloudSaveSyncWindow) as the manager sees it.
class ISaveChoice {
public:
    virtual ~ISaveChoice() = default;
    virtual bool IsOpened() const = 0;
    virtual void Open(std::shared_ptr<CloudSaveData> cloudData, std::shared_ptr<CloudSaveData> localData) = 0;
};

class CloudSaveManager : public BaseSaveManager<CloudSaveData> {
public:
    QM_TYPE(CloudSaveManager)
    enum class SyncStates { NotSyncedYet = 0, Synced = 1, NeedsSyncByUser = 2, Disabled = 3 };
    static const char* SyncStateName(SyncStates state);

    CloudSaveManager();
    ~CloudSaveManager() override;

    // Fields after those of BaseSaveManager, in declaration order.
    std::string LoadSaveOnAwakeName = "DefaultSave";
    float AutoSaveEachTimes = 30;          // seconds; 0.9 or less: no autosave
    bool UseDatabaseInEditor = false;      // not consulted
    bool SaveDataBaseInEditor = false;     // not consulted
    std::string DatabasePlayerID = "EditorPlayer";  // not consulted
    SyncStates SyncState = SyncStates::NotSyncedYet;
    bool isDone = false;
    // Real seconds the start-up waits for the sign-in answer (0: for ever).
    float SignInTimeoutSeconds = 30;

    // The single instance, when the game's save manager is a CloudSaveManager (never made here:
    // null when the scenes hold none).
    static CloudSaveManager* Instance();
    static CloudSaveManager* Existing();

    void Describe(Platform::FieldVisitor& f) override;

    // The device preference "googleSavesSynced" (1 = on).
    bool autoSync() const;
    void SetAutoSync(bool value);
    // The provider's copy, or null without a provider.
    std::shared_ptr<CloudSaveData> cloudSaveData() const;
    // The device preference "SaveIsDebugLogs", read once per run; the setter only writes it.
    bool IsDebugLogs();
    void SetIsDebugLogs(bool value);

    CloudSaveProvider<CloudSaveData>* Provider() const { return _cloudSaveProvider.get(); }
    // Makes the provider the start-up uses; a test or the driver can put another in place.
    std::function<std::unique_ptr<CloudSaveProvider<CloudSaveData>>()> MakeProvider;
    // What a confirmed choice does after SyncData: restart the game on the chosen save (the boot
    // flow sets it; without one, the current level is unloaded).
    static std::function<void()>& RestartGame();
    // Finds the choice window of the loaded scenes (set by CloudSaveSyncWindow).
    static std::function<ISaveChoice*()>& FindChoice();

    // Asks the provider for the cloud copy; callback(success) when the answer arrives.
    void LoadCloudSave(std::function<void(bool)> callback);
    // Makes newData the local save, with the local GUID and the local save's name.
    void SyncData(std::shared_ptr<CloudSaveData> newData, bool reloadScene, std::shared_ptr<CloudSaveData> oldData = nullptr);
    // The player asked to sync (settings button).
    void ResponseSyncData();
    // The player asked to delete the cloud copy (settings button).
    void ResponseDeleteSave();

    // The GUID form: 32 lower-case hexadecimal digits in groups 8-4-4-4-12.
    static std::string NewGuid();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnPreSave() override;

private:
    Platform::Routine StartUp();
    Platform::Routine AutoSave();
    // The crash tests' loop: step n sets every "Soak.Bulk.<k>" key and "Soak.Progress" to n, then
    // saves on the worker and waits for it; each begin and end is logged.
    Platform::Routine Soak(int steps, int keys);
    void RegisterCommands();
    Platform::StateDump::Value DumpSave();
    void OpenSyncWindow();

    std::unique_ptr<CloudSaveProvider<CloudSaveData>> _cloudSaveProvider;
    int _isDebugLogs = -1;
    std::optional<Platform::StateDumpSection> syncStateDump;
    std::optional<Platform::StateDumpSection> saveDump;
    Platform::SubscriptionBag commands;  // each removes only its own command
    Platform::RoutineHandle startUp;
    Platform::RoutineHandle autoSave;
    Platform::RoutineHandle soak;
};

}  // namespace VeskSaveSystem::GoogleCloudSave
