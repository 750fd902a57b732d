/*
 * Runs a save manager against real files in a test data directory and checks what ends up on disk,
 * in memory and in the log. Saves and loads can run on a worker thread: a test holds the worker to
 * look at the running state, releases it, settles the manager until the job has ended and then
 * checks the result. A save is refused until a load has ended, so most tests start from a loaded
 * manager. Destroying a manager and loading with a new one plays a restart. Some tests swap in
 * recorded file steps to see or break single disk operations.
 */
#include <gtest/gtest.h>

#include "game/persistence/MobileSaveManager.h"
#include "game/persistence/SaveSerializer.h"
#include "game/persistence/XORCipher.h"
#include "game/persistence/SaveWorld.h"
#include "platform/store/FileSteps.h"
#include "support/RecordingFileSteps.h"

using Platform::LogLevel;
using VeskSaveSystem::BaseSaveData;
using VeskSaveSystem::SaveManager;

namespace {

// A manager that loads only when asked.
class TestSaveManager : public VeskSaveSystem::BaseSaveManager<BaseSaveData> {
public:
    QM_TYPE(TestSaveManager)
    int preSaves = 0, onSaves = 0, onLoads = 0;
    bool throwInPreSave = false;

protected:
    void OnPreSave() override {
        // Counted before the throw, so a hook that fails still shows as called.
        ++preSaves;
        if (throwInPreSave) throw std::runtime_error("pre-save hook failed");
    }
    void OnSave() override { ++onSaves; }
    void OnLoad() override { ++onLoads; }
};

// An entry of another part of the game.
class Record : public BaseSaveData::Data {
public:
    QM_SAVE_ENTRY("Quillmere.Tests+LocalRecord")
    int Value = 0;
    // The base class describes its own fields after Value; without that call they would be left
    // out of the text.
    void Describe(Platform::FieldVisitor& f) override {
        f("Value", Value);
        Data::Describe(f);
    }
};
QM_REGISTER_SAVE_ENTRY(Record);

// Mixes characters of one, two, three and four UTF-8 bytes, so a round trip that damages any of
// these lengths shows up.
const std::string Utf8Mix = "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8C\x8D";

class LocalSave : public QmTest::SaveTest {
protected:
    TestSaveManager* Manager() { return saves.Make<TestSaveManager>(); }
    // Loads "DefaultSave" on a worker and steps until it has ended.
    TestSaveManager* Loaded() {
        auto* m = Manager();
        m->Load("DefaultSave", true);
        saves.Settle(*m);
        // The result is -1 while the first load runs, 0 after a failed load and 1 after a good
        // one. Starting from a missing file, a backup or a new save in place of unreadable text
        // also counts as 1.
        EXPECT_EQ(m->successfullyLoaded, 1);
        return m;
    }
    // A second install of the same data directory: the first manager goes, a new one loads.
    TestSaveManager* Reopen(TestSaveManager* old) {
        // The old pointer is dead after this, so callers go on with the returned manager.
        Platform::DestroyImmediate(&old->Object());
        return Loaded();
    }
    // XOR with the same key undoes itself, so this one helper both makes ciphered text and reads
    // it back. The key has to match the password the manager uses by default.
    std::string Cipher(const std::string& text) { return *VeskSaveSystem::XORCipher::Transform(text, "lantern"); }
};

TEST_F(LocalSave, AFreshInstallCreatesAnEmptyFileAndANamedSave) {
    auto* m = Manager();
    EXPECT_FALSE(m->DataLoaded());
    // Held, so the empty file cannot be read before the checks below see the load running.
    m->HoldWorkerForTest(true);
    m->Load("DefaultSave", true);
    // Stepping alone must not end the load while the worker is held.
    world.Step(2);
    EXPECT_TRUE(m->IsLoading);
    EXPECT_EQ(m->successfullyLoaded, -1);
    m->HoldWorkerForTest(false);
    saves.Settle(*m);
    EXPECT_FALSE(m->IsLoading);
    EXPECT_EQ(m->successfullyLoaded, 1);
    EXPECT_TRUE(m->DataLoaded());
    EXPECT_EQ(m->Data().Name, "DefaultSave");
    EXPECT_TRUE(std::filesystem::exists(saves.File()));
    // The load creates the file with no bytes in it; the named save exists in memory until the
    // first save writes it.
    EXPECT_EQ(saves.Read(saves.File()), "");
    EXPECT_EQ(m->nowDataPath(), (world.dataDir() / "Saves").string() + "/DefaultSave.dat");
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "[Local Save]: Save with name: [DefaultSave] successfully loaded!"));
}

TEST_F(LocalSave, SaveThenLoadKeepsEverything) {
    auto* m = Loaded();
    auto& prefs = m->Data().LikePlayerPrefs();
    prefs.SetString("Name", Utf8Mix);
    prefs.SetInt("Coins", 1234);
    prefs.SetFloat("Volume", 0.7f);
    prefs.SetBool("Tutorial", true);
    bool called = false, result = false, ended = false;
    auto sub = m->Events.SaveEnded.Add([&](bool ok) { ended = ok; });
    m->HoldWorkerForTest(true);
    m->Save(true, [&](bool ok) {
        called = true;
        result = ok;
    });
    EXPECT_TRUE(m->IsSaving);
    m->HoldWorkerForTest(false);
    saves.Settle(*m);
    // The callback and the event both have to report success, not just one of them.
    EXPECT_TRUE(called && result && ended);
    EXPECT_EQ(m->successfullySaved, 1);
    EXPECT_EQ(m->preSaves, 1);
    EXPECT_EQ(m->onSaves, 1);
    EXPECT_TRUE(world.log().Contains(LogLevel::Info, "[Local Save]: Successfully saved [DefaultSave]!"));

    const std::string text = saves.Read(saves.File());
    EXPECT_EQ(text.find("Coins"), std::string::npos) << "the file is transformed by the cipher";
    EXPECT_NE(Cipher(text).find("\"Coins\":1234"), std::string::npos);

    auto* again = Reopen(m);
    // The earlier reference belonged to the destroyed manager's save, so the values are read
    // through a new one.
    auto& p = again->Data().LikePlayerPrefs();
    EXPECT_EQ(p.GetString("Name"), Utf8Mix);
    EXPECT_EQ(p.GetInt("Coins"), 1234);
    EXPECT_FLOAT_EQ(p.GetFloat("Volume"), 0.7f);
    EXPECT_TRUE(p.GetBool("Tutorial"));
    // A file read at the first attempt logs no error, unlike the fallback reads tested further
    // down.
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);
}

TEST_F(LocalSave, RefusalsAndTheirMessages) {
    auto* m = Manager();
    // Nothing has been loaded yet, so the save is refused at once and no job starts.
    m->Save(true);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Local Save]: Can't save not loaded data!"));
    EXPECT_FALSE(m->IsSaving);
    m->Load("", true);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Local Save]: SaveName is null or empty!"));
    // Each of these would reach outside the save folder or into a subfolder; they are refused
    // before a load starts.
    for (const char* bad : {"../x", "a/b", ".."}) {
        m->Load(bad, true);
        EXPECT_FALSE(m->IsLoading) << bad;
    }
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Local Save]: SaveName is not a plain file name!"));
    EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "x.dat"));

    // The worker is held while a job must still be running, so a fast worker cannot end it first.
    m->HoldWorkerForTest(true);
    m->Load("DefaultSave", true);
    m->Load("DefaultSave", true);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Local Save]: Cant run second load!"));
    m->Save(true);
    m->HoldWorkerForTest(false);
    saves.Settle(*m);
    // The hold was lifted so the load could end. It is set again so that the first save is still
    // running when the second save and the load arrive.
    m->HoldWorkerForTest(true);
    m->Save(true);
    m->Save(true);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Local Save]: Cant run second save!"));
    m->Load("DefaultSave", true);
    EXPECT_FALSE(m->IsLoading) << "no load while a save runs";
    m->HoldWorkerForTest(false);
    saves.Settle(*m);
    EXPECT_EQ(m->successfullySaved, 1);
}

// The save in memory is never read by the worker: what the file holds is the save as it was
// when the save started, even when the game changes it while the worker writes.
TEST_F(LocalSave, TheWorkerWritesTheSaveAsItWasWhenTheSaveStarted) {
    auto* m = Loaded();
    auto& prefs = m->Data().LikePlayerPrefs();
    prefs.SetInt("Coins", 1);
    // The new save has no "Level" entry, so this call makes one. The pointer shares that entry
    // with the save, which is how Value gets into the file.
    auto record = m->Data().GetData<Record>("Level");
    record->Value = 1;
    m->HoldWorkerForTest(true);
    m->Save(true);
    // These changes come after Save has returned but before the worker may write. A worker reading
    // the live save would write Coins 2, "Later" and Value 2, where the file must hold 1, nothing
    // and 1.
    prefs.SetInt("Coins", 2);
    prefs.SetString("Later", "x");
    record->Value = 2;
    world.Step(3);
    EXPECT_TRUE(m->IsSaving);
    m->HoldWorkerForTest(false);
    saves.Settle(*m);
    const std::string text = Cipher(saves.Read(saves.File()));
    EXPECT_NE(text.find("\"Coins\":1"), std::string::npos);
    EXPECT_EQ(text.find("Later"), std::string::npos);
    EXPECT_NE(text.find("\"Value\":1"), std::string::npos);
}

// The loading worker hands a new save over; the save in memory stays the same object until the
// main thread takes the new one after the worker ended.
TEST_F(LocalSave, TheLoadedSaveIsTakenOnTheMainThreadAfterTheWorker) {
    auto* first = Loaded();
    first->Data().LikePlayerPrefs().SetInt("Coins", 7);
    // A save with false is written before the call returns, so the manager can be destroyed right
    // after it.
    first->Save(false);
    Platform::DestroyImmediate(&first->Object());

    auto* m = Manager();
    auto before = m->DataPointer();
    m->HoldWorkerForTest(true);
    m->Load("DefaultSave", true);
    world.Step(3);
    // The load is still held: the steps must neither swap the save object nor report the data as
    // loaded.
    EXPECT_EQ(m->DataPointer(), before);
    EXPECT_FALSE(m->DataLoaded());
    m->HoldWorkerForTest(false);
    saves.Settle(*m);
    EXPECT_NE(m->DataPointer(), before);
    EXPECT_EQ(m->Data().LikePlayerPrefs().GetInt("Coins"), 7);
}

TEST_F(LocalSave, APlainFileIsReadWithTheCipherOnAfterOneLoggedError) {
    BaseSaveData plain;
    plain.Name = "DefaultSave";
    plain.LikePlayerPrefs().SetInt("Coins", 42);
    plain.LikePlayerPrefs().SetString("Name", Utf8Mix);
    // Written without the cipher while the manager has it on. The first attempt deciphers plain
    // text, fails and logs the one error; the second takes the text as it is.
    saves.Write(saves.File(), VeskSaveSystem::SaveSerializer::Write(plain));
    auto* m = Loaded();
    EXPECT_EQ(m->Data().LikePlayerPrefs().GetInt("Coins"), 42);
    EXPECT_EQ(m->Data().LikePlayerPrefs().GetString("Name"), Utf8Mix);
    EXPECT_EQ(world.log().Count(LogLevel::Error), 1u);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Local Save]: Save deserialization error. There will be an attempt to use a XORCipher \n"));
    EXPECT_TRUE(std::filesystem::exists(saves.File())) << "a file read by the fallback is not set aside";
}

TEST_F(LocalSave, ACipheredFileIsReadWithTheCipherOff) {
    BaseSaveData save;
    save.Name = "DefaultSave";
    save.LikePlayerPrefs().SetInt("Coins", 9);
    saves.Write(saves.File(), Cipher(VeskSaveSystem::SaveSerializer::Write(save)));
    auto* m = Manager();
    // Set before Load, since the first attempt follows this switch. Here the plain attempt fails
    // with one error and the ciphered one succeeds, the mirror image of the test above.
    m->UseXORCipher = false;
    m->Load("DefaultSave", true);
    saves.Settle(*m);
    EXPECT_EQ(m->Data().LikePlayerPrefs().GetInt("Coins"), 9);
    EXPECT_EQ(world.log().Count(LogLevel::Error), 1u);
}

// An unreadable file: both errors are logged, the file is set aside (a line says where), and
// the backup of the previous good save is loaded in its place.
TEST_F(LocalSave, AnUnreadableFileIsSetAsideAndTheBackupLoaded) {
    auto* m = Loaded();
    // After the two saves the file holds Coins 2 and the backup Coins 1. Damaging the file
    // therefore costs the 2, and the load has to come back with 1.
    m->Data().LikePlayerPrefs().SetInt("Coins", 1);
    m->Save(false);
    m->Data().LikePlayerPrefs().SetInt("Coins", 2);
    m->Save(false);
    EXPECT_TRUE(std::filesystem::exists(saves.File("DefaultSave.dat.bak")));
    Platform::DestroyImmediate(&m->Object());

    saves.Write(saves.File(), "half a fi");
    auto* again = Loaded();
    EXPECT_EQ(again->Data().LikePlayerPrefs().GetInt("Coins"), 1) << "at most the last save is lost";
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Local Save]: Save deserialization by XORCipher error! \n"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "is kept as"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "its backup \"DefaultSave.dat.bak\" is loaded in its place"));
    EXPECT_EQ(saves.Read(saves.File("DefaultSave.dat.corrupt")), "half a fi");

    // Further saves replace the file and its backup, but the copy that was set aside must stay out
    // of that rotation.
    again->Save(false);
    again->Save(false);
    EXPECT_EQ(saves.Read(saves.File("DefaultSave.dat.corrupt")), "half a fi") << "nothing replaces what was set aside";
}

TEST_F(LocalSave, AnUnreadableFileWithoutBackupGivesANewSaveAndIsKept) {
    saves.Write(saves.File(), "{\"not\": \"a save\"");
    auto* m = Loaded();
    EXPECT_TRUE(m->DataLoaded());
    EXPECT_TRUE(m->Data().AllDatas.empty());
    // One error for each attempt, with the cipher and without it. With no backup to turn to, the
    // manager starts an empty save.
    EXPECT_EQ(world.log().Count(LogLevel::Error), 2u);
    m->Save(false);
    EXPECT_EQ(saves.Read(saves.File("DefaultSave.dat.corrupt")), "{\"not\": \"a save\"");
    EXPECT_FALSE(std::filesystem::exists(saves.File("DefaultSave.dat.bak"))) << "only a good file becomes the backup";
}

// A file that cannot even be read: the load fails, a new save takes its place before the
// callback and the event hear of it, and the file is not overwritten by the next save.
TEST_F(LocalSave, AFileThatCannotBeReadFailsTheLoadAndIsNotOverwritten) {
    std::filesystem::create_directories(saves.File() / "inside");  // a folder where the file should be
    auto* m = Manager();
    bool dataDuringCallback = false;
    // Turns true only if the callback hears of a failure and the replacement save is already in
    // place at that moment.
    m->Load("DefaultSave", true, [&](bool ok) { dataDuringCallback = !ok && m->DataLoaded(); });
    saves.Settle(*m);
    // The load itself failed here, so the result is 0; a file that can be read but not understood
    // ends with 1.
    EXPECT_EQ(m->successfullyLoaded, 0);
    EXPECT_TRUE(dataDuringCallback);
    EXPECT_EQ(m->Data().Name, "DefaultSave");
    EXPECT_TRUE(world.log().Contains(LogLevel::Error,
                                     "[Local Save]: Save with name: [DefaultSave] not loaded! Something went wrong. Will be created new save"));
    m->Save(false);
    EXPECT_EQ(m->successfullySaved, 1);
    // The inner folder is still there, so what stood in the file's place was moved aside whole.
    EXPECT_TRUE(std::filesystem::is_directory(saves.File("DefaultSave.dat.corrupt") / "inside"));
}

TEST_F(LocalSave, TheOldFileIsKeptAsBackupByEverySave) {
    auto* m = Loaded();
    // Each save turns the file before it into the backup: after the third one the file holds 3,
    // the backup 2, and 1 is gone.
    for (int coins = 1; coins <= 3; ++coins) {
        m->Data().LikePlayerPrefs().SetInt("Coins", coins);
        m->Save(false);
    }
    BaseSaveData backup;
    ASSERT_TRUE(VeskSaveSystem::SaveSerializer::Read(Cipher(saves.Read(saves.File("DefaultSave.dat.bak"))), backup).Ok());
    EXPECT_EQ(backup.LikePlayerPrefs().GetInt("Coins"), 2);
}

// The steps of one save through the file seam, in their order: a dropped or reordered step
// fails here.
TEST_F(LocalSave, ASaveTakesTheDurableStepsInOrder) {
    auto* m = Loaded();
    // Gives the recorded save a good file to keep as backup. It has to run before the scope below,
    // or its own steps would be in the list too.
    m->Save(false);
    QmTest::RecordingFileSteps steps;
    // Declared after the recorder, so it is destroyed first and the recorder outlives its use.
    Platform::FileSteps::Scope scope(steps);
    m->Save(true);
    saves.Settle(*m);
    // The new text is complete, synced and closed under a temporary name before anything else
    // moves. The old file is then linked, not moved, to the backup's temporary name, so
    // DefaultSave.dat never goes missing; that name is removed first because a link fails if its
    // target exists. Renames put the backup and then the new file in place, each in one step. The
    // folder is synced last so that the renames themselves survive a power loss.
    const std::vector<std::string> expected{
        "create DefaultSave.dat.tmp", "write", "flush", "sync", "close",
        "remove DefaultSave.dat.bak.tmp", "link DefaultSave.dat DefaultSave.dat.bak.tmp",
        "rename DefaultSave.dat.bak.tmp DefaultSave.dat.bak", "rename DefaultSave.dat.tmp DefaultSave.dat", "syncfolder",
    };
    EXPECT_EQ(steps.Steps(), expected);
}

// A full disk: the save fails with its message, the old file is whole, and the next save tries
// again.
TEST_F(LocalSave, AFailedWriteKeepsTheOldFileAndTheNextSaveRetries) {
    auto* m = Loaded();
    m->Data().LikePlayerPrefs().SetInt("Coins", 1);
    m->Save(false);
    const std::string before = saves.Read(saves.File());
    QmTest::RecordingFileSteps steps;
    Platform::FileSteps::Scope scope(steps);
    // Makes one write fail: the next save runs into it, and the one after that goes through
    // without any reset.
    steps.FailStep("write", 1);
    m->Data().LikePlayerPrefs().SetInt("Coins", 2);
    // Starts as true, so the check below passes only if the callback really reports false.
    bool result = true;
    m->Save(true, [&](bool ok) { result = ok; });
    saves.Settle(*m);
    EXPECT_FALSE(result);
    EXPECT_EQ(m->successfullySaved, 0);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Local Save]: [DefaultSave] Not saved! Something went wrong"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Exception, "no space left"));
    EXPECT_EQ(saves.Read(saves.File()), before);
    EXPECT_EQ(m->Data().LikePlayerPrefs().GetInt("Coins"), 2) << "the save in memory is untouched";
    m->Save(true);
    saves.Settle(*m);
    EXPECT_EQ(m->successfullySaved, 1);
    EXPECT_NE(saves.Read(saves.File()), before);
}

// A listener or hook that throws cannot leave a save or load running: the flags are cleared,
// the end event is raised and the callback called, and the next save works.
TEST_F(LocalSave, ThrowingListenersAndHooksNeverLeaveASaveRunning) {
    // Loaded before the throwing listeners are added, so the failures strike only the jobs started
    // below.
    auto* m = Loaded();
    auto startedSub = m->Events.SaveStarted.Add([] { throw std::runtime_error("listener failed"); });
    auto loadSub = m->Events.LoadStarted.Add([] { throw std::runtime_error("listener failed"); });
    m->throwInPreSave = true;
    int ended = 0, called = 0;
    auto endedSub = m->Events.SaveEnded.Add([&](bool) { ++ended; });
    m->Save(true, [&](bool) {
        ++called;
        throw std::runtime_error("callback failed");
    });
    saves.Settle(*m);
    EXPECT_FALSE(m->IsSaving);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(called, 1);
    // The save still counts as good although the started listener, the pre-save hook and the
    // callback all threw.
    EXPECT_EQ(m->successfullySaved, 1);
    m->Save(false);
    // This save had no callback, so only the event count goes up.
    EXPECT_EQ(ended, 2);
    m->Load("DefaultSave", true);
    saves.Settle(*m);
    EXPECT_FALSE(m->IsLoading);
    EXPECT_EQ(m->successfullyLoaded, 1);
}

TEST_F(LocalSave, FocusLossWritesTheFileBeforeTheHandlerReturns) {
    auto* m = Loaded();
    m->Data().LikePlayerPrefs().SetInt("Coins", 3);
    // No step runs between the focus loss and the checks, so the write has to be done inside this
    // call. An app in the background may get no further frame.
    world.engine().SetApplicationFocus(false);
    EXPECT_FALSE(m->IsSaving);
    EXPECT_NE(Cipher(saves.Read(saves.File())).find("\"Coins\":3"), std::string::npos);

    // During a threaded save: that save is finished and everything up to now written.
    world.engine().SetApplicationFocus(true);
    // The test never lifts this hold, so the handler itself has to bring the held save to its end.
    m->HoldWorkerForTest(true);
    m->Save(true);
    // The running save took its copy with Coins 3, so finishing it is not enough: a second write
    // has to follow to get the 4 into the file.
    m->Data().LikePlayerPrefs().SetInt("Coins", 4);
    world.engine().SetApplicationFocus(false);
    EXPECT_FALSE(m->IsSaving);
    EXPECT_NE(Cipher(saves.Read(saves.File())).find("\"Coins\":4"), std::string::npos);
    saves.Settle(*m);
    // In particular, the handler must not have run into the refusal of a second save.
    EXPECT_EQ(world.log().Count(LogLevel::Error), 0u);

    m->SaveOnApplicationUnfocus = false;
    m->Data().LikePlayerPrefs().SetInt("Coins", 5);
    // Focus has to come back first, so that the next call is a real loss. With the switch off,
    // Coins 5 stays in memory and out of the file.
    world.engine().SetApplicationFocus(true);
    world.engine().SetApplicationFocus(false);
    EXPECT_EQ(Cipher(saves.Read(saves.File())).find("\"Coins\":5"), std::string::npos);
}

// An empty or unusable password: one error (the password never in it), and the save is written
// and read without the cipher rather than lost.
TEST_F(LocalSave, AnUnusablePasswordIsRefusedAndTheSaveStillWritten) {
    for (const char* value : {"", "caf\xC3\xA9"}) {
        SCOPED_TRACE(value);
        // Each pass starts as a new install, with no file written under the previous value.
        std::filesystem::remove_all(saves.Saves());
        setenv("QUILLMERE_SETTING_SAVE_CIPHERPASSWORD", value, 1);
        // Cleared so that an error logged in the pass before cannot satisfy the check in this one.
        world.log().Clear();
        auto* m = Loaded();
        m->Data().LikePlayerPrefs().SetInt("Coins", 8);
        m->Save(false);
        EXPECT_EQ(m->successfullySaved, 1);
        // The file is searched as it is, without undoing any cipher, which shows that it was
        // written as plain text.
        EXPECT_NE(saves.Read(saves.File()).find("\"Coins\":8"), std::string::npos);
        EXPECT_TRUE(world.log().Contains(LogLevel::Error, "XORCipher is on, but the cipher password"));
        if (*value) EXPECT_FALSE(world.log().Contains("caf\xC3\xA9"));
        auto* again = Reopen(m);
        EXPECT_EQ(again->Data().LikePlayerPrefs().GetInt("Coins"), 8);
        Platform::DestroyImmediate(&again->Object());
    }
    // The environment belongs to the whole process; left set, it would change the cipher for tests
    // that run later.
    unsetenv("QUILLMERE_SETTING_SAVE_CIPHERPASSWORD");
}

TEST_F(LocalSave, ANameThatIsNotAPlainStemIsNeverSaved) {
    auto* m = Loaded();
    auto other = std::make_shared<BaseSaveData>();
    other->Name = "../escaped";
    // The file name comes from the save's own Name, so a save handed in here has not been through
    // the name check in Load. Save has to make the check again.
    m->SetSaveData(other);
    m->Save(false);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "not a plain file name"));
    EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "escaped.dat"));
}

TEST_F(LocalSave, DestroyedWhileTheWorkerWritesTheSaveIsFinished) {
    auto* m = Loaded();
    m->Data().LikePlayerPrefs().SetInt("Coins", 6);
    m->HoldWorkerForTest(true);
    bool result = false;
    m->Save(true, [&](bool ok) { result = ok; });
    // The worker is still held, so destroying the manager must finish the write and call the
    // callback before it returns. The result is read without another step, and m is dead from here
    // on.
    Platform::DestroyImmediate(&m->Object());
    EXPECT_TRUE(result);
    EXPECT_NE(Cipher(saves.Read(saves.File())).find("\"Coins\":6"), std::string::npos);
}

TEST_F(LocalSave, WithoutWorkerThreadsTheWorkRunsAtTheFirstStep) {
    // This switch is static and shared by all managers, so it is set back below before the test
    // ends.
    SaveManager::UseWorkerThreads = false;
    auto* m = Loaded();
    m->Data().LikePlayerPrefs().SetInt("Coins", 11);
    m->Save(true);
    // One step is enough here: with no worker, the whole write runs on the main thread within it.
    world.Step();
    EXPECT_FALSE(m->IsSaving);
    SaveManager::UseWorkerThreads = true;
    EXPECT_NE(Cipher(saves.Read(saves.File())).find("\"Coins\":11"), std::string::npos);
}

TEST_F(LocalSave, MobileSaveManagerLoadsOnItsFirstFrame) {
    // Nothing calls Load here. The manager starts loading "DefaultSave" by itself, and settling
    // carries that load to its end.
    auto* m = saves.Make<VeskSaveSystem::MobileSaveManager>();
    saves.Settle(*m);
    EXPECT_EQ(m->Data().Name, "DefaultSave");
    EXPECT_EQ(m->successfullyLoaded, 1);
}

}  // namespace
