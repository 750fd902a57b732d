// The save's snapshot: what a save's worker writes is the save as it was when the save started,
// taken on the main thread by bringing the store's frozen dictionaries up to date with what
// changed, and copying the other entries; the text it gives is the text of the save itself.
#include <gtest/gtest.h>

#include <functional>

#include "game/persistence/SaveSerializer.h"
#include "game/persistence/SaveWorld.h"
#include "game/persistence/StoreDictionary.h"
#include "game/persistence/XORCipher.h"

using VeskSaveSystem::BaseSaveData;
using VeskSaveSystem::KeptSaveEntry;
using VeskSaveSystem::SaveSerializer;
using VeskSaveSystem::StoreDictionary;

namespace {

class Journal : public BaseSaveData::Data {
public:
    QM_SAVE_ENTRY("Quillmere.Tests+SnapshotJournal")
    std::vector<std::string> Lines;
    int Page = 0;
    void Describe(Platform::FieldVisitor& f) override {
        f("Lines", Lines);
        f("Page", Page);
        Data::Describe(f);
    }
};
QM_REGISTER_SAVE_ENTRY(Journal);

// A subclass that does not declare its own name: it is taken for a Journal, and its own field
// must still reach the file.
class AnnotatedJournal : public Journal {
public:
    std::string Note = "margin";
    void Describe(Platform::FieldVisitor& f) override {
        f("Note", Note);
        Journal::Describe(f);
    }
};

std::string Text(const SaveSerializer::Snapshot& snapshot) {
    std::string out;
    SaveSerializer::Dump(SaveSerializer::ToJson(snapshot), out);
    return out;
}

// A save with something of every kind an entry can be.
void Fill(BaseSaveData& save) {
    save.Name = "DefaultSave";
    auto& prefs = save.LikePlayerPrefs();
    prefs.SetInt("Coins", 12);
    prefs.SetFloat("Volume", 0.25f);
    prefs.SetBool("Music", true);
    prefs.SetString("Name", "caf\xC3\xA9 \"quoted\"");
    prefs.SetString("Coins", "also a text");
    auto journal = save.GetData<Journal>("First");
    journal->Lines = {"one", "two"};
    journal->Page = 3;
    auto annotated = std::make_shared<AnnotatedJournal>();
    annotated->Lines = {"three"};
    save.AllDatas.push_back(annotated);
    save.AllDatas.push_back(std::make_shared<KeptSaveEntry>(
        "Quillmere.Later+Unknown", Platform::Json::parse(R"({"$type":"Quillmere.Later+Unknown, Quillmere","X":1})")));
}

// In a world of its own: a getter may look in the device preference store.
using SaveSnapshot = QmTest::SaveTest;

TEST_F(SaveSnapshot, GivesExactlyTheTextOfTheSave) {
    BaseSaveData save;
    Fill(save);
    auto snapshot = SaveSerializer::TakeSnapshot(save);
    EXPECT_EQ(Text(*snapshot), SaveSerializer::Write(save));
    EXPECT_NE(Text(*snapshot).find("\"Note\":\"margin\""), std::string::npos) << "the subclass's own field is written";
    EXPECT_NE(Text(*snapshot).find("\"X\":1"), std::string::npos);

    // And again after changes, once the first snapshot has been let go of.
    snapshot.reset();
    save.LikePlayerPrefs().SetInt("Coins", 13);
    save.LikePlayerPrefs().DeleteKey("Music");
    save.LikePlayerPrefs().SetString("Added", "new");
    save.GetData<Journal>("First")->Lines.push_back("four");
    EXPECT_EQ(Text(*SaveSerializer::TakeSnapshot(save)), SaveSerializer::Write(save));
}

// Each kind of change made after the snapshot was taken: not in that snapshot, in the next one.
TEST_F(SaveSnapshot, AChangeAfterTheSnapshotIsInTheNextOneOnly) {
    struct Case {
        const char* name;
        std::function<void(BaseSaveData&)> change;
    };
    const std::vector<Case> cases = {
        {"an int changed", [](BaseSaveData& s) { s.LikePlayerPrefs().SetInt("Coins", 99); }},
        {"a text added", [](BaseSaveData& s) { s.LikePlayerPrefs().SetString("Later", "x"); }},
        {"a key deleted", [](BaseSaveData& s) { s.LikePlayerPrefs().DeleteKey("Volume"); }},
        {"everything deleted", [](BaseSaveData& s) { s.LikePlayerPrefs().DeleteAll(); }},
        {"a default stored by a getter", [](BaseSaveData& s) { s.LikePlayerPrefs().GetBool("Fresh", true); }},
        {"an entry changed", [](BaseSaveData& s) { s.GetData<Journal>("First")->Page = 8; }},
        {"an entry added", [](BaseSaveData& s) { s.GetData<Journal>("Second")->Page = 1; }},
        {"the store replaced", [](BaseSaveData& s) {
             auto store = std::make_shared<BaseSaveData::LikePlayerPrefsData>();
             store->SetInt("Other", 1);
             s.SetData(store, "PlayerPrefs");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BaseSaveData save;
        Fill(save);
        SaveSerializer::TakeSnapshot(save);  // an earlier save, let go of
        const std::string before = SaveSerializer::Write(save);
        auto inFlight = SaveSerializer::TakeSnapshot(save);
        c.change(save);
        const std::string after = SaveSerializer::Write(save);
        ASSERT_NE(before, after);
        EXPECT_EQ(Text(*inFlight), before);
        auto next = SaveSerializer::TakeSnapshot(save);  // the first is still held: a whole copy
        EXPECT_EQ(Text(*next), after);
        EXPECT_EQ(Text(*inFlight), before);
        inFlight.reset();
        next.reset();
        EXPECT_EQ(Text(*SaveSerializer::TakeSnapshot(save)), after);
    }
}

TEST(StoreDictionary, AFreezeTakesOnlyWhatChangedAndNeverChangesAHeldCopy) {
    StoreDictionary<int> d;
    for (int i = 0; i < 100; ++i) d.Set("k" + std::to_string(i), i);
    EXPECT_EQ(d.ChangedSinceFreeze(), 100u) << "the first freeze copies everything";
    d.Freeze();
    EXPECT_EQ(d.ChangedSinceFreeze(), 0u);
    d.Set("k1", -1);
    d.Set("k1", -2);
    d.erase("k2");
    d.erase("missing");
    d.Set("new", 7);
    EXPECT_EQ(d.ChangedSinceFreeze(), 3u);

    auto held = d.Freeze();
    EXPECT_EQ(held->at("k1"), -2);
    EXPECT_EQ(held->count("k2"), 0u);
    EXPECT_EQ(held->at("new"), 7);
    d.Set("k3", 33);
    auto second = d.Freeze();
    EXPECT_NE(second, held) << "a copy someone holds is never brought up to date";
    EXPECT_EQ(held->at("k3"), 3);
    EXPECT_EQ(second->at("k3"), 33);
    held.reset();
    second.reset();
    d.Set("k4", 44);
    auto third = d.Freeze();
    EXPECT_EQ(*third, d.Values());
}

TEST(StoreDictionary, ReadsLikeAMapAndACopyIsItsOwn) {
    StoreDictionary<std::string> d{{"a", "1"}, {"b", "2"}};
    EXPECT_EQ(d["a"], "1");
    EXPECT_EQ(d["none"], "");
    EXPECT_EQ(d.size(), 2u) << "reading a missing key adds nothing";
    auto frozen = d.Freeze();
    StoreDictionary<std::string> copy = d;
    copy.Set("a", "changed");
    EXPECT_EQ(d["a"], "1");
    EXPECT_EQ(frozen->at("a"), "1");
    EXPECT_EQ(copy.ChangedSinceFreeze(), 2u) << "a copy starts without a frozen copy of its own";
    copy = d;
    EXPECT_TRUE(copy == d);
    EXPECT_EQ(Platform::Json(d), Platform::Json::parse(R"({"a":"1","b":"2"})"));
}

// Through the save manager: a save's file holds the save as it was when that save started, and
// the save after it holds every change.
class SnapshotSave : public QmTest::SaveTest {
protected:
    VeskSaveSystem::SaveManager* Loaded() {
        auto* m = saves.Make<VeskSaveSystem::SaveManager>();
        m->DebugLogs = false;
        m->Load("DefaultSave", true);
        saves.Settle(*m);
        EXPECT_EQ(m->successfullyLoaded, 1);
        return m;
    }
    std::string File() { return *VeskSaveSystem::XORCipher::Transform(saves.Read(saves.File()), "lantern"); }
    static bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST_F(SnapshotSave, ChangesDuringASaveAreInTheNextFileNotInThatOne) {
    auto* m = Loaded();
    auto& prefs = m->Data().LikePlayerPrefs();
    prefs.SetInt("Coins", 1);
    prefs.SetInt("Gone", 5);
    m->Data().GetData<Journal>("First")->Page = 1;
    m->Save(false);
    m->Data().GetData<Journal>("First")->Page = 2;

    m->HoldWorkerForTest(true);
    m->Save(true);
    prefs.SetInt("Coins", 2);
    prefs.SetString("Later", "x");
    prefs.DeleteKey("Gone");
    m->Data().GetData<Journal>("First")->Page = 3;
    world.Step(2);
    m->HoldWorkerForTest(false);
    saves.Settle(*m);
    std::string text = File();
    EXPECT_TRUE(Has(text, "\"Coins\":1"));
    EXPECT_FALSE(Has(text, "Later"));
    EXPECT_TRUE(Has(text, "\"Gone\":5"));
    EXPECT_TRUE(Has(text, "\"Page\":2"));

    // The next save, started right after: every change is in it.
    m->Save(true);
    saves.Settle(*m);
    text = File();
    EXPECT_EQ(text, SaveSerializer::Write(m->Data()));
    EXPECT_TRUE(Has(text, "\"Coins\":2"));
    EXPECT_TRUE(Has(text, "\"Later\":\"x\""));
    EXPECT_FALSE(Has(text, "Gone"));
    EXPECT_TRUE(Has(text, "\"Page\":3"));

    // And a reload reads what the file holds.
    Platform::DestroyImmediate(&m->Object());
    auto* again = Loaded();
    EXPECT_EQ(again->Data().LikePlayerPrefs().GetInt("Coins"), 2);
    EXPECT_FALSE(again->Data().LikePlayerPrefs().HasKey("Gone"));
}

TEST_F(SnapshotSave, SavesOneAfterAnotherEachHoldEveryChangeBeforeThem) {
    auto* m = Loaded();
    auto& prefs = m->Data().LikePlayerPrefs();
    for (int round = 1; round <= 4; ++round) {
        SCOPED_TRACE(round);
        prefs.SetInt("Round", round);
        prefs.SetInt("Key." + std::to_string(round), round);
        prefs.DeleteKey("Key." + std::to_string(round - 2));
        m->Save(round % 2 == 0);
        saves.Settle(*m);
        EXPECT_EQ(File(), SaveSerializer::Write(m->Data()));
    }
}

}  // namespace
