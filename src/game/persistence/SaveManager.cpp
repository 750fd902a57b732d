/*
 * Loads and saves the game's save as one Job per operation. The main thread prepares the job, Run
 * executes its work on a thread or in place, and the matching Finish method takes the outcome,
 * updates the state and notifies callers. The threaded path goes through a routine that polls the
 * job's done flag, while CompleteRunningJob cuts the wait short by joining the worker. Begin,
 * Make, Run and Finish must follow in that order, because each relies on state the previous one
 * set. Worker code collects its messages in the job, and the main thread logs them.
 */
#include "game/persistence/SaveManager.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "game/persistence/SaveSerializer.h"
#include "game/persistence/XORCipher.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/services/Settings.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DataDirectory.h"

namespace VeskSaveSystem {
QM_REGISTER_COMPONENT(SaveManager);

using Platform::Log;
using Platform::LogEntry;
using Platform::LogLevel;

// Empty until Awake fills it; jobs copy it, so a load or save needs Awake to have run first.
std::string SaveManager::DefaultPathToFolder;
bool SaveManager::UseWorkerThreads = true;

namespace {

// How the text of a file is transformed: the cipher when it is on and its password usable.
struct Cipher {
    // A password can be present while this is false; Deserialize then uses it for its second
    // attempt.
    bool on = false;
    std::string password;
};

using Messages = std::vector<LogEntry>;

// Messages are collected rather than logged, since this code may run on the worker; the main
// thread writes them out later.
void Note(Messages& m, LogLevel level, std::string text) { m.push_back({level, std::move(text)}); }

// With the cipher off the text passes through unchanged; a failed transform gives an empty
// optional and fills the error.
std::optional<std::string> Transform(const std::string& text, const Cipher& cipher, std::string& error) {
    if (!cipher.on) return text;
    return XORCipher::Transform(text, cipher.password, &error);
}

// Reads file text into a new save: the cipher setting first, then the other one. `failed` tells
// an unreadable text from an empty one (both give null).
std::shared_ptr<BaseSaveData> Deserialize(const std::string& raw, const Cipher& cipher, bool debugLogs,
                                          SaveManager::DataFactory make, Messages& messages, bool& failed,
                                          std::vector<std::string>& warnings) {
    failed = false;
    if (debugLogs) Note(messages, LogLevel::Info, "[Local Save] data to Deserialize: " + raw);
    // Three results: a save; null with an error for text that cannot be parsed; null with the
    // error untouched for an empty text. The callers below tell the last two apart by whether the
    // error is empty.
    auto attempt = [&](const std::string& text, std::string& error) -> std::shared_ptr<BaseSaveData> {
        // A fresh object for each attempt, so a parse that fails halfway leaves nothing behind in
        // the next one.
        auto data = make();
        auto outcome = SaveSerializer::Read(text, *data);
        if (!outcome.Ok()) {
            error = outcome.error;
            return nullptr;
        }
        warnings = std::move(outcome.warnings);
        if (outcome.kind == SaveSerializer::Outcome::Kind::Empty) return nullptr;
        return data;
    };
    std::string error;
    std::string first;
    bool transformed = true;
    if (auto t = Transform(raw, cipher, error)) first = std::move(*t);
    else transformed = false;
    std::shared_ptr<BaseSaveData> data;
    if (transformed) {
        data = attempt(first, error);
        // Null without an error means an empty text, which is a valid answer, so the other cipher
        // setting is not tried.
        if (data || error.empty()) return data;
    }
    // The transform is its own inverse: the other cipher setting reads the raw text when the
    // cipher is on, and the transformed one when it is off.
    Note(messages, LogLevel::Error, "[Local Save]: Save deserialization error. There will be an attempt to use a XORCipher \n" + error);
    std::string second;
    bool otherUsable = true;
    // Example: a file written as plain JSON while the password was unusable, read later with the
    // cipher on. The first attempt scrambles it and fails to parse; this one parses the raw text.
    if (cipher.on) {
        second = raw;
    } else if (!cipher.password.empty()) {
        std::string transformError;
        if (auto t = XORCipher::Transform(raw, cipher.password, &transformError)) second = std::move(*t);
        else {
            otherUsable = false;
            error = transformError;
        }
    } else {
        otherUsable = false;
        error = "no usable cipher password to try";
    }
    if (otherUsable) {
        // The first attempt's error must go, or an empty text in this attempt would be taken for
        // an unreadable one.
        error.clear();
        data = attempt(second, error);
        if (data || error.empty()) return data;
    }
    Note(messages, LogLevel::Error, "[Local Save]: Save deserialization by XORCipher error! \n" + error);
    failed = true;
    return nullptr;
}

bool ReadWhole(const std::filesystem::path& file, std::string& out, std::string& error) {
    std::error_code ec;
    // Directories and other non-files are refused before fopen, which can succeed on a directory
    // on some platforms.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "\"" + file.string() + "\" is not a file";
        return false;
    }
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        error = "cannot open \"" + file.string() + "\" for reading: " + std::strerror(errno);
        return false;
    }
    out.clear();
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    // fread returns 0 both at the end of the file and on an error; ferror tells which. The message
    // is built before fclose, which may change errno.
    bool failed = std::ferror(f) != 0;
    if (failed) error = "cannot read \"" + file.string() + "\": " + std::strerror(errno);
    std::fclose(f);
    return !failed;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
    std::filesystem::path out = p;
    // Appends instead of replacing the extension: "a.dat" with ".bak" becomes "a.dat.bak".
    out += suffix;
    return out;
}

}  // namespace

// One save or load. The main thread fills it, the worker works on it alone, and the main thread
// reads it again only after the worker has ended.
struct SaveManager::Job {
    enum class Kind { Save, Load };
    Kind kind = Kind::Save;
    std::filesystem::path folder;
    std::string name;
    Cipher cipher;
    bool debugLogs = false;

    // Save.
    std::shared_ptr<SaveSerializer::Snapshot> snapshot;
    // Ready file text, already transformed, when it was made on the main thread; when null, the
    // worker makes it from the snapshot.
    std::shared_ptr<std::string> text;
    bool keepBackup = false;
    bool setAsideFirst = false;
    bool keepText = false;                       // someone waits for the text made
    std::shared_ptr<const std::string> madeText;  // the file text, when kept
    std::vector<TextReady> textWaiters;          // main thread only: before Run and after the worker

    // Load.
    DataFactory make = nullptr;
    // Made by the worker and moved into the manager by FinishLoad.
    std::shared_ptr<BaseSaveData> data;
    // True only when the save came from the main file, not from its backup or a new one.
    bool mainGood = false;
    // An unreadable main file could not be moved away; the next save has to try again before
    // writing.
    bool stillUnreadable = false;

    // Outcome: 1 succeeded, 0 failed.
    int outcome = 0;
    Messages messages;
    std::thread thread;
    // Set after Work has returned, and polled by the routines; atomic because two threads use it
    // without a lock.
    std::atomic<bool> done{false};
    bool finished = false;  // the main thread has taken the outcome

    std::mutex holdMutex;
    std::condition_variable holdSignal;
    // Guarded by holdMutex once the worker is running.
    bool held = false;

    std::filesystem::path File() const { return folder / (name + ".dat"); }
    std::filesystem::path Backup() const { return WithSuffix(File(), ".bak"); }

    // Runs on the worker or, without threads, on the main thread. Standard exceptions stop here
    // and become a failed outcome, because one that left a thread's function would end the
    // process.
    void Work() {
        {
            std::unique_lock lock(holdMutex);
            holdSignal.wait(lock, [this] { return !held; });
        }
        try {
            if (kind == Kind::Save) SaveToFile();
            else LoadJson();
        } catch (const std::exception& e) {
            Note(messages, LogLevel::Exception, std::string(e.what()) + " (SaveManager worker)");
            outcome = 0;
        }
        // What the save was written from goes here, on the worker, not in the frame that
        // finishes the save; this also lets go of the store's frozen dictionaries, so the next
        // save only brings them up to date.
        snapshot.reset();
        text.reset();
    }
    // The flag changes under the mutex, so a worker that has just tested it and is about to sleep
    // cannot miss the signal. Releasing a job that is not held does no harm.
    void Release() {
        {
            std::lock_guard lock(holdMutex);
            held = false;
        }
        holdSignal.notify_all();
    }

    // Records the failure for the main thread to log; the worker steps discard the returned false
    // and simply leave.
    bool Fail(const std::string& step, const std::string& error) {
        Note(messages, LogLevel::Exception, error + " (SaveManager." + step + ")");
        outcome = 0;
        return false;
    }

    // Moves an unreadable file aside; true when it is out of the way.
    bool SetAside(const std::filesystem::path& file) {
        std::string error;
        if (auto aside = Platform::AtomicFile::SetAside(file, error)) {
            Note(messages, LogLevel::Warning,
                 "[Local Save]: the unreadable file \"" + file.filename().string() + "\" is kept as \"" + aside->string() + "\"");
            return true;
        }
        Note(messages, LogLevel::Error,
             "[Local Save]: the unreadable file \"" + file.string() + "\" could not be set aside: " + error);
        return false;
    }

    // SaveToFileInThread. The text comes first: an upload waiting for it gets it even when the
    // file cannot be written.
    void SaveToFile() {
        // Text made on the main thread is used as it is. Transforming it again would undo the
        // cipher, because the transform is its own inverse.
        std::shared_ptr<const std::string> content = text;
        if (!content) {
            std::string plain;
            SaveSerializer::Dump(SaveSerializer::ToJson(*snapshot), plain);
            std::string error;
            auto t = Transform(plain, cipher, error);
            if (!t) return (void)Fail("SerializeData", error);
            content = std::make_shared<const std::string>(std::move(*t));
        }
        // Shares the text rather than copying it, and comes before the first file operation so
        // that a disk error cannot withhold it.
        if (keepText) madeText = content;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return (void)Fail("SaveToFileInThread", "cannot create \"" + folder.string() + "\": " + ec.message());
        const auto file = File();
        // Only after a load that left an unreadable file in place. If the file has vanished since,
        // there is nothing to move and the save goes on.
        if (setAsideFirst && std::filesystem::exists(file, ec) && !SetAside(file))
            return (void)Fail("SaveToFileInThread", "the unreadable save file is not overwritten while it cannot be set aside");
        Platform::AtomicFile::Options options;
        // Asked for only when the present file is known to be good; otherwise an empty or damaged
        // file would replace a backup that may be the last readable copy.
        if (keepBackup) options.backup = Backup();
        std::string error, warning;
        if (!Platform::AtomicFile::Replace(file, *content, options, error, &warning))
            return (void)Fail("SaveToFileInThread", error);
        if (!warning.empty()) Note(messages, LogLevel::Warning, "[Local Save]: " + warning);
        // Reached only after the replacement succeeded; each earlier exit leaves the outcome at 0.
        outcome = 1;
    }

    // LoadJsonInThread.
    void LoadJson() {
        if (name.empty()) return (void)Fail("LoadJsonInThread", "save name is null!");
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return (void)Fail("LoadJsonInThread", "cannot create \"" + folder.string() + "\": " + ec.message());
        const auto file = File();
        // A first load creates an empty file. It then reads as empty text, so the backup is tried
        // and, without one, a new save results, and the load succeeds.
        if (!std::filesystem::exists(file, ec)) {
            std::ofstream create(file, std::ios::binary);
            if (!create) return (void)Fail("LoadJsonInThread", "cannot create \"" + file.string() + "\"");
        }
        std::string raw, error;
        if (!ReadWhole(file, raw, error)) {
            // A file that cannot be read fails the load here, without trying the backup;
            // FinishLoad then supplies a new save.
            stillUnreadable = !SetAside(file);
            return (void)Fail("LoadJsonInThread", error);
        }
        bool failed = false;
        std::vector<std::string> warnings;
        data = Deserialize(raw, cipher, debugLogs, make, messages, failed, warnings);
        if (data) {
            mainGood = true;
        } else {
            // Only unreadable text is moved aside. An empty file stays where it is, as it holds
            // nothing to keep.
            if (failed) stillUnreadable = !SetAside(file);
            data = LoadBackup(failed ? "cannot be read" : "is empty", warnings);
        }
        for (auto& w : warnings) Note(messages, LogLevel::Warning, "[Local Save]: [" + name + "] " + w);
        // Neither the file nor the backup held a save: a new one is used, and this still counts as
        // success.
        if (!data) data = make();
        // The requested name replaces any name read from the text, so a later save goes back to
        // the file it was loaded from.
        data->Name = name;
        // The store's frozen copy is made here, so the first save after the load only takes
        // what changed since.
        SaveSerializer::FreezeStores(*data);
        outcome = 1;
    }

    // The backup when it holds a save; an unreadable backup is set aside as well.
    std::shared_ptr<BaseSaveData> LoadBackup(const char* why, std::vector<std::string>& warnings) {
        // Runs after the main file gave no save. Null means that the backup is missing, empty or
        // unreadable, and the caller goes on to a new save.
        const auto backup = Backup();
        std::error_code ec;
        if (!std::filesystem::exists(backup, ec)) return nullptr;
        std::string raw, error;
        if (!ReadWhole(backup, raw, error)) {
            Note(messages, LogLevel::Error, "[Local Save]: " + error);
            return nullptr;
        }
        bool failed = false;
        // Debug output is off here, so the backup's text is not written to the log.
        auto loaded = Deserialize(raw, cipher, false, make, messages, failed, warnings);
        if (failed) SetAside(backup);
        if (loaded)
            Note(messages, LogLevel::Warning,
                 "[Local Save]: the save file \"" + File().filename().string() + "\" " + why + "; its backup \"" +
                     backup.filename().string() + "\" is loaded in its place");
        return loaded;
    }
};

// Starts with the base class, because a virtual call made here would not reach a subclass's
// factory. Awake swaps it for the right class when needed.
SaveManager::SaveManager() : localData(std::make_shared<BaseSaveData>()) {}

// Destroying a thread that is still joinable ends the process, so the worker is joined. It is
// released first, or a held worker would never end. The outcome is not taken here, since the
// subclass part is already gone.
SaveManager::~SaveManager() {
    if (running && running->thread.joinable()) {
        running->Release();
        running->thread.join();
    }
}

void SaveManager::Describe(Platform::FieldVisitor& f) {
    f("UseXORCipher", UseXORCipher);
    f("XORCipherInEditor", XORCipherInEditor);
    f("XORCipherInDevelopmentBuild", XORCipherInDevelopmentBuild);
    f("XORCipherPasswordSetting", XORCipherPasswordSetting);
    f("SaveOnApplicationUnfocus", SaveOnApplicationUnfocus);
    f("DebugLogs", DebugLogs);
    f("SerializeOnMainThread", SerializeOnMainThread);
}

void SaveManager::Awake() {
    GeneralSingleton::Awake();
    // A duplicate instance must not touch the shared folder path or prepare a save of its own.
    if (IsDuplicate()) return;
    DefaultPathToFolder = (Platform::DataDirectory::Current().Root() / "Saves").string() + "/";
    // A save already in memory is kept when its class fits.
    if (!localData || !IsRootClass(*localData)) localData = NewData();
}

// Waits for the worker and finishes its job, so callbacks and end events still run before the
// component goes.
void SaveManager::OnDestroy() { CompleteRunningJob(); }

void SaveManager::OnApplicationFocus(bool focus) {
    if (focus || !SaveOnApplicationUnfocus) return;
    // The file must be whole before the application is suspended: a threaded save still
    // writing is finished first, then everything up to now is written.
    if (IsSaving) CompleteRunningJob();
    // Written without a thread, so the file is done when this returns. While a load runs, or with
    // no save loaded, Save refuses and logs an error.
    Save(false);
}

void SaveManager::SetSaveData(std::shared_ptr<BaseSaveData> data) {
    // A running save writes its own snapshot, so only a load (whose result would replace this
    // one) stands in the way.
    if (IsLoading) {
        Log::Error("[Local Save]: the save in memory cannot be replaced while a load runs");
        return;
    }
    if (data && !IsRootClass(*data)) {
        Log::Error("[Local Save]: the new save is not of this manager's save class; the save in memory is kept");
        return;
    }
    localData = data ? std::move(data) : NewData();
}

std::string SaveManager::nowDataPath() const { return DefaultPathToFolder + (localData ? localData->Name : "") + ".dat"; }

bool SaveManager::IsPlainSaveName(const std::string& name) {
    return !name.empty() && Platform::DataDirectory::IsPlainName(name + ".dat");
}

void SaveManager::CheckLoaded(const char* operation) const {
    // 0 (failed) and -1 (undecided or running) are both reported.
    if (successfullyLoaded == 1) return;
    // Reported with its place, never thrown: the caller still gets the entry of the empty save.
    Log::Exception(std::string("Attempt to ") + operation + " a save when successfullyLoaded = " +
                       std::to_string(successfullyLoaded),
                   std::string("SaveManager.") + (operation[0] == 'G' ? "GetData" : "SetData"));
}

// An empty result stands for an unusable password, and callers switch the cipher off on it; the
// reason goes to `why` when it is given.
std::string SaveManager::Password(std::string* why) const {
    std::string password = Platform::Settings::Get(XORCipherPasswordSetting, "");
    std::string reason;
    if (!XORCipher::UsablePassword(password, &reason)) {
        if (why) *why = reason;
        return {};
    }
    return password;
}

void SaveManager::HoldWorkerForTest(bool hold) {
    // Takes effect for jobs made from now on; a job already running can be released but not held.
    holdWorker = hold;
    if (!hold && running) running->Release();
}

// ---- save --------------------------------------------------------------------------------

std::string SaveManager::SerializeData(BaseSaveData& data) {
    std::string why;
    std::string password = UseXORCipher ? Password(&why) : std::string();
    // Logged once per manager. MakeLoadJob shares the flag, so a load that reported the problem
    // keeps later saves quiet about it.
    if (UseXORCipher && password.empty() && !passwordReported) {
        passwordReported = true;
        Log::Error("[Local Save]: XORCipher is on, but " + why + " (setting " + XORCipherPasswordSetting +
                   "); saves are written without it");
    }
    auto finish = [&](std::string plain) {
        if (password.empty()) return plain;
        std::string error;
        auto t = XORCipher::Transform(plain, password, &error);
        return t ? std::move(*t) : plain;  // the dump is valid UTF-8, so this always succeeds
    };
    // Compared by address: only the save in memory during preparation uses the cached text.
    // Another object, or a call outside a save, is serialized afresh.
    if (preparingSave && &data == localData.get()) {
        // The save being prepared: one text serves the file and the cloud upload.
        if (!preparedText) {
            // Fixes the content of this save: what a later SaveStarted listener changes is no
            // longer in the text that goes to the file.
            if (!preparedSnapshot) preparedSnapshot = SaveSerializer::TakeSnapshot(data);
            std::string plain;
            SaveSerializer::Dump(SaveSerializer::ToJson(*preparedSnapshot), plain);
            preparedText = std::make_shared<std::string>(finish(std::move(plain)));
        }
        return *preparedText;
    }
    return finish(SaveSerializer::Write(data));
}

bool SaveManager::WhenSaveTextIsMade(const BaseSaveData& data, TextReady then) {
    // Outside the preparation no job would collect the waiter, so false tells the caller to make
    // the text itself.
    if (!preparingSave || &data != localData.get()) return false;
    if (then) preparedTextWaiters.push_back(std::move(then));
    return true;
}

// A refused save only logs an error: the callback is not called and no event is raised.
void SaveManager::Save(bool multithreading, std::function<void(bool)> callback) {
    if (!DataLoaded()) {
        Log::Error("[Local Save]: Can't save not loaded data!");
        return;
    }
    if (IsLoading || IsSaving) {
        Log::Error("[Local Save]: Cant run second save!");
        return;
    }
    if (!IsPlainSaveName(localData->Name)) {
        Log::Error("[Local Save]: Can't save: the save name is not a plain file name!");
        return;
    }
    // An inactive component takes the blocking path below even when threading was asked for.
    if (multithreading && IsActiveAndEnabled()) {
        routine = StartRoutine(SaveIE(true, std::move(callback)), "SaveManager.SaveIE");
        return;
    }
    BeginSave();
    auto job = MakeSaveJob();
    // Kept in the manager too, so that CompleteRunningJob can finish the job with the right
    // callback.
    runningCallback = callback;
    Run(job, false);
    FinishSave(*job, callback);
}

void SaveManager::BeginSave() {
    // Set before any listener runs, so a listener that calls Save or Load is refused instead of
    // starting a second job.
    IsSaving = true;
    successfullySaved = -1;
    preparingSave = true;
    // Leftovers of an earlier save must be gone before SaveStarted, since listeners may already
    // ask for the text.
    preparedSnapshot.reset();
    preparedText.reset();
    preparedTextWaiters.clear();
    Events.SaveStarted.Raise();  // each listener is isolated: one that throws is logged
    try {
        OnPreSave();
    } catch (const std::exception& e) {
        Log::Exception(e, "SaveManager.OnPreSave");
    }
}

// Must follow BeginSave. Copies what the worker needs into the job, then closes the preparation,
// so later changes to the manager do not reach a job in flight.
std::shared_ptr<SaveManager::Job> SaveManager::MakeSaveJob() {
    auto job = std::make_shared<Job>();
    job->kind = Job::Kind::Save;
    job->folder = DefaultPathToFolder;
    job->name = localData->Name;
    job->debugLogs = DebugLogs;
    // Example: after a load from the backup mainFileGood is false, so the first save leaves the
    // backup alone. That save sets the flag, and the second one keeps the first as the new backup.
    job->keepBackup = mainFileGood;
    job->setAsideFirst = setAsideBeforeSave;
    job->held = holdWorker;
    try {
        std::string why;
        if (UseXORCipher) {
            job->cipher.password = Password(&why);
            job->cipher.on = !job->cipher.password.empty();
        }
        // Called for its side effect: while preparingSave is still true, it stores the text in
        // preparedText.
        if (SerializeOnMainThread && !preparedText) SerializeData(*localData);
        job->text = preparedText;
        job->snapshot = preparedSnapshot ? preparedSnapshot : SaveSerializer::TakeSnapshot(*localData);
    } catch (const std::exception& e) {
        Note(job->messages, LogLevel::Exception, std::string(e.what()) + " (SaveManager.SerializeData)");
        // With both empty, Run skips the work and the outcome stays 0, so the failure still passes
        // through FinishSave and its notifications.
        job->snapshot.reset();
        job->text.reset();
    }
    // The waiters travel with the job and are called in FinishSave whether or not the save
    // succeeded.
    job->textWaiters = std::move(preparedTextWaiters);
    preparedTextWaiters.clear();
    job->keepText = !job->textWaiters.empty();
    preparingSave = false;
    preparedSnapshot.reset();
    preparedText.reset();
    return job;
}

void SaveManager::Run(const std::shared_ptr<Job>& job, bool onThread) {
    running = job;
    if (job->kind == Job::Kind::Save && !job->snapshot && !job->text) {  // nothing to write: the snapshot failed
        job->done = true;
        return;
    }
    if (onThread && UseWorkerThreads) {
        // The lambda owns a reference to the job, so the job outlives the worker even if the
        // manager lets go of it.
        job->thread = std::thread([job] {
            job->Work();
            job->done = true;
        });
    } else {
        // In place there is no other thread to lift the hold, so waiting for it would block for
        // good.
        job->held = false;
        job->Work();
        job->done = true;
    }
}

void SaveManager::CompleteRunningJob() {
    // A copy of the pointer, because the Finish method resets `running` while it still uses the
    // job.
    auto job = running;
    if (!job) return;
    // A held worker has to be let go before the join, or the join would not return.
    job->Release();
    if (job->thread.joinable()) job->thread.join();
    if (job->kind == Job::Kind::Save) FinishSave(*job, runningCallback);
    else FinishLoad(*job, runningName, runningCallback);
}

void SaveManager::FinishSave(Job& job, const std::function<void(bool)>& callback) {
    // The routine, its guard and CompleteRunningJob can each arrive here for the same job; the
    // first one takes the outcome and the others return.
    if (job.finished) return;
    job.finished = true;
    if (job.thread.joinable()) job.thread.join();
    // Cleared only if it still points to this job, so another job is not dropped.
    if (running.get() == &job) running.reset();
    for (const auto& m : job.messages) Log::Write(m.level, m.message);
    successfullySaved = job.outcome;
    if (job.outcome == 1) {
        mainFileGood = true;
        setAsideBeforeSave = false;
    }
    // Waiters run while IsSaving is still true, so one that calls Save or Load is refused. They
    // get null when no text was made.
    auto waiters = std::move(job.textWaiters);
    job.textWaiters.clear();
    auto madeText = std::move(job.madeText);
    for (auto& then : waiters) {
        try {
            then(madeText);
        } catch (const std::exception& e) {
            Log::Exception(e, "SaveManager.WhenSaveTextIsMade");
        }
    }
    try {
        OnSave();
    } catch (const std::exception& e) {
        Log::Exception(e, "SaveManager.OnSave");
    }
    // Cleared before the callback and SaveEnded, so either may start the next save or load.
    IsSaving = false;
    // Read after OnSave, so a hook that changes successfullySaved also changes what the callback
    // and event report.
    bool success = successfullySaved == 1;
    if (callback) {
        try {
            callback(success);
        } catch (const std::exception& e) {
            Log::Exception(e, "SaveManager.Save callback");
        }
    }
    Events.SaveEnded.Raise(success);
    const std::string& name = localData ? localData->Name : job.name;
    if (!success) Log::Error("[Local Save]: [" + name + "] Not saved! Something went wrong");
    else if (DebugLogs) Log::Info("[Local Save]: Successfully saved [" + name + "]!");
}

struct SaveManager::JobGuard {
    SaveManager* owner;
    std::shared_ptr<Job> job;
    ~JobGuard() {
        // Runs when the routine's frame is destroyed. After a normal finish the flag is set and
        // nothing happens here.
        if (!job->finished) owner->CompleteRunningJob();
    }
};

Platform::Routine SaveManager::SaveIE(bool multithreading, std::function<void(bool)> callback) {
    BeginSave();
    auto job = MakeSaveJob();
    runningCallback = callback;
    // Stopped before the worker ended (the manager went away): the write is waited for and the
    // save finished all the same.
    JobGuard guard{this, job};
    Run(job, multithreading);
    // Work done in place has already set the flag, so the routine finishes without waiting a
    // frame.
    if (!job->done) co_await Platform::WaitUntil([job] { return job->done.load(); });
    FinishSave(*job, callback);
}

// ---- load --------------------------------------------------------------------------------

std::shared_ptr<BaseSaveData> SaveManager::DeserializeData(const std::string& json, bool* unreadable) {
    std::string why;
    Cipher cipher;
    if (UseXORCipher) {
        cipher.password = Password(&why);
        cipher.on = !cipher.password.empty();
    } else {
        cipher.password = Password(nullptr);  // for the other-setting attempt
    }
    Messages messages;
    bool failed = false;
    std::vector<std::string> warnings;
    // Handles only the given text: no file or backup is involved, and the save in memory stays as
    // it is.
    auto data = Deserialize(json, cipher, DebugLogs, NewDataFactory(), messages, failed, warnings);
    for (const auto& m : messages) Log::Write(m.level, m.message);
    for (const auto& w : warnings) Log::Warning("[Local Save]: " + w);
    if (unreadable) *unreadable = failed;
    return data;
}

// A refusal logs an error and returns without calling the callback or changing the save in memory.
void SaveManager::Load(const std::string& saveName, bool multithreading, std::function<void(bool)> onLoadCallback) {
    if (saveName.empty()) {
        Log::Error("[Local Save]: SaveName is null or empty!");
        return;
    }
    if (IsLoading || IsSaving) {
        Log::Error("[Local Save]: Cant run second load!");
        return;
    }
    if (!IsPlainSaveName(saveName)) {
        Log::Error("[Local Save]: SaveName is not a plain file name!");
        return;
    }
    if (multithreading && IsActiveAndEnabled()) {
        routine = StartRoutine(LoadIE(saveName, true, std::move(onLoadCallback)), "SaveManager.LoadIE");
        return;
    }
    BeginLoad();
    auto job = MakeLoadJob(saveName);
    runningCallback = onLoadCallback;
    runningName = saveName;
    Run(job, false);
    FinishLoad(*job, saveName, onLoadCallback);
}

void SaveManager::BeginLoad() {
    // Set before the listeners run, which makes Save, Load and SetSaveData refuse until FinishLoad
    // has installed the result.
    IsLoading = true;
    successfullyLoaded = -1;
    Events.LoadStarted.Raise();
    try {
        OnLoad();
    } catch (const std::exception& e) {
        Log::Exception(e, "SaveManager.OnLoad");
    }
}

std::shared_ptr<SaveManager::Job> SaveManager::MakeLoadJob(const std::string& saveName) {
    auto job = std::make_shared<Job>();
    job->kind = Job::Kind::Load;
    job->folder = DefaultPathToFolder;
    job->name = saveName;
    job->debugLogs = DebugLogs;
    // A plain function pointer, so the worker can create saves without reaching the manager.
    job->make = NewDataFactory();
    job->held = holdWorker;
    std::string why;
    if (UseXORCipher) {
        job->cipher.password = Password(&why);
        job->cipher.on = !job->cipher.password.empty();
        if (!job->cipher.on && !passwordReported) {
            passwordReported = true;
            Log::Error("[Local Save]: XORCipher is on, but " + why + " (setting " + XORCipherPasswordSetting +
                       "); saves are read without it");
        }
    } else {
        // The cipher stays off, but the password is passed along so a file written with the cipher
        // on can still be read.
        job->cipher.password = Password(nullptr);
    }
    return job;
}

// Like FinishSave, acts once per job. The new save and its flags are in place before the callback
// and LoadEnded, so both see the final state.
void SaveManager::FinishLoad(Job& job, const std::string& saveName, const std::function<void(bool)>& callback) {
    if (job.finished) return;
    job.finished = true;
    if (job.thread.joinable()) job.thread.join();
    if (running.get() == &job) running.reset();
    for (const auto& m : job.messages) Log::Write(m.level, m.message);
    // Carried into the next save job as setAsideFirst, and cleared once a save succeeds.
    setAsideBeforeSave = job.stillUnreadable;
    if (job.outcome == 1 && job.data) {
        localData = std::move(job.data);
        // False after a load from the backup or from an empty file, which keeps the next save from
        // replacing the backup.
        mainFileGood = job.mainGood;
    } else {
        // A failed load never leaves the game without a save: a new one takes its place before
        // anyone hears of the failure.
        localData = NewData();
        localData->Name = saveName;
        mainFileGood = false;
    }
    successfullyLoaded = job.outcome == 1 ? 1 : 0;
    IsLoading = false;
    bool success = successfullyLoaded == 1;
    if (callback) {
        try {
            callback(success);
        } catch (const std::exception& e) {
            Log::Exception(e, "SaveManager.Load callback");
        }
    }
    Events.LoadEnded.Raise(success);
    if (!success)
        Log::Error("[Local Save]: Save with name: [" + saveName + "] not loaded! Something went wrong. Will be created new save");
    else if (DebugLogs)
        Log::Info("[Local Save]: Save with name: [" + saveName + "] successfully loaded!");
}

// The name is taken by value because the routine goes on after Load has returned, when the
// caller's string may be gone.
Platform::Routine SaveManager::LoadIE(std::string saveName, bool multithreading, std::function<void(bool)> onLoadCallback) {
    BeginLoad();
    auto job = MakeLoadJob(saveName);
    runningCallback = onLoadCallback;
    runningName = saveName;
    JobGuard guard{this, job};
    Run(job, multithreading);
    if (!job->done) co_await Platform::WaitUntil([job] { return job->done.load(); });
    // Returns at once if CompleteRunningJob finished the load during the wait.
    FinishLoad(*job, saveName, onLoadCallback);
}

}  // namespace VeskSaveSystem
