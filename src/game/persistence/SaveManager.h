#pragma once
// The save in memory and its file. Every part of the game reaches the save through the one
// instance: the key-value store (LikePlayerPrefs), the typed entries (GetData / SetData), and
// the save events, whose SaveStarted is where a component writes its state into the save.
//
// This is the untyped core of BaseSaveManager<T> (which only adds the save-root class): loading
// and writing "<data directory>/Saves/<name>.dat" on a worker started per operation and polled
// once per frame, the refusals, the events, the JSON dialect (SaveSerializer) and the XORCipher
// transform. On its own (as the tests' manager) it holds a save in memory and writes nothing
// until asked to.
//
// What protects the player's progress:
//   - the file is replaced atomically (AtomicFile): a crash leaves the old or the new file;
//   - the previous good file is kept as "<name>.dat.bak" and read when the file cannot be;
//   - a file that cannot be read is set aside ("<name>.dat.corrupt") before anything replaces it;
//   - the worker never touches the save in memory: a snapshot is taken on the main thread (the
//     key-value store's frozen dictionaries, brought up to date with the keys changed since the
//     last save; copies of the other entries), the worker makes the text, writes it and lets go
//     of the snapshot; a load hands a new save back to the main thread, which takes it after the
//     worker ends;
//   - every exit of a save or load clears the running flag, raises the end event and calls back,
//     whatever a listener, hook or callback throws.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/GeneralSingleton.h"
#include "game/persistence/BaseSaveData.h"
#include "game/persistence/SaveSerializer.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"

namespace VeskSaveSystem {

class SaveManager : public VeskPack::GeneralSingleton<SaveManager> {
public:
    QM_TYPE(SaveManager)
    // Makes a new, empty save of the root class; safe on any thread.
    using DataFactory = std::shared_ptr<BaseSaveData> (*)();

    SaveManager();
    ~SaveManager() override;

    // Fields of the component, in declaration order.
    bool UseXORCipher = true;
    bool XORCipherInEditor = false;            // not consulted
    bool XORCipherInDevelopmentBuild = false;  // not consulted
    // The setting that holds the cipher password; the password itself never lives in a document,
    // a dump or the log.
    std::string XORCipherPasswordSetting = "Save.CipherPassword";
    bool SaveOnApplicationUnfocus = true;
    bool DebugLogs = true;
    // Where the save text is made: on the main thread, or from a snapshot on the worker (the
    // default: the shorter stall). Either way the one text serves the file and the cloud upload.
    bool SerializeOnMainThread = false;

    struct SaveEvents {
        Platform::Event<> LoadStarted;
        Platform::Event<bool> LoadEnded;
        Platform::Event<> SaveStarted;
        Platform::Event<bool> SaveEnded;
    };
    SaveEvents Events;

    // Where save files go: the data directory + "/Saves/" (set when the component is created).
    static std::string DefaultPathToFolder;

    bool IsLoading = false;
    // Outcome of the last load: -1 not yet decided or running, 0 failed, 1 succeeded.
    int successfullyLoaded = -1;
    bool IsSaving = false;
    // Outcome of the last save, same coding.
    int successfullySaved = -1;

    void Describe(Platform::FieldVisitor& f) override;

    // The save in memory.
    BaseSaveData& Data() { return *localData; }
    std::shared_ptr<BaseSaveData> DataPointer() const { return localData; }
    // Replaces the save in memory (null gives a new, empty save of the root class). Refused, with
    // an error, while a load runs, and for a save of another root class.
    virtual void SetSaveData(std::shared_ptr<BaseSaveData> data);
    // A save whose name is set has been loaded.
    bool DataLoaded() const { return localData && !localData->Name.empty(); }
    // DefaultPathToFolder + Data.Name + ".dat".
    std::string nowDataPath() const;

    // Starts a load of saveName + ".dat"; onLoadCallback (may be empty) receives the outcome.
    virtual void Load(const std::string& saveName, bool multithreading, std::function<void(bool)> onLoadCallback = {});
    // Starts writing the save to nowDataPath; without multithreading the file is written before
    // this returns.
    virtual void Save(bool multithreading, std::function<void(bool)> callback = {});
    // The save as file text: the JSON dialect, transformed by the cipher when UseXORCipher is on.
    virtual std::string SerializeData(BaseSaveData& data);
    // The save read from file text (with the other-cipher fallback), or null.
    virtual std::shared_ptr<BaseSaveData> DeserializeData(const std::string& json) { return DeserializeData(json, nullptr); }
    // The same; `unreadable` is set when the text is there but neither cipher setting reads it.
    std::shared_ptr<BaseSaveData> DeserializeData(const std::string& json, bool* unreadable);

    // The file text of the save being prepared, for an upload that must carry exactly what the
    // file holds without making the text on the main thread. Between SaveStarted and the
    // hand-over to the worker, for `data` being the save in memory: true, and `then` is called
    // on the main thread in the frame that finishes the save (before SaveEnded) with the text
    // the worker made, or null when none was made. Otherwise false and `then` is dropped: the
    // caller makes the text itself (SerializeData).
    using TextReady = std::function<void(std::shared_ptr<const std::string>)>;
    bool WhenSaveTextIsMade(const BaseSaveData& data, TextReady then);

    // Raises SaveStarted: the first step of every save.
    void RaiseSaveStarted() { Events.SaveStarted.Raise(); }

    // Off for builds without threads: the worker's part then runs on the main thread at once.
    static bool UseWorkerThreads;

    // The key-value store of the save in memory (no load check).
    static BaseSaveData::LikePlayerPrefsData& LikePlayerPrefs() { return Instance()->Data().LikePlayerPrefs(); }

    // Typed entries of the save in memory. Before a successful load these report an error (they
    // still work on the empty save).
    template <class E> static std::shared_ptr<E> GetData() {
        Instance()->CheckLoaded("GET");
        return Instance()->Data().template GetData<E>();
    }
    template <class E> static std::shared_ptr<E> GetData(const std::string& id) {
        Instance()->CheckLoaded("GET");
        return Instance()->Data().template GetData<E>(id);
    }
    template <class E> static void SetData(std::shared_ptr<E> data) {
        Instance()->CheckLoaded("SET");
        Instance()->Data().template SetData<E>(std::move(data));
    }
    template <class E> static void SetData(std::shared_ptr<E> data, const std::string& id) {
        Instance()->CheckLoaded("SET");
        Instance()->Data().template SetData<E>(std::move(data), id);
    }

    // A plain file stem: what a save name must be before it becomes part of a path.
    static bool IsPlainSaveName(const std::string& name);

    // For tests: holds the next worker before it starts writing or reading, until released.
    void HoldWorkerForTest(bool hold);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    // A new, empty save of the root class (BaseSaveManager<T> makes a T). Also called on the
    // worker, so it must not touch the component.
    virtual DataFactory NewDataFactory() const {
        return [] { return std::shared_ptr<BaseSaveData>(std::make_shared<BaseSaveData>()); };
    }
    std::shared_ptr<BaseSaveData> NewData() const { return NewDataFactory()(); }
    // Puts a new, empty save of the root class in memory (for constructors of subclasses).
    void UseNewData() { localData = NewData(); }
    // True when `data` is of the root class.
    virtual bool IsRootClass(const BaseSaveData& data) const { return true; }

    // Hooks for subclasses, on the main thread: after SaveStarted, after the file is written
    // (before SaveEnded), and after LoadStarted.
    virtual void OnPreSave() {}
    virtual void OnSave() {}
    virtual void OnLoad() {}

    // The routines and the worker steps (the worker steps receive their job, never this).
    Platform::Routine SaveIE(bool multithreading, std::function<void(bool)> callback);
    Platform::Routine LoadIE(std::string saveName, bool multithreading, std::function<void(bool)> onLoadCallback);

    bool IsDebugMessages() const { return DebugLogs; }

public:
    struct Job;  // one save or load, handed to the worker

private:
    void CheckLoaded(const char* operation) const;
    std::string Password(std::string* why) const;
    std::shared_ptr<Job> MakeSaveJob();
    std::shared_ptr<Job> MakeLoadJob(const std::string& saveName);
    void BeginSave();
    void FinishSave(Job& job, const std::function<void(bool)>& callback);
    void BeginLoad();
    void FinishLoad(Job& job, const std::string& saveName, const std::function<void(bool)>& callback);
    // Runs the job's work now or on its own thread.
    void Run(const std::shared_ptr<Job>& job, bool onThread);
    // Waits for a running worker (teardown, or a focus loss during a threaded save).
    void CompleteRunningJob();
    // Held by the save and load routines: stopped before the worker ended, they still finish it.
    struct JobGuard;

    std::shared_ptr<BaseSaveData> localData;
    std::shared_ptr<Job> running;             // the job of the save or load in progress
    std::function<void(bool)> runningCallback;
    std::string runningName;
    bool mainFileGood = false;                // the file on disk was read or written whole
    bool setAsideBeforeSave = false;          // a file that could not be read is still in place
    bool holdWorker = false;
    bool preparingSave = false;               // between SaveStarted and the hand-over to the worker
    std::shared_ptr<SaveSerializer::Snapshot> preparedSnapshot;  // the snapshot of the save being prepared
    std::shared_ptr<std::string> preparedText;     // its file text, once something asked for it
    std::vector<TextReady> preparedTextWaiters;    // who waits for the text the worker makes
    bool passwordReported = false;
    Platform::RoutineHandle routine;
};

}  // namespace VeskSaveSystem
