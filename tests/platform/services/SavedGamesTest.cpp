/*
 * Tests saved-game services through their common interface: one that keeps games in a folder, one
 * that wraps another service and plays scripted faults, and one that is offline. Each request is
 * answered by a callback that runs during Poll, and the Device helper turns that into a plain
 * return value. A game has to be opened before it can be read, committed or deleted, because those
 * calls take the metadata that Open hands back. Services made by the fixture share one account
 * folder, so two of them behave like two devices of the same player.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/services/FolderSavedGames.h"
#include "platform/services/ScriptedSavedGames.h"
#include "platform/store/StoreTestSupport.h"

using namespace Platform;
using Platform::Testing::TempFolder;
using Status = SavedGameRequestStatus;
using Bytes = SavedGamesService::Bytes;

namespace {

// Drives one service call to its answer the way the game does: call, then poll.
struct Device {
    explicit Device(std::unique_ptr<SavedGamesService> s) : service(std::move(s)) {}
    std::unique_ptr<SavedGamesService> service;

    // An empty result means that no answer came. The callback writes to a local variable, so the
    // answer has to arrive within the single Poll made here.
    std::optional<SignInStatus> SignIn(bool interactive = false) {
        std::optional<SignInStatus> got;
        service->Authenticate(interactive, [&](SignInStatus s) { got = s; });
        EXPECT_FALSE(got) << "answers come through Poll, never from inside the call";
        service->Poll();
        return got;
    }
    // The metadata is written only when the callback runs; with no answer it keeps what the caller
    // had in it.
    std::optional<Status> Open(const std::string& name, SavedGameMetadata& meta,
                               SavedGameConflictStrategy strategy = SavedGameConflictStrategy::UseMostRecentlySaved) {
        std::optional<Status> got;
        service->Open(name, SavedGameDataSource::ReadNetworkOnly, strategy, [&](Status s, const SavedGameMetadata& m) {
            got = s;
            meta = m;
        });
        service->Poll();
        return got;
    }
    std::optional<Status> Read(const SavedGameMetadata& meta, Bytes& data) {
        std::optional<Status> got;
        service->Read(meta, [&](Status s, const Bytes& b) {
            got = s;
            data = b;
        });
        service->Poll();
        return got;
    }
    // Built from iterators, so zero bytes inside the text are kept.
    std::optional<Status> Commit(const SavedGameMetadata& meta, const std::string& text) {
        std::optional<Status> got;
        service->Commit(meta, {}, Bytes(text.begin(), text.end()), [&](Status s, const SavedGameMetadata&) { got = s; });
        service->Poll();
        return got;
    }
    // Opens, then commits.
    Status Store(const std::string& name, const std::string& text) {
        SavedGameMetadata meta;
        auto opened = Open(name, meta);
        // No answer at all is reported as TimeOut, so a caller of Store cannot tell silence from a
        // time-out that the service reported.
        if (!opened || *opened != Status::Success) return opened.value_or(Status::TimeOut);
        return Commit(meta, text).value_or(Status::TimeOut);
    }
    // Opens, then reads; the text, or nothing when a step failed.
    std::optional<std::string> Load(const std::string& name) {
        SavedGameMetadata meta;
        Bytes data;
        // An empty optional never equals Success, so silence counts as failure here too. Read runs
        // only after a successful Open, since it needs the metadata that Open filled in.
        if (Open(name, meta) != Status::Success || Read(meta, data) != Status::Success) return std::nullopt;
        return std::string(data.begin(), data.end());
    }
};

class SavedGamesTest : public ::testing::Test {
protected:
    TempFolder account;
    // The clock is passed by pointer so that a test can move time on after the service is made; it
    // has to outlive the service. Without one the service keeps its own NowMs.
    std::unique_ptr<FolderSavedGames> Folder(long long* clock = nullptr) {
        auto f = std::make_unique<FolderSavedGames>(account.path / "player");
        if (clock) f->NowMs = [clock] { return *clock; };
        return f;
    }
};

TEST_F(SavedGamesTest, SignInMakesTheAccountAndKeepsItsPlayerId) {
    auto folder = Folder();
    // Ownership moves into the device on the next line, so this pointer is good only while the
    // device lives.
    auto* raw = folder.get();
    Device device(std::move(folder));
    EXPECT_FALSE(device.service->IsAuthenticated());
    EXPECT_EQ(device.SignIn(), SignInStatus::Success);
    EXPECT_TRUE(device.service->IsAuthenticated());
    EXPECT_FALSE(raw->PlayerId().empty());
    EXPECT_TRUE(std::filesystem::exists(account.path / "player" / "account.json"));

    // A second service on the same folder must come up with the same id, which shows that the id
    // belongs to the account folder and not to the object. It is there right after Authenticate,
    // before any Poll, and a null callback is accepted.
    FolderSavedGames again(account.path / "player");
    again.Authenticate(true, nullptr);
    EXPECT_EQ(again.PlayerId(), raw->PlayerId());
}

TEST_F(SavedGamesTest, AnAccountFolderThatCannotBeMadeRefusesSignIn) {
    // An ordinary file stands where a parent folder would have to be, so the account folder cannot
    // be created.
    Platform::Testing::WriteAll(account.path / "file", "x");
    Device device(std::make_unique<FolderSavedGames>(account.path / "file" / "player"));
    EXPECT_EQ(device.SignIn(), SignInStatus::InternalError);
    EXPECT_FALSE(device.service->IsAuthenticated());
}

TEST_F(SavedGamesTest, RequestsNeedSignInAndPlainNames) {
    Device device(Folder());
    SavedGameMetadata meta;
    EXPECT_EQ(device.Open("Save0", meta), Status::AuthenticationError);
    device.SignIn();
    // Names become folders below SavedGames, so an empty name, a separator or a step to the parent
    // would lead to a path outside the game's own folder.
    for (const char* bad : {"", "..", "../x", "a/b", "a\\b"}) EXPECT_EQ(device.Open(bad, meta), Status::BadInputError) << bad;
    // It has a valid name but never came from Open, which is why Read refuses it.
    SavedGameMetadata closed;
    closed.Name = "Save0";
    Bytes data;
    EXPECT_EQ(device.Read(closed, data), Status::BadInputError) << "only an opened game is read";
}

TEST_F(SavedGamesTest, CommitThenReadFromAnotherDevice) {
    long long clock = 1000;
    Device one(Folder(&clock)), two(Folder(&clock));
    one.SignIn();
    two.SignIn();
    EXPECT_EQ(two.Load("Save0"), "") << "a game never written reads as no bytes";
    EXPECT_EQ(one.Store("Save0", "first"), Status::Success);
    EXPECT_EQ(two.Load("Save0"), "first");
    clock = 2000;
    // The length of 8 is spelled out because the text has a zero byte in it: three letters, the
    // zero, three letters and 0xFF. Without it the string would stop after "bin".
    EXPECT_EQ(two.Store("Save0", std::string("bin\0ary\xFF", 8)), Status::Success);
    EXPECT_EQ(one.Load("Save0"), std::string("bin\0ary\xFF", 8));
    // Older versions are cleared once a newer one is in place.
    size_t files = 0;
    // Two commits were made, so a count of 1 means the older version's file was removed.
    for (auto& e : std::filesystem::directory_iterator(account.path / "player" / "SavedGames" / "Save0")) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(SavedGamesTest, ACommitIsNewerThanWhatItFoundEvenWithAClockBehind) {
    // The second commit is made at 5000 by its own clock, after one stamped 9000. It must still be
    // saved as the newer of the two, or an open by the most recent save would bring back the first
    // text.
    long long early = 5000, late = 9000;
    Device ahead(Folder(&late)), behind(Folder(&early));
    ahead.SignIn();
    behind.SignIn();
    ahead.Store("Save0", "from the device whose clock is ahead");
    behind.Store("Save0", "committed last");
    EXPECT_EQ(ahead.Load("Save0"), "committed last");
}

// Versions that two devices committed at once: an open takes the most recently saved one and
// passes over a damaged one; the longest-playtime rule takes the other.
TEST_F(SavedGamesTest, OpenResolvesConflictsByTheRule) {
    auto dir = account.path / "player" / "SavedGames" / "Save0";
    std::filesystem::create_directories(dir);
    // A version file is one line of JSON followed by the game's bytes. These are written by hand
    // because ordinary commits clear older versions and would leave no conflict to resolve.
    Platform::Testing::WriteAll(dir / "0000000000002000-a-1.version", "{\"savedAt\":2000,\"playedSeconds\":10}\nnewer");
    Platform::Testing::WriteAll(dir / "0000000000001000-b-1.version", "{\"savedAt\":1000,\"playedSeconds\":99}\nlonger");
    // Its name carries a later time than both good versions, so choosing by file name alone would
    // pick it.
    Platform::Testing::WriteAll(dir / "0000000000003000-c-1.version", "damaged, no header");
    // The latest time of all, but the .tmp ending means it does not count as a version.
    Platform::Testing::WriteAll(dir / "0000000000004000-d-1.version.tmp", "{\"savedAt\":4000}\nhalf written");
    Device device(Folder());
    device.SignIn();
    EXPECT_EQ(device.Load("Save0"), "newer");
    SavedGameMetadata meta;
    // 99 seconds played beats 10, although that version was saved earlier.
    ASSERT_EQ(device.Open("Save0", meta, SavedGameConflictStrategy::UseLongestPlaytime), Status::Success);
    EXPECT_EQ(meta.PlayedSeconds, 99);
    Bytes data;
    device.Read(meta, data);
    EXPECT_EQ(std::string(data.begin(), data.end()), "longer");
}

TEST_F(SavedGamesTest, DeleteRemovesEveryVersion) {
    Device device(Folder());
    device.SignIn();
    device.Store("Save0", "progress");
    SavedGameMetadata meta;
    device.Open("Save0", meta);
    std::optional<Status> deleted;
    // Delete takes the metadata of an opened game, as Read and Commit do.
    device.service->Delete(meta, [&](Status s) { deleted = s; });
    device.service->Poll();
    EXPECT_EQ(deleted, Status::Success);
    // The deleted name opens like one never written: it loads as no bytes, not as a failure.
    EXPECT_EQ(device.Load("Save0"), "");
}

TEST_F(SavedGamesTest, ScriptsParseOrSayWhatIsWrong) {
    ScriptedSavedGames::Script script;
    std::string error;
    // Blanks around entries are ignored, and the word "fail" is stored as Error. A step the text
    // does not name stays at Pass.
    EXPECT_TRUE(ScriptedSavedGames::Parse(" signin=refuse , read=corrupt,commit=fail", script, error));
    EXPECT_EQ(script.signIn, ScriptedSavedGames::Answer::Refuse);
    EXPECT_EQ(script.read, ScriptedSavedGames::Answer::Corrupt);
    EXPECT_EQ(script.commit, ScriptedSavedGames::Answer::Error);
    EXPECT_EQ(script.open, ScriptedSavedGames::Answer::Pass);
    EXPECT_FALSE(ScriptedSavedGames::Parse("login=refuse", script, error));
    EXPECT_NE(error.find("login"), std::string::npos);
    // "refuse" is fine for signin but not for read, so an answer is checked against the step it is
    // given for.
    EXPECT_FALSE(ScriptedSavedGames::Parse("read=refuse", script, error));
    EXPECT_EQ(script.signIn, ScriptedSavedGames::Answer::Refuse) << "a bad script changes nothing";
}

TEST_F(SavedGamesTest, TheFakePlaysEachFault) {
    auto fake = std::make_unique<ScriptedSavedGames>(Folder());
    // Kept so that scripts can be changed and calls counted after the device takes ownership.
    auto* f = fake.get();
    Device device(std::move(fake));
    auto set = [&](const char* text) {
        // A new script each time, so every call replaces all earlier faults, and the empty text
        // clears them.
        ScriptedSavedGames::Script s;
        std::string error;
        // ASSERT returns from the lambda only; the test itself goes on.
        ASSERT_TRUE(ScriptedSavedGames::Parse(text, s, error)) << error;
        f->SetScript(s);
    };

    set("signin=refuse");
    EXPECT_EQ(device.SignIn(), SignInStatus::InternalError);
    EXPECT_FALSE(device.service->IsAuthenticated());
    SavedGameMetadata meta;
    EXPECT_EQ(device.Open("Save0", meta), Status::AuthenticationError);
    set("signin=cancel");
    EXPECT_EQ(device.SignIn(true), SignInStatus::Canceled);
    set("signin=silent");
    EXPECT_EQ(device.SignIn(), std::nullopt);
    // Silence has to last through later polls as well, because the callback given in SignIn refers
    // to a variable that no longer exists.
    for (int i = 0; i < 10; ++i) device.service->Poll();

    set("");
    EXPECT_EQ(device.SignIn(), SignInStatus::Success);
    EXPECT_EQ(device.Store("Save0", "the real block"), Status::Success);

    set("read=empty");
    // The fault changes what the read hands over, not what is stored; the game loads intact at the
    // end.
    EXPECT_EQ(device.Load("Save0"), "");
    set("read=corrupt");
    // Corrupt data keeps its length, 14 bytes here, so a check on size alone would not notice it.
    auto corrupt = device.Load("Save0");
    ASSERT_TRUE(corrupt);
    EXPECT_EQ(corrupt->size(), std::string("the real block").size());
    EXPECT_NE(*corrupt, "the real block");
    set("read=timeout");
    EXPECT_EQ(device.Load("Save0"), std::nullopt);
    set("open=timeout");
    // Here the service does answer, with TimeOut, unlike the silent script that gives no answer.
    EXPECT_EQ(device.Open("Save0", meta), Status::TimeOut);
    set("commit=fail");
    // Open is not scripted and succeeds, so the error comes from the commit step.
    EXPECT_EQ(device.Store("Save0", "lost"), Status::InternalError);
    set("commit=silent");
    EXPECT_EQ(device.Store("Save0", "never answered"), Status::TimeOut);  // Store's stand-in for no answer
    set("");
    EXPECT_EQ(device.Load("Save0"), "the real block") << "failed commits left the saved game as it was";
    // The successful, the failed and the unanswered commit are all counted.
    EXPECT_EQ(f->Calls().commits, 3);
}

TEST_F(SavedGamesTest, OfflineNeverSignsIn) {
    Device device(std::make_unique<OfflineSavedGames>());
    // The refusal comes through Poll like any other answer, even for an interactive sign-in.
    EXPECT_EQ(device.SignIn(true), SignInStatus::InternalError);
    SavedGameMetadata meta;
    EXPECT_EQ(device.Open("Save0", meta), Status::AuthenticationError);
}

}  // namespace
