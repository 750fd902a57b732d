/*
 * Runs the local save and its cloud copy as one state machine around SyncState. StartUp loads the
 * local save, signs in, downloads the cloud copy and compares the GUIDs; it then sets isDone and
 * starts the autosave. From there OnPreSave uploads only in the Synced state, while Update polls
 * the provider and keeps offering the choice window in the NeedsSyncByUser state. SyncData is
 * where a copy is adopted, whether the start-up, the settings button or a console command asks for
 * it. Callbacks and routines hold the manager's pointer, so OnDestroy has to take the commands and
 * dump sections down.
 */
#include "game/persistence/CloudSaveManager.h"

#include <random>

#include "game/core/LevelManager.h"
#include "game/persistence/CloudSaveDialogs.h"
#include "game/persistence/GoogleCloudSaveProvider.h"
#include "game/persistence/SaveSerializer.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/services/DevConsole.h"
#include "platform/services/ScriptedSavedGames.h"
#include "platform/services/FolderSavedGames.h"
#include "platform/store/PreferenceStore.h"
#include "platform/text/Format.h"

namespace VeskSaveSystem::GoogleCloudSave {
QM_REGISTER_COMPONENT(CloudSaveManager);

using Platform::Log;
using AuthState = CloudSaveProvider<CloudSaveData>::AuthenticateStates;

namespace {
const char* AuthName(AuthState s) {
    switch (s) {
        case AuthState::NoRequest: return "NoRequest";
        case AuthState::Error: return "Error";
        case AuthState::Successful: return "Successful";
    }
    return "?";
}

// The JSON text of a save for the diagnostic commands (the dialect, without the cipher).
std::string JsonOf(const std::shared_ptr<CloudSaveData>& save) {
    return save ? SaveSerializer::Write(*save) : std::string("null");
}
}  // namespace

const char* CloudSaveManager::SyncStateName(SyncStates state) {
    switch (state) {
        case SyncStates::NotSyncedYet: return "NotSyncedYet";
        case SyncStates::Synced: return "Synced";
        case SyncStates::NeedsSyncByUser: return "NeedsSyncByUser";
        case SyncStates::Disabled: return "Disabled";
    }
    return "?";
}

CloudSaveManager::CloudSaveManager() {
    // Only the factory is set here; StartUp calls it later, so a replacement put in between
    // construction and the first frame is the one used.
    MakeProvider = [] { return std::make_unique<GoogleCloudSaveProvider<CloudSaveData>>(); };
}

CloudSaveManager::~CloudSaveManager() = default;

CloudSaveManager* CloudSaveManager::Instance() {
    if (auto* live = Existing()) return live;
    return Platform::FindObjectOfType<CloudSaveManager>(true);
}
CloudSaveManager* CloudSaveManager::Existing() { return dynamic_cast<CloudSaveManager*>(SaveManager::Existing()); }

std::function<void()>& CloudSaveManager::RestartGame() {
    // A local static is built at the first call, so code that sets the hook does not depend on the
    // order in which files initialise their statics.
    static std::function<void()> restart;
    return restart;
}

// SyncState and isDone are left out because they belong to the run: each start works them out
// again from the two copies.
void CloudSaveManager::Describe(Platform::FieldVisitor& f) {
    BaseSaveManager::Describe(f);
    f("LoadSaveOnAwakeName", LoadSaveOnAwakeName);
    f("AutoSaveEachTimes", AutoSaveEachTimes);
    f("UseDatabaseInEditor", UseDatabaseInEditor);
    f("SaveDataBaseInEditor", SaveDataBaseInEditor);
    f("DatabasePlayerID", DatabasePlayerID);
    f("SignInTimeoutSeconds", SignInTimeoutSeconds);
}

bool CloudSaveManager::autoSync() const { return Platform::PreferenceStore::Current().GetInt("googleSavesSynced", 0) == 1; }
void CloudSaveManager::SetAutoSync(bool value) { Platform::PreferenceStore::Current().SetInt("googleSavesSynced", value ? 1 : 0); }

std::shared_ptr<CloudSaveData> CloudSaveManager::cloudSaveData() const {
    return _cloudSaveProvider ? _cloudSaveProvider->data : nullptr;
}

bool CloudSaveManager::IsDebugLogs() {
    // -1 means not read yet. The first call fixes the answer for this manager, and a stored value
    // other than 1 counts as off.
    if (_isDebugLogs < 0) _isDebugLogs = Platform::PreferenceStore::Current().GetInt("SaveIsDebugLogs", 0) == 1 ? 1 : 0;
    return _isDebugLogs == 1;
}
void CloudSaveManager::SetIsDebugLogs(bool value) { Platform::PreferenceStore::Current().SetInt("SaveIsDebugLogs", value ? 1 : 0); }

std::string CloudSaveManager::NewGuid() {
    // An identity that must differ between devices: from the system's entropy, not from the
    // game's seeded random source.
    static thread_local std::random_device device;
    std::uniform_int_distribution<int> nibble(0, 15);
    static const char* hex = "0123456789abcdef";
    std::string guid;
    for (int i = 0; i < 32; ++i) {
        // i counts digits, not characters, so the dashes come before digits 8, 12, 16 and 20 and
        // the text is 36 characters long.
        if (i == 8 || i == 12 || i == 16 || i == 20) guid += '-';
        guid += hex[nibble(device)];
    }
    return guid;
}

void CloudSaveManager::Awake() {
    BaseSaveManager::Awake();
    // A duplicate manager stops here, before it can register a second set of dump sections and
    // commands under the same names.
    if (IsDuplicate()) return;
    syncStateDump.emplace("syncState", [this] { return Platform::StateDump::Value(SyncStateName(SyncState)); });
    saveDump.emplace("save", [this] { return DumpSave(); });
    RegisterCommands();
}

void CloudSaveManager::OnDestroy() {
    // The commands and dump sections call into this object, so they go before the base class takes
    // the save down. The provider goes last, so cloudSaveData and OnPreSave still find it during
    // the base call.
    commands.Clear();
    syncStateDump.reset();
    saveDump.reset();
    BaseSaveManager::OnDestroy();
    _cloudSaveProvider.reset();
}

void CloudSaveManager::Start() {
    if (IsDuplicate()) return;
    startUp = StartRoutine(StartUp(), "CloudSaveManager.StartUp");
}

void CloudSaveManager::Update() {
    if (_cloudSaveProvider) _cloudSaveProvider->Poll();
    // Asked again every frame until SyncData changes the state. This covers a window that is not
    // there yet, and one that was closed without a choice opens again.
    if (SyncState == SyncStates::NeedsSyncByUser) OpenSyncWindow();
}

Platform::StateDump::Value CloudSaveManager::DumpSave() {
    Platform::StateDump::Value v = Platform::StateDump::Value::object();
    v["name"] = Data().Name;
    v["successfullyLoaded"] = successfullyLoaded;
    v["successfullySaved"] = successfullySaved;
    v["isLoading"] = IsLoading;
    v["isSaving"] = IsSaving;
    v["isDone"] = isDone;
    v["autoSync"] = autoSync();
    // "NoRequest" stands both for a missing provider and for a sign-in that has not been answered.
    v["signIn"] = _cloudSaveProvider ? AuthName(_cloudSaveProvider->AuthenticateState) : "NoRequest";
    v["hasCloudCopy"] = cloudSaveData() != nullptr;
    return v;
}

Platform::Routine CloudSaveManager::StartUp() {
    // The preference is switched on at every start, so an "off" left by an earlier run does not
    // carry over into this one.
    SetAutoSync(true);
    Load(LoadSaveOnAwakeName, true);

    _cloudSaveProvider = MakeProvider ? MakeProvider() : nullptr;
    // A missing factory and a factory that returns null end the same way, with the editor
    // provider, so the rest of the routine can rely on having one.
    if (!_cloudSaveProvider) _cloudSaveProvider = std::make_unique<EditorCloudSaveProvider<CloudSaveData>>();
    _cloudSaveProvider->Init(this);
    Log::Info("Waiting for _cloudSaveProvider.AuthenticateState...");
    auto* provider = _cloudSaveProvider.get();
    // Unscaled time keeps the deadline in real seconds even when the game is paused or slowed.
    // Begun at 12 s with a timeout of 30, the wait ends at 42 s at the latest; a timeout of 0 or
    // less sets no deadline.
    double waitUntil = Platform::Engine::Get().Time().unscaledTime + SignInTimeoutSeconds;
    co_await Platform::WaitUntil([this, provider, waitUntil] {
        if (provider->AuthenticateState != AuthState::NoRequest) return true;
        return SignInTimeoutSeconds > 0 && Platform::Engine::Get().Time().unscaledTime >= waitUntil;
    });
    if (provider->AuthenticateState == AuthState::NoRequest) {
        Log::Error(Platform::Format("[Cloud Save]: no sign-in answer in {0} seconds; the cloud copy is not used in this run",
                                    SignInTimeoutSeconds));
        // The state is moved off NoRequest so that a timeout reads as a failed sign-in in the log
        // and the dump.
        provider->AuthenticateState = AuthState::Error;
    }
    Log::Info(std::string("[Cloud Save]: Authenticate State: ") + AuthName(provider->AuthenticateState));

    // The result is shared with the callback rather than kept in the routine, so an answer that
    // arrives after the routine has been stopped still writes to live memory.
    auto download = std::make_shared<int>(-1);  // -1 pending, 0 failed, 1 succeeded
    LoadCloudSave([download](bool ok) { *download = ok ? 1 : 0; });
    // Both results are needed before the GUIDs can be compared: until the local load ends, Data()
    // is not yet the player's save, and SyncData refuses to work. The download is requested even
    // after a failed sign-in, so a provider must always call back, with false if need be, or the
    // start-up stays here.
    co_await Platform::WaitUntil([this, download] { return !IsLoading && successfullyLoaded != -1 && *download != -1; });

    auto& local = Data();
    if (local.GUID.empty()) {
        // The new GUID is set in memory only and reaches the file with a later save.
        local.GUID = NewGuid();
        Log::Info("[Cloud Save]:guid of local save is null. new guid: " + local.GUID);
    }
    if (*download != 1) {
        Log::Error("[Cloud Save]: Cloud Data UnAvailable");
        // OnPreSave uploads only in the Synced state, so local saves go on while the cloud is left
        // alone. The sync button can still lead out of this state through SyncData.
        SyncState = SyncStates::Disabled;
    } else {
        auto cloud = cloudSaveData();
        // The download succeeded, so a null copy here means the account has none. A copy without a
        // GUID cannot be matched to a line of play and is treated the same way: the local save
        // takes over and the next save uploads it.
        if (!cloud || cloud->GUID.empty()) {
            Log::Info("[Cloud Save]: Cloud data null or guid is null. Auto sync on. cloud guid: " + (cloud ? cloud->GUID : std::string()));
            SyncState = SyncStates::Synced;
            SyncData(DataPointer(), false);
        } else {
            Log::Info("[Cloud Save]: Cloud data exists and auto sync on. will compare saves....");
            if (cloud->GUID == local.GUID) {
                // With equal GUIDs the local copy is kept as it is. Contents and age are not
                // compared, and the next save replaces the cloud copy.
                SyncData(DataPointer(), false);
                SyncState = SyncStates::Synced;
                Log::Info("[Cloud Save]: Saves synced successfully!");
            } else {
                Log::Error("[Cloud Save]: Saves not synced! needs sync by user");
                // Nothing is uploaded from here until the player has chosen, so both copies are
                // still there to choose from.
                SyncState = SyncStates::NeedsSyncByUser;
            }
        }
    }
    // Set only after SyncState is decided: OnPreSave checks it, so a save made during the start-up
    // does not upload.
    isDone = true;
    autoSave = StartRoutine(AutoSave(), "CloudSaveManager.AutoSave");
}

Platform::Routine CloudSaveManager::AutoSave() {
    // The interval is read again each round, so a change takes effect after the current wait. Once
    // it falls to 0.9 or less the loop ends, and raising it later does not start the routine
    // again.
    while (AutoSaveEachTimes > 0.9f) {
        if (!IsLoading && !IsSaving && DataLoaded() && isDone) {
            co_await Platform::WaitSeconds(AutoSaveEachTimes);
            if (IsDebugLogs()) Log::Info(Platform::Format("[Save]: Auto save. next autoSave is in {0} seconds ", AutoSaveEachTimes));
            Save(true);
        } else {
            // Gives the frame back while a load or save is running; without it the loop would spin
            // and never let that work finish.
            co_await Platform::WaitFrames(1);
        }
    }
}

Platform::Routine CloudSaveManager::Soak(int steps, int keys) {
    co_await Platform::WaitUntil([this] { return !IsLoading && !IsSaving && DataLoaded(); });
    // What the load brought: the step it holds, and how many bulk keys agree with that step.
    const auto& ints = Data().LikePlayerPrefs().intData;
    auto progress = ints.find("Soak.Progress");
    int from = progress == ints.end() ? 0 : progress->second;
    int agreeing = 0;
    for (int k = 0; k < keys; ++k) {
        auto it = ints.find("Soak.Bulk." + std::to_string(k));
        // A file written whole has every bulk key at the step in Soak.Progress. With progress 7
        // and keys at 7, 7 and 6, the log says 2 of 3, which shows a mixed save. At step 0 nothing
        // has been written yet, so all keys count as agreeing.
        agreeing += (from == 0 || (it != ints.end() && it->second == from)) ? 1 : 0;
    }
    Log::Info(Platform::Format("[Save]: soak resumes after step {0}; bulk keys at that step: {1} of {2}", from, agreeing, keys));
    // Steps count on from the one loaded: after step 7, a run of 5 goes through steps 8 to 12.
    for (int n = from + 1; n <= from + steps; ++n) {
        // The autosave or a console command may have started a save or load since the last step.
        // Data() is fetched again after the wait because a load or a sync can replace the save.
        co_await Platform::WaitUntil([this] { return !IsLoading && !IsSaving && DataLoaded(); });
        auto& prefs = Data().LikePlayerPrefs();
        for (int k = 0; k < keys; ++k) prefs.SetInt("Soak.Bulk." + std::to_string(k), n);
        prefs.SetInt("Soak.Progress", n);
        Log::Info(Platform::Format("[Save]: soak step {0} begins", n));
        auto outcome = std::make_shared<int>(-1);
        Save(true, [outcome](bool ok) { *outcome = ok ? 1 : 0; });
        // The next step changes no key until this save has reported, so the last "saved" line in
        // the log names a step whose outcome is known. A failed step is logged and the loop goes
        // on.
        co_await Platform::WaitUntil([outcome] { return *outcome != -1; });
        Log::Info(Platform::Format(*outcome == 1 ? "[Save]: soak step {0} saved" : "[Save]: soak step {0} failed", n));
    }
}

void CloudSaveManager::OnPreSave() {
    // The start-up must be over, the preference on and the copies in sync; if one of these fails,
    // only the local file is written.
    if (isDone && autoSync() && SyncState == SyncStates::Synced && _cloudSaveProvider) _cloudSaveProvider->Save(DataPointer());
}

// Passes on success alone; the copy itself is read afterwards through cloudSaveData(), which may
// be null even after a success. Without a provider the callback runs before this method returns.
void CloudSaveManager::LoadCloudSave(std::function<void(bool)> callback) {
    if (!_cloudSaveProvider) {
        if (callback) callback(false);
        return;
    }
    _cloudSaveProvider->Load([callback](std::shared_ptr<CloudSaveData>, bool success) {
        if (callback) callback(success);
    });
}

void CloudSaveManager::SyncData(std::shared_ptr<CloudSaveData> newData, bool reloadScene, std::shared_ptr<CloudSaveData>) {
    if (!newData) return;
    // A load that is still running would put the file's data over the copy set here. The call then
    // changes nothing, SyncState included.
    if (IsLoading) {
        Log::Error("[Cloud Save]: cannot sync while the local save loads");
        return;
    }
    Log::Info("[Cloud Save]: Data synced!");
    SetAutoSync(true);
    // A chosen cloud copy keeps its GUID: this device joins the account's line of play, so the
    // device that uploaded it finds the copies in sync too (keeping the local GUID, the two
    // devices would ask the player again at every switch). Any other copy keeps the local GUID.
    // The file keeps the local save's name: the chosen copy's own name never becomes a path.
    bool joinsCloudLine = newData == cloudSaveData() && !newData->GUID.empty();
    // Must come before SetSaveData, since Data() still has to be the old local save. With cloud
    // GUID A and local GUID B, choosing the cloud copy leaves A in place, while choosing the local
    // one keeps B, which the next save uploads over A.
    if (!joinsCloudLine) newData->GUID = Data().GUID;
    newData->Name = LoadSaveOnAwakeName;
    if (newData != DataPointer()) SetSaveData(newData);
    // Opens the way for uploads in OnPreSave and stops Update from asking for the choice window.
    SyncState = SyncStates::Synced;
    if (reloadScene) {
        if (RestartGame()) {
            RestartGame()();
        } else if (auto* levels = Quillmere::LevelManager::Instance()) {
            levels->UnloadCurrentLevel(0);
        }
    }
}

// Compares at once when a signed-in provider already holds a copy, without downloading again.
// Otherwise it signs in, downloads and then compares, each step running in the callback of the one
// before. Equal GUIDs bring up a message; different ones open the choice window, and the player's
// choice there decides.
void CloudSaveManager::ResponseSyncData() {
    auto compare = [this] {
        auto cloud = cloudSaveData();
        if (cloud && cloud->GUID == Data().GUID) {
            CloudSaveDialogs::Current().ShowInfo(CloudSaveDialogs::Localized("PopUp.Confirm.Saves.SyncSuccess", "Saves Already Synced"), "");
        } else if (cloud) {
            OpenSyncWindow();
        }
    };
    if (_cloudSaveProvider && _cloudSaveProvider->IsAuthenticated() && cloudSaveData()) {
        compare();
        return;
    }
    if (!_cloudSaveProvider) _cloudSaveProvider = MakeProvider ? MakeProvider() : nullptr;
    if (!_cloudSaveProvider) return;
    // A provider made here has not been through Init as in StartUp, so its owner is set directly.
    if (!_cloudSaveProvider->owner) _cloudSaveProvider->owner = this;
    // Looked up now and copied into the callbacks, which may run after this method has returned.
    const std::string error = CloudSaveDialogs::Localized("PopUp.Confirm.Saves.SyncError", "Error on Authenticate to cloud. Please retry later");
    _cloudSaveProvider->ManuallyAuthenticate([this, error, compare](bool signedIn) {
        if (!signedIn) {
            CloudSaveDialogs::Current().ShowInfo(error, "");
            return;
        }
        LoadCloudSave([this, error, compare](bool downloaded) {
            if (!downloaded) {
                // The added full stop tells a failed download from a failed sign-in, which shows
                // the same text without it.
                CloudSaveDialogs::Current().ShowInfo(error + ".", "");
                return;
            }
            if (cloudSaveData()) {
                compare();
                return;
            }
            // Signed in, and the account has no copy yet: the local save becomes the line of
            // play, and the next save uploads it.
            SyncData(DataPointer(), false);
            CloudSaveDialogs::Current().ShowInfo(CloudSaveDialogs::Localized("PopUp.Confirm.Saves.SyncSuccess", "Saves Already Synced"), "");
        });
    });
}

void CloudSaveManager::ResponseDeleteSave() {
    CloudSaveDialogs::Current().Confirm(
        "Delete cloud save ", "Do you really want to delete cloud saving? this action cannot be undone",
        [this] {
            // The provider is checked when the answer comes, since the dialog may stay open for a
            // while. Only the provider is asked to delete; this method does not touch the local
            // save or SyncState.
            if (_cloudSaveProvider) _cloudSaveProvider->DeleteSave();
        },
        [] {});
}

std::function<ISaveChoice*()>& CloudSaveManager::FindChoice() {
    static std::function<ISaveChoice*()> find;
    return find;
}

void CloudSaveManager::OpenSyncWindow() {
    ISaveChoice* choice = FindChoice() ? FindChoice()() : nullptr;
    // No hook, no window in the scenes and a window already open all end quietly here, which is
    // what lets Update call this every frame.
    if (!choice || choice->IsOpened()) return;
    choice->Open(cloudSaveData(), DataPointer());
}

void CloudSaveManager::RegisterCommands() {
    auto& console = Platform::DevConsole::Current();
    auto add = [&](const std::string& name, const std::string& help, Platform::DevConsole::Command command) {
        // Each registration is kept in the bag, so clearing it in OnDestroy removes the commands
        // before their captured pointer goes stale.
        commands += console.Register(name, help, std::move(command));
    };
    add("Save.Logs", "Save.Logs <on|off>: the save's verbose log from the next start", [this](const std::vector<std::string>& args) {
        bool on = false;
        if (args.empty() || !Platform::DevConsole::ParseBool(args[0], on)) {
            Log::Error("Save.Logs takes on or off");
            return;
        }
        SetIsDebugLogs(on);
    });
    add("saves.cloudData", "logs the JSON text of the cloud copy", [this](const std::vector<std::string>&) {
        Log::Info(JsonOf(cloudSaveData()));
    });
    add("saves.localData", "logs the JSON text of the local save", [this](const std::vector<std::string>&) {
        Log::Info(JsonOf(DataPointer()));
    });
    add("saves.data", "logs the JSON text of the manager's save", [this](const std::vector<std::string>&) {
        Log::Info(JsonOf(DataPointer()));
    });
    add("saves.syncState", "logs the cloud sync state", [this](const std::vector<std::string>&) {
        Log::Info(Platform::Format("[Cloud Save]: Sync status: {0}", SyncStateName(SyncState)));
    });
    add("saves.cloudGUID", "logs the cloud copy's GUID", [this](const std::vector<std::string>&) {
        auto cloud = cloudSaveData();
        Log::Info("[Cloud Save]: " + (cloud ? cloud->GUID : std::string()));
    });
    add("saves.localGUID", "logs the local save's GUID", [this](const std::vector<std::string>&) {
        Log::Info("[Cloud Save]: " + Data().GUID);
    });
    add("saves.save", "saves.save [now]: saves (on the worker, or at once with now)", [this](const std::vector<std::string>& args) {
        // Only the exact word "now" saves at once; any other argument is ignored and the save goes
        // to the worker.
        bool now = !args.empty() && args[0] == "now";
        Save(!now);
    });
    add("saves.load", "loads the local save again (its file replaces the save in memory)", [this](const std::vector<std::string>&) {
        Load(LoadSaveOnAwakeName, true);
    });
    add("saves.soak", "saves.soak <steps> <keys>: saves again and again, one step further each time (crash tests)",
        [this](const std::vector<std::string>& args) {
            int steps = 0, keys = 0;
            try {
                steps = args.size() > 0 ? std::stoi(args[0]) : 0;
                keys = args.size() > 1 ? std::stoi(args[1]) : 0;
            } catch (const std::exception&) {
                // Clearing steps makes the check below refuse the whole command, even when only
                // the second number is bad: "10 x" reads 10, fails on x and is rejected. "10"
                // alone runs ten steps with no bulk keys.
                steps = 0;
            }
            if (steps <= 0 || keys < 0 || keys > 1000000) {
                Log::Error("saves.soak takes a number of steps (1 or more) and of keys (0 to 1000000)");
                return;
            }
            // Two soaks at once would write different step numbers to the same keys and spoil the
            // count of agreeing keys.
            StopRoutine(soak);
            soak = StartRoutine(Soak(steps, keys), "CloudSaveManager.Soak");
        });
    add("saves.choose", "saves.choose <cloud|local>: what confirming a copy in the choice window does",
        [this](const std::vector<std::string>& args) {
            std::string which = args.empty() ? "" : args[0];
            auto cloud = cloudSaveData();
            if (which != "cloud" && which != "local") {
                Log::Error("saves.choose takes cloud or local");
                return;
            }
            if (!cloud) {
                Log::Error("saves.choose: there is no cloud copy to choose between");
                return;
            }
            // The cloud pointer was taken before the checks, so the copy tested for null is the
            // very one handed over. The true asks for the restart that follows a confirmed choice.
            SyncData(which == "cloud" ? cloud : DataPointer(), true, cloud);
        });
    add("saves.sync", "what the settings' sync button does", [this](const std::vector<std::string>&) { ResponseSyncData(); });
    add("saves.deleteCloud", "what the settings' delete button does (asks first)", [this](const std::vector<std::string>&) {
        ResponseDeleteSave();
    });
    add("savedgames.fake", "savedgames.fake <script|off>: e.g. signin=refuse,read=corrupt,commit=fail (from the next request on)",
        [](const std::vector<std::string>& args) {
            std::string text;
            // Arguments are joined with commas, so "signin=refuse read=corrupt" typed as two words
            // becomes the single script "signin=refuse,read=corrupt".
            for (const auto& a : args) text += (text.empty() ? "" : ",") + a;
            auto& current = Platform::SavedGamesService::Current();
            auto* fake = dynamic_cast<Platform::ScriptedSavedGames*>(&current);
            if (text == "off") {
                // Turning faults off empties the script but leaves a fake service in place; if
                // none was installed, nothing changes.
                if (fake) fake->SetScript({});
                Log::Info("saved games: no faults");
                return;
            }
            Platform::ScriptedSavedGames::Script script;
            std::string error;
            // Parsed before the service is touched, so a script with an error leaves the current
            // service and its script as they were.
            if (!Platform::ScriptedSavedGames::Parse(text, script, error)) {
                Log::Error("savedgames.fake: " + error);
                return;
            }
            if (fake) {
                // A fake already in place only gets the new script; replacing it would throw away
                // the sign-in it holds.
                fake->SetScript(script);
            } else {
                Log::Warning("savedgames.fake: the saved-games service is replaced by a fake over the account folder; "
                             "the next sign-in starts afresh");
                // The local references still name the previous service, so they must not be used
                // after this call.
                Platform::SavedGamesService::SetCurrent(std::make_unique<Platform::ScriptedSavedGames>(
                    std::make_unique<Platform::FolderSavedGames>(Platform::FolderSavedGames::AccountFolderFromSettings()), script));
            }
            Log::Info("saved games: " + text);
        });
}

}  // namespace VeskSaveSystem::GoogleCloudSave
