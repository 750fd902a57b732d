/*
 * Runs the cloud save manager on simulated devices that share one account, and checks when it
 * uploads, when it asks the player and when it leaves the cloud alone. Boot starts a device,
 * SaveNow writes and uploads its save, and CloudCopy shows what the account then holds. A cloud
 * copy with the local save's GUID continues the same line and needs no question; one with another
 * GUID leads to NeedsSyncByUser, and one that cannot be fetched or read to Disabled. Files and
 * commit counts outlast a reboot, so a test can boot a device again to see what it kept. A script
 * set for a device stays in force until it is replaced.
 */
#include <gtest/gtest.h>

#include <regex>

#include "game/persistence/CloudSaveDialogs.h"
#include "game/persistence/CloudWorld.h"
#include "platform/services/DevConsole.h"
#include "platform/services/StateDump.h"

using Platform::LogLevel;
using QmTest::CloudSaveData;
using QmTest::CloudSaveManager;
using States = CloudSaveManager::SyncStates;

namespace {

// Holds UTF-8 sequences of two, three and four bytes next to plain ASCII, so text that is damaged
// on the way through the cipher, the file or the upload shows up.
const std::string Utf8Mix = "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8C\x8D";

class CloudSave : public QmTest::CloudTest {
protected:
    // Counts the uploads one device has asked for. The count carries on when the device boots
    // again, so a test with several boots compares it with an earlier value.
    int Commits(const std::string& device) { return cloud.Get(device).games->Calls().commits; }
};

TEST_F(CloudSave, AFirstStartWithoutCloudCopyIsSyncedAndTheFirstAutosaveUploads) {
    auto* m = cloud.Boot("A");
    EXPECT_EQ(m->SyncState, States::Synced);
    EXPECT_TRUE(std::regex_match(m->Data().GUID, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")));
    EXPECT_TRUE(world.log().Contains("[Cloud Save]:guid of local save is null. new guid: " + m->Data().GUID));
    EXPECT_TRUE(world.log().Contains("[Cloud Save]: Cloud data null or guid is null. Auto sync on. cloud guid: "));
    EXPECT_TRUE(m->autoSync());
    // Being in sync does not upload by itself: the account stays empty until the first save.
    EXPECT_EQ(Commits("A"), 0);
    EXPECT_EQ(cloud.CloudCopy(), nullptr);

    m->Data().LikePlayerPrefs().SetString("Name", Utf8Mix);
    // The autosave comes after 30 seconds. At 29 nothing has been sent; the next 1.2 seconds pass
    // the mark, at 30.2.
    world.StepSeconds(29);
    EXPECT_EQ(Commits("A"), 0);
    world.StepSeconds(1.2);
    // The autosave ends outside the frame that began it: Settle waits for the save, and the steps
    // after it give the upload time to be answered.
    cloud.saves.Settle(*m);
    world.Step(3);
    EXPECT_EQ(Commits("A"), 1);
    auto copy = cloud.CloudCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GUID, m->Data().GUID);
    EXPECT_EQ(copy->LikePlayerPrefs().GetString("Name"), Utf8Mix);
    EXPECT_TRUE(world.log().Contains("[Cloud Save]: SaveCallback Success!"));
}

// The file and the upload are the same text.
TEST_F(CloudSave, TheCloudCopyIsExactlyTheFileText) {
    auto* m = cloud.Boot("A");
    m->Data().LikePlayerPrefs().SetInt("Coins", 5);
    cloud.SaveNow(m);
    m->Data().LikePlayerPrefs().SetInt("Coins", 6);  // after the save: in neither copy
    world.Step(3);
    auto copy = cloud.CloudCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->LikePlayerPrefs().GetInt("Coins"), 5);
    auto file = QmTest::SaveWorld::Read(cloud.Get("A").dataDir / "Saves" / "DefaultSave.dat");
    CloudSaveData fromFile;
    // An XOR cipher undoes itself, so the same Transform that hides the text also brings it back.
    ASSERT_TRUE(VeskSaveSystem::SaveSerializer::Read(*VeskSaveSystem::XORCipher::Transform(file, "lantern"), fromFile).Ok());
    // Both copies are written out again by the same serializer, so one comparison covers their
    // whole content rather than a few chosen values.
    EXPECT_EQ(VeskSaveSystem::SaveSerializer::Write(fromFile), VeskSaveSystem::SaveSerializer::Write(*copy));
}

// A threaded save's upload takes the text its worker makes for the file: nothing is sent while
// the worker is held, then exactly what the file holds, without what changed meanwhile.
TEST_F(CloudSave, AThreadedSaveUploadsTheTextItsWorkerMade) {
    auto* m = cloud.Boot("A");
    m->Data().LikePlayerPrefs().SetInt("Coins", 5);
    // Holding the worker opens a gap between the call to Save and the making of its text, and the
    // next change falls into that gap.
    m->HoldWorkerForTest(true);
    m->Save(true);
    // Comes after Save but before the worker runs. Both copies still hold 5 later on, so the
    // save's content is fixed at the call and not when the worker gets to it.
    m->Data().LikePlayerPrefs().SetInt("Coins", 6);
    world.Step(4);
    EXPECT_EQ(Commits("A"), 0);
    m->HoldWorkerForTest(false);
    cloud.saves.Settle(*m);
    world.Step(3);
    EXPECT_EQ(Commits("A"), 1);
    auto copy = cloud.CloudCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->LikePlayerPrefs().GetInt("Coins"), 5);
    auto file = QmTest::SaveWorld::Read(cloud.Get("A").dataDir / "Saves" / "DefaultSave.dat");
    CloudSaveData fromFile;
    ASSERT_TRUE(VeskSaveSystem::SaveSerializer::Read(*VeskSaveSystem::XORCipher::Transform(file, "lantern"), fromFile).Ok());
    EXPECT_EQ(VeskSaveSystem::SaveSerializer::Write(fromFile), VeskSaveSystem::SaveSerializer::Write(*copy));

    // The next save uploads the change.
    cloud.SaveNow(m);
    // The count includes the first upload: one from the threaded save and one from this save.
    EXPECT_EQ(Commits("A"), 2);
    EXPECT_EQ(cloud.CloudCopy()->LikePlayerPrefs().GetInt("Coins"), 6);
}

// Two installs on one account: the second reaches the choice; choosing the cloud copy restarts
// on it, and after the next save both devices start in sync.
TEST_F(CloudSave, TwoDevicesChooseTheCloudCopyAndEndInSync) {
    auto* a = cloud.Boot("A");
    a->Data().LikePlayerPrefs().SetInt("Episodes", 12);
    a->Data().LikePlayerPrefs().SetString("Name", Utf8Mix);
    cloud.SaveNow(a);
    // The GUID tells which line of saves a copy belongs to; it is kept here to see whose line the
    // cloud holds after B has saved.
    const std::string lineA = a->Data().GUID;

    auto* b = cloud.Boot("B");
    EXPECT_EQ(b->SyncState, States::NeedsSyncByUser);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Cloud Save]: Saves not synced! needs sync by user"));
    world.Step();
    ASSERT_TRUE(cloud.choice.opened);
    EXPECT_EQ(cloud.choice.cloud->LikePlayerPrefs().GetInt("Episodes"), 12);
    // The choice is offered B's live data, not a copy of it.
    EXPECT_EQ(cloud.choice.local, b->DataPointer());
    // Longer than the 30 second autosave period, so an autosave that ignored the open question
    // would show up as a commit.
    world.StepSeconds(40);
    EXPECT_EQ(Commits("B"), 0) << "nothing is uploaded until the player chooses";

    // The chosen copy comes first and the one given up last.
    b->SyncData(cloud.choice.cloud, true, cloud.choice.local);
    EXPECT_EQ(cloud.restarts, 1);
    EXPECT_EQ(b->SyncState, States::Synced);
    EXPECT_EQ(b->Data().LikePlayerPrefs().GetString("Name"), Utf8Mix);
    EXPECT_EQ(b->Data().Name, "DefaultSave");
    b->Data().LikePlayerPrefs().SetInt("Episodes", 13);
    cloud.SaveNow(b);
    // By taking the cloud copy B also took its GUID. Its next save therefore continues A's line,
    // which is why A is not asked when it boots below.
    EXPECT_EQ(cloud.CloudCopy()->GUID, lineA);

    auto* b2 = cloud.Boot("B");
    EXPECT_EQ(b2->SyncState, States::Synced);
    EXPECT_EQ(b2->Data().LikePlayerPrefs().GetInt("Episodes"), 13);
    auto* a2 = cloud.Boot("A");
    // A's own file is older than the cloud copy, which B has since saved with 13 episodes, but
    // both carry the same GUID, so the player is not asked.
    EXPECT_EQ(a2->SyncState, States::Synced);
}

// Choosing the local copy: the chooser and the cloud are in sync; the other device, whose
// progress the player set aside, is asked once, and choosing the cloud there joins the line.
TEST_F(CloudSave, TwoDevicesChooseTheLocalCopy) {
    auto* a = cloud.Boot("A");
    a->Data().LikePlayerPrefs().SetInt("Episodes", 3);
    cloud.SaveNow(a);
    auto* b = cloud.Boot("B");
    // Set after Boot, yet part of the choice: the local side is the manager's live data, so the 7
    // is what gets kept and uploaded.
    b->Data().LikePlayerPrefs().SetInt("Episodes", 7);
    world.Step();
    ASSERT_TRUE(cloud.choice.opened);
    b->SyncData(cloud.choice.local, true, cloud.choice.cloud);
    cloud.SaveNow(b);
    EXPECT_EQ(cloud.CloudCopy()->LikePlayerPrefs().GetInt("Episodes"), 7);
    // The cloud has changed to B's line. A's file still carries the old GUID, so A's next boot
    // finds a difference and asks.
    EXPECT_EQ(cloud.CloudCopy()->GUID, b->Data().GUID);
    EXPECT_EQ(cloud.Boot("B")->SyncState, States::Synced);

    auto* a2 = cloud.Boot("A");
    EXPECT_EQ(a2->SyncState, States::NeedsSyncByUser);
    EXPECT_EQ(a2->Data().LikePlayerPrefs().GetInt("Episodes"), 3) << "nothing is replaced without the player";
    world.Step();
    ASSERT_TRUE(cloud.choice.opened);
    a2->SyncData(cloud.choice.cloud, true, cloud.choice.local);
    // This save writes the joined line to A's file, so the boot of A further down finds matching
    // GUIDs and 7 episodes.
    cloud.SaveNow(a2);
    EXPECT_EQ(cloud.Boot("B")->SyncState, States::Synced);
    auto* a3 = cloud.Boot("A");
    EXPECT_EQ(a3->SyncState, States::Synced);
    EXPECT_EQ(a3->Data().LikePlayerPrefs().GetInt("Episodes"), 7);
}

// No sign-in, a failed download, a time-out: the run is Disabled and nothing is uploaded.
TEST_F(CloudSave, WithoutADownloadTheRunIsDisabledAndNeverUploads) {
    for (const char* script : {"signin=refuse", "open=timeout", "read=timeout", "read=error"}) {
        SCOPED_TRACE(script);
        // Every round starts with a boot without a script and a save, so there is a good cloud
        // copy before the failure is switched on.
        auto* a = cloud.Boot("A");
        cloud.SaveNow(a);
        int before = Commits("A");
        cloud.SetScript("A", script);
        // Without this the error line of an earlier round would satisfy the check below.
        world.log().Clear();
        auto* again = cloud.Boot("A");
        EXPECT_EQ(again->SyncState, States::Disabled);
        EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Cloud Save]: Cloud Data UnAvailable"));
        cloud.SaveNow(again);
        // Runs past the 30 second autosave, so the save by hand and the timed one are both shown
        // not to upload.
        world.StepSeconds(31);
        cloud.saves.Settle(*again);
        EXPECT_EQ(Commits("A"), before) << "no upload in a Disabled run";
        EXPECT_EQ(again->successfullySaved, 1) << "the local file is written all the same";
        // Lets the next round start with a working service again.
        cloud.SetScript("A", "");
    }
}

TEST_F(CloudSave, ASignInThatNeverAnswersTimesOut) {
    cloud.SetScript("A", "signin=silent");
    // Start returns before the run is ready, unlike Boot, which leaves room to shorten the
    // time-out while the sign-in is still pending.
    auto* m = cloud.Start("A");
    m->SignInTimeoutSeconds = 5;
    // After 4 seconds the run is still waiting; 1.5 more bring it to 5.5, past the limit of 5, and
    // it goes on as Disabled.
    world.StepSeconds(4);
    EXPECT_FALSE(m->isDone);
    world.StepSeconds(1.5);
    cloud.saves.Settle(*m);
    world.Step(2);
    EXPECT_TRUE(m->isDone);
    EXPECT_EQ(m->SyncState, States::Disabled);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Cloud Save]: no sign-in answer in 5 seconds"));
}

// A cloud copy that cannot be read is not an absent copy: the local save is not uploaded over
// it, and the block stays as it was.
TEST_F(CloudSave, AnUnreadableCloudCopyIsNeverOverwritten) {
    auto* a = cloud.Boot("A");
    a->Data().LikePlayerPrefs().SetInt("Episodes", 40);
    cloud.SaveNow(a);
    for (const char* script : {"read=corrupt"}) {
        // B has no save from the account's line and gets a damaged block. If that were taken for
        // an empty account, B's next save would replace A's 40 episodes.
        cloud.SetScript("B", script);
        auto* b = cloud.Boot("B");
        EXPECT_EQ(b->SyncState, States::Disabled);
        EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Cloud Save]: the cloud copy cannot be read"));
        cloud.SaveNow(b);
        world.StepSeconds(31);
        EXPECT_EQ(Commits("B"), 0);
        EXPECT_EQ(cloud.CloudCopy()->LikePlayerPrefs().GetInt("Episodes"), 40);
    }
}

TEST_F(CloudSave, ABlockWhoseTextIsNotASaveIsUnreadableToo) {
    // A well-formed block around text that neither cipher setting reads.
    Platform::FolderSavedGames writer(cloud.Account());
    // Writes to the same account as the devices, but without a manager, so that the block can hold
    // text no manager would produce. Signing in comes before the first request.
    writer.Authenticate(false, nullptr);
    writer.Open("Save0", {}, {}, [&](Platform::SavedGameRequestStatus, const Platform::SavedGameMetadata& meta) {
        writer.Commit(meta, {}, VeskSaveSystem::NrbfStringBlock::Encode("{ not a save"), nullptr);
    });
    // Two polls, because the commit is asked for inside the answer to the open and needs a round
    // of its own. Both must run before the device boots, or it would find no block.
    writer.Poll();
    writer.Poll();
    auto* m = cloud.Boot("A");
    EXPECT_EQ(m->SyncState, States::Disabled);
    cloud.SaveNow(m);
    EXPECT_EQ(Commits("A"), 0);
}

// An empty block is no cloud copy: the local progress is kept and becomes the cloud copy.
TEST_F(CloudSave, AnEmptyBlockNeverReplacesLocalProgress) {
    auto* a = cloud.Boot("A");
    a->Data().LikePlayerPrefs().SetInt("Episodes", 9);
    cloud.SaveNow(a);
    // The account still holds a good copy; the script makes A's download come back empty. Unlike a
    // damaged block this leaves the run Synced, so A may go on uploading.
    cloud.SetScript("A", "read=empty");
    auto* again = cloud.Boot("A");
    EXPECT_EQ(again->SyncState, States::Synced);
    EXPECT_EQ(again->Data().LikePlayerPrefs().GetInt("Episodes"), 9);
    cloud.SaveNow(again);
    EXPECT_EQ(cloud.CloudCopy()->LikePlayerPrefs().GetInt("Episodes"), 9);
}

TEST_F(CloudSave, AFailedCommitIsLoggedAndTheNextSaveUploadsAgain) {
    auto* m = cloud.Boot("A");
    cloud.SetScript("A", "commit=fail");
    m->Data().LikePlayerPrefs().SetInt("Coins", 1);
    cloud.SaveNow(m);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Cloud Save]: SaveCallback error! status: InternalError"));
    // The local file and the upload succeed or fail apart from each other: the file was written
    // even though the commit failed.
    EXPECT_EQ(m->successfullySaved, 1);
    cloud.SetScript("A", "");
    cloud.SaveNow(m);
    EXPECT_EQ(cloud.CloudCopy()->LikePlayerPrefs().GetInt("Coins"), 1);
}

TEST_F(CloudSave, AShortAutosavePeriodDisablesTheAutosaveButFocusLossStillUploads) {
    // The second argument is the autosave period in seconds. Half a second is too short to be
    // accepted, so 40 seconds pass without a single commit.
    auto* m = cloud.Boot("A", 0.5f);
    world.StepSeconds(40);
    EXPECT_EQ(Commits("A"), 0);
    m->Data().LikePlayerPrefs().SetInt("Coins", 2);
    // Nobody calls Save here: losing the focus is enough to save and upload the change.
    world.engine().SetApplicationFocus(false);
    world.Step(3);
    EXPECT_EQ(Commits("A"), 1);
    EXPECT_EQ(cloud.CloudCopy()->LikePlayerPrefs().GetInt("Coins"), 2);
}

// The chosen copy's own name never becomes the file's name.
TEST_F(CloudSave, AChosenCopyKeepsTheLocalSaveName) {
    auto* m = cloud.Boot("A");
    auto chosen = std::make_shared<CloudSaveData>();
    // Used as a file name, this would lead out of the Saves folder. SyncData must put the local
    // name back before the next save builds its path.
    chosen->Name = "../../outside";
    chosen->GUID = "11111111-2222-3333-4444-555555555555";
    m->SyncData(chosen, false);
    EXPECT_EQ(m->Data().Name, "DefaultSave");
    cloud.SaveNow(m);
    EXPECT_TRUE(std::filesystem::exists(cloud.Get("A").dataDir / "Saves" / "DefaultSave.dat"));
    EXPECT_FALSE(std::filesystem::exists(cloud.Get("A").dataDir / "outside.dat"));
}

// Neither password reaches the log, not even with every debug switch on.
TEST_F(CloudSave, NoPasswordIsEverLogged) {
    // Set before the first boot, so that both devices start with this value.
    setenv("QUILLMERE_SETTING_SAVE_CIPHERPASSWORD", "Zq7Password", 1);
    Platform::PreferenceStore::Current().SetInt("SaveIsDebugLogs", 1);
    auto* a = cloud.Boot("A");
    a->DebugLogs = true;
    a->Data().LikePlayerPrefs().SetString("Name", Utf8Mix);
    cloud.SaveNow(a);
    auto* b = cloud.Boot("B");
    b->DebugLogs = true;
    for (const char* c : {"saves.cloudData", "saves.localData", "saves.data", "saves.syncState", "saves.cloudGUID", "saves.localGUID"})
        Platform::DevConsole::Current().Execute(c);
    // The environment belongs to the whole process, so the value is removed before the checks,
    // while the log still holds what was written under it.
    unsetenv("QUILLMERE_SETTING_SAVE_CIPHERPASSWORD");
    EXPECT_FALSE(world.log().Contains("Zq7Password"));
    EXPECT_FALSE(world.log().Contains("lantern"));
    EXPECT_FALSE(world.log().Contains("quillmere\""));
}

TEST_F(CloudSave, DiagnosticCommandsAndTheDump) {
    auto* m = cloud.Boot("A");
    auto& console = Platform::DevConsole::Current();
    auto r = console.Execute("saves.syncState");
    EXPECT_TRUE(r.Ok);
    EXPECT_NE(r.Output.find("[Cloud Save]: Sync status: Synced"), std::string::npos);
    r = console.Execute("saves.localGUID");
    EXPECT_NE(r.Output.find("[Cloud Save]: " + m->Data().GUID), std::string::npos);
    EXPECT_EQ(Platform::StateDump::Produce("syncState", nullptr), "Synced");
    auto save = Platform::StateDump::Produce("save", nullptr);
    EXPECT_EQ(save["successfullyLoaded"], 1);
    // -1 means that no save has finished yet in this run; it turns to 1 after the first good one.
    EXPECT_EQ(save["successfullySaved"], -1);

    // With "now" the save is over when the command returns, so the dump is read without waiting.
    // The plain command further down runs on the worker and needs Settle.
    console.Execute("saves.save now");
    EXPECT_EQ(Platform::StateDump::Produce("save", nullptr)["successfullySaved"], 1);
    m->Data().LikePlayerPrefs().SetInt("Coins", 77);
    console.Execute("saves.save");
    cloud.saves.Settle(*m);
    console.Execute("saves.load");
    cloud.saves.Settle(*m);
    // The data is fetched from the manager again after the load, so the 77 seen here has been
    // through the file.
    EXPECT_EQ(m->Data().LikePlayerPrefs().GetInt("Coins"), 77);
    r = console.Execute("saves.cloudData");
    EXPECT_NE(r.Output.find("\"Coins\":77"), std::string::npos);
    EXPECT_TRUE(console.Execute("Save.Logs on").Ok);
    EXPECT_EQ(Platform::PreferenceStore::Current().GetInt("SaveIsDebugLogs"), 1);
    EXPECT_FALSE(console.Execute("savedgames.fake login=no").Ok);
}

// The settings buttons: sync when already in sync says so; delete asks first and deletes on yes.
struct RecordedDialogs : VeskSaveSystem::GoogleCloudSave::ICloudSaveDialogs {
    // Title and message are kept as one string with a bar between them, so an entry that ends in a
    // bar had an empty message.
    std::vector<std::string> infos;
    // Read at the moment of the question, so a test can change the answer between two requests on
    // the same recorder.
    bool answerYes = true;
    void ShowInfo(const std::string& title, const std::string& message) override { infos.push_back(title + "|" + message); }
    void Confirm(const std::string& title, const std::string& description, std::function<void()> yes, std::function<void()> no) override {
        infos.push_back("confirm " + title + "|" + description);
        answerYes ? yes() : no();
    }
};

TEST_F(CloudSave, TheSettingsButtons) {
    auto dialogs = std::make_shared<RecordedDialogs>();
    VeskSaveSystem::GoogleCloudSave::CloudSaveDialogs::Set(dialogs);
    auto* m = cloud.Boot("A");
    cloud.SaveNow(m);
    m->ResponseSyncData();
    world.Step(3);
    ASSERT_FALSE(dialogs->infos.empty());
    EXPECT_EQ(dialogs->infos.back(), "Saves Already Synced|");

    // The first request is turned down and must leave the cloud copy in place; the second, with
    // yes, deletes it.
    dialogs->answerYes = false;
    m->ResponseDeleteSave();
    world.Step(3);
    EXPECT_NE(cloud.CloudCopy(), nullptr);
    dialogs->answerYes = true;
    m->ResponseDeleteSave();
    world.Step(3);
    // Entry 0 is the message about synced saves, so entry 1 is the question from the first
    // request, the one answered with no.
    EXPECT_EQ(dialogs->infos[1], "confirm Delete cloud save |Do you really want to delete cloud saving? this action cannot be undone");
    EXPECT_EQ(dialogs->infos.back(), "Cloud save successfully deleted|");
    EXPECT_EQ(cloud.CloudCopy(), nullptr);

    // Signed out: the sync button signs in (here it is refused) and says so.
    cloud.SetScript("A", "signin=refuse");
    // The new boot is needed for the script to count: the earlier run had already signed in.
    auto* again = cloud.Boot("A");
    again->ResponseSyncData();
    world.Step(3);
    EXPECT_EQ(dialogs->infos.back(), "Error on Authenticate to cloud. Please retry later|");
    VeskSaveSystem::GoogleCloudSave::CloudSaveDialogs::Set(nullptr);
}

}  // namespace
