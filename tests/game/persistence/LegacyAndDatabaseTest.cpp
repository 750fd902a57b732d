/*
 * Puts two stores through their good and bad paths: JSON records kept under a key in a folder, and
 * saves sent to a realtime database through a provider. The record tests write a small struct,
 * look at the file text, load it back and delete it, then feed in bad keys and a broken file. The
 * database tests lay a scripted fake over a folder-backed database, so a test can choose how a
 * read ends and can also inspect or plant the stored file. An answer reaches its callback through
 * a poll, so the tests poll before they look at the outcome.
 */
#include <gtest/gtest.h>

#include "game/persistence/FirebaseProvider.h"
#include "game/persistence/JsonSaveSystem.h"
#include "game/persistence/SaveWorld.h"
#include "game/persistence/CloudSaveData.h"
#include "platform/services/RealtimeDatabase.h"

using Platform::LogLevel;
using SaveSystem::JsonSaveSystem;
using VeskSaveSystem::GoogleCloudSave::CloudSaveData;

namespace {

struct OldRecord {
    int Episode = 0;
    std::vector<std::string> Datas;
    // The strings given here become the field names in the file; the password test searches the
    // file text for "Episode".
    void Describe(Platform::FieldVisitor& f) {
        f("Episode", Episode);
        f("Datas", Datas);
    }
};

using LegacyRecords = QmTest::SaveTest;

TEST_F(LegacyRecords, SaveLoadAndDeleteWithAndWithoutPassword) {
    const auto folder = JsonSaveSystem::DefaultPath() / "Carrier";
    for (const char* password : {"", "quillmere"}) {
        // One string is itself JSON with quotes to escape, the other ends in a two-byte UTF-8
        // character; both have to come back byte for byte.
        OldRecord record{4, {"{\"ST\":5}", "caf\xC3\xA9"}};
        ASSERT_TRUE(JsonSaveSystem::Save(&record, "Level_Meadow_Carrier", password, folder));
        std::string text = QmTest::SaveWorld::Read(folder / "Level_Meadow_Carrier.json");
        EXPECT_EQ(text.find("Episode") != std::string::npos, *password == '\0') << "transformed only with a password";
        auto back = JsonSaveSystem::Load<OldRecord>("Level_Meadow_Carrier", password, folder);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Episode, 4);
        EXPECT_EQ(back->Datas, record.Datas);
        JsonSaveSystem::Delete("Level_Meadow_Carrier", folder);
        // Loading after the delete must give nothing, which also means the next pass cannot read a
        // file left by this one.
        EXPECT_FALSE(JsonSaveSystem::Load<OldRecord>("Level_Meadow_Carrier", password, folder));
    }
}

TEST_F(LegacyRecords, BadKeysAndFilesGiveNothingWithAnError) {
    EXPECT_FALSE(JsonSaveSystem::Load<OldRecord>(""));
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "Key is null!"));
    EXPECT_FALSE(JsonSaveSystem::Save<OldRecord>(nullptr, "k"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "Null data!   Key: k!"));
    OldRecord r;
    EXPECT_FALSE(JsonSaveSystem::Save(&r, "../outside"));
    EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "outside.json"));
    // The object is never closed, so parsing fails; the logged error carries the key in brackets.
    QmTest::SaveWorld::Write(JsonSaveSystem::DefaultPath() / "broken.json", "{ half");
    EXPECT_FALSE(JsonSaveSystem::Load<OldRecord>("broken"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "JsonSaveSystem [broken]"));
}

// Wires the provider to a manager and to a database under the test's own data directory.
class Database : public QmTest::SaveTest {
protected:
    void SetUp() override {
        auto folder = std::make_unique<Platform::FolderDatabase>(world.dataDir() / "database");
        auto scripted = std::make_unique<Platform::ScriptedDatabase>(std::move(folder));
        // The raw pointer is taken before ownership moves on in SetCurrent, so tests can still
        // script the fake. It must not be used after TearDown.
        fake = scripted.get();
        Platform::RealtimeDatabase::SetCurrent(std::move(scripted));
        manager = saves.Make<VeskSaveSystem::BaseSaveManager<CloudSaveData>>();
        provider.Init(manager);
    }
    void TearDown() override { Platform::RealtimeDatabase::SetCurrent(nullptr); }
    // Downloads and hands the answer over.
    std::pair<std::shared_ptr<CloudSaveData>, bool> Download() {
        std::pair<std::shared_ptr<CloudSaveData>, bool> got{nullptr, false};
        // The callback writes to a local by reference, so the poll has to happen before this
        // method returns. With no answer the result stays null and false, which looks the same as
        // a failed download.
        provider.OnloadResponse([&](std::shared_ptr<CloudSaveData> d, bool ok) { got = {d, ok}; });
        provider.Poll();
        return got;
    }
    Platform::ScriptedDatabase* fake = nullptr;
    VeskSaveSystem::SaveManager* manager = nullptr;
    VeskSaveSystem::GoogleCloudSave::FirebaseProvider<CloudSaveData> provider;
};

TEST_F(Database, WithoutAPlayerIdNothingIsReadOrWritten) {
    provider.OnSaveResponse(std::make_shared<CloudSaveData>());
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Cloud Save]: Save error because playerID is null or empty!"));
    auto [data, ok] = Download();
    EXPECT_FALSE(ok);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Cloud Save]: Load error because playerID is null or empty!"));
    EXPECT_EQ(provider.AuthenticateState, decltype(provider)::AuthenticateStates::NoRequest) << "its sign-in does nothing";
}

TEST_F(Database, TheSaveTextRoundTripsUnderUsersAndThePlayerId) {
    provider.playerID = "player-1";
    auto save = std::make_shared<CloudSaveData>();
    save->GUID = "g";
    save->LikePlayerPrefs().SetString("Name", "caf\xC3\xA9");
    provider.OnSaveResponse(save);
    provider.Poll();
    EXPECT_TRUE(world.log().Contains("[Cloud Save]: Saving Data to firebase, user id: player-1"));
    auto stored = QmTest::SaveWorld::Read(world.dataDir() / "database" / "Users" / "player-1.value");
    EXPECT_NE(stored.find("\"GUID\":\"g\""), std::string::npos) << "plain text of the dialect, no cipher";
    // Drops the save the provider holds, so that the name checked below comes from the stored text
    // and not from memory.
    provider.data = nullptr;
    auto [data, ok] = Download();
    ASSERT_TRUE(ok && data);
    EXPECT_EQ(data->LikePlayerPrefs().GetString("Name"), "caf\xC3\xA9");
    EXPECT_TRUE(world.log().Contains("[Cloud Save]: Loaded successful"));

    provider.playerID = "../escape";
    provider.OnSaveResponse(save);
    provider.Poll();
    EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "escape.value"));
}

TEST_F(Database, FaultsMissingValuesAndUnreadableText) {
    provider.playerID = "p";
    fake->read = Platform::ScriptedDatabase::Read::Fault;
    EXPECT_FALSE(Download().second);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Cloud Save]: Load data from firebase is Faulted! log: "));
    fake->read = Platform::ScriptedDatabase::Read::Fail;
    EXPECT_FALSE(Download().second);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Cloud Save]: Load data from firebase error! log: "));
    // A missing value is a success with null data: callers can tell "no copy yet" from the two
    // failures above, which return false.
    fake->read = Platform::ScriptedDatabase::Read::Missing;
    auto [none, ok] = Download();
    EXPECT_TRUE(ok);
    EXPECT_EQ(none, nullptr);
    EXPECT_TRUE(world.log().Contains("[Cloud Save]: data is null from cloud"));
    // Text that is there but is not a save: a failed download, never taken for no copy.
    fake->read = Platform::ScriptedDatabase::Read::Pass;
    // The text is planted in the file that player id "p" maps to, and Pass lets the read go
    // through to it.
    QmTest::SaveWorld::Write(world.dataDir() / "database" / "Users" / "p.value", "{ not a save");
    EXPECT_FALSE(Download().second);
    EXPECT_TRUE(provider.LastCopyUnreadable);
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "[Cloud Save]: Error on Deserialize data: "));
}

}  // namespace
