/*
 * Checks how a save becomes tagged JSON text and how it is read back. The writer puts a "$type" on
 * objects, lists and dictionaries; the reader uses the tags of entries to choose a registered
 * class. Reading ends in one of three kinds of outcome: read, empty or failed. Damage inside a
 * readable save costs only the part concerned and leaves a warning, while text that is not a save
 * at all fails with an error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/persistence/SaveSerializer.h"
#include "support/LogCapture.h"

using VeskSaveSystem::BaseSaveData;
using VeskSaveSystem::KeptSaveEntry;
using VeskSaveSystem::SaveSerializer;
using Kind = SaveSerializer::Outcome::Kind;

namespace {

// An entry with a nested list of records, as the game's larger entries have.
struct Lap {
    // Lap is not a save entry and is not registered; this name is what its "$type" tag and the tag
    // of a list of laps are made from.
    static constexpr const char* StaticTypeTagName = "Quillmere.Tests+Lap";
    int Seconds = 0;
    std::vector<std::string> Notes;
    void Describe(Platform::FieldVisitor& f) {
        f("Seconds", Seconds);
        f("Notes", Notes);
    }
};
class RaceData : public BaseSaveData::Data {
public:
    QM_SAVE_ENTRY("Quillmere.Tests+RaceData")
    std::vector<Lap> Laps;
    std::map<std::string, int> Best;
    void Describe(Platform::FieldVisitor& f) override {
        f("Laps", Laps);
        f("Best", Best);
        // Passes on the inherited fields, the ID among them. The round trip looks this entry up by
        // its ID, so an override that left this call out would break it.
        Data::Describe(f);
    }
};
// The reader builds only registered classes. Without this line the race entry would come back as a
// kept, unbuilt one.
QM_REGISTER_SAVE_ENTRY(RaceData);

// Holds UTF-8 sequences of two, three and four bytes, plus characters that JSON has to escape:
// quotes, a backslash, a newline, a tab and a bare control byte.
const std::string Utf8Mix = "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8C\x8D \"quoted\" back\\slash \n\t\x01";

TEST(SaveSerializer, WritesTheTaggedDialect) {
    BaseSaveData save;
    save.Name = "DefaultSave";
    save.LikePlayerPrefs().SetInt("Coins", 5);
    const std::string text = SaveSerializer::Write(save);
    // The exact text is the contract. Keys come in byte order, so "$type" leads and capitals
    // precede small letters; lists are wrapped in "$values", while dictionaries hold their keys
    // beside the tag, and an empty one has the tag alone.
    EXPECT_EQ(text,
              "{\"$type\":\"VeskSaveSystem.BaseSaveData, Quillmere\","
              "\"AllDatas\":{\"$type\":\"System.Collections.Generic.List`1[[VeskSaveSystem.BaseSaveData+Data, Quillmere]], mscorlib\","
              "\"$values\":[{\"$type\":\"VeskSaveSystem.BaseSaveData+LikePlayerPrefsData, Quillmere\",\"ID\":\"PlayerPrefs\","
              "\"boolData\":{\"$type\":\"System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Boolean, mscorlib]], mscorlib\"},"
              "\"floatData\":{\"$type\":\"System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Single, mscorlib]], mscorlib\"},"
              "\"intData\":{\"$type\":\"System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.Int32, mscorlib]], mscorlib\",\"Coins\":5},"
              "\"stringData\":{\"$type\":\"System.Collections.Generic.Dictionary`2[[System.String, mscorlib],[System.String, mscorlib]], mscorlib\"}}]},"
              "\"Name\":\"DefaultSave\",\"SaveVersion\":1}");
}

TEST(SaveSerializer, NestedObjectsAndListsAreTaggedToo) {
    BaseSaveData save;
    auto race = save.GetData<RaceData>("Track");
    race->Laps.push_back({61, {"wet"}});
    // The tree is inspected here instead of the text, so the test names only the tags it is about.
    const auto json = SaveSerializer::ToJson(save);
    const auto& entry = json["AllDatas"]["$values"][0];
    EXPECT_EQ(entry["$type"], "Quillmere.Tests+RaceData, Quillmere");
    EXPECT_EQ(entry["Laps"]["$type"], "System.Collections.Generic.List`1[[Quillmere.Tests+Lap, Quillmere]], mscorlib");
    EXPECT_EQ(entry["Laps"]["$values"][0]["$type"], "Quillmere.Tests+Lap, Quillmere");
    EXPECT_EQ(entry["Laps"]["$values"][0]["Notes"]["$values"][0], "wet");
}

// Every kind of value comes back exactly, non-ASCII and control characters included.
TEST(SaveSerializer, RoundTripsEveryValue) {
    BaseSaveData save;
    save.Name = "Save \xC3\xA9";
    auto& prefs = save.LikePlayerPrefs();
    prefs.SetString("text", Utf8Mix);
    // Dictionary keys become JSON member names, so they need the same escaping as values.
    prefs.SetString(Utf8Mix, "a key of every kind");
    prefs.SetInt("min", std::numeric_limits<int>::min());
    prefs.SetInt("max", std::numeric_limits<int>::max());
    // 0.1 has no exact binary form, and the maps are compared for equality below, so the text must
    // carry enough digits to give back the same float.
    prefs.SetFloat("tenth", 0.1f);
    prefs.SetFloat("big", 3.0e38f);
    // A float without a fraction must still return to the float map and not turn into an int.
    prefs.SetFloat("whole", 2.0f);
    prefs.SetBool("yes", true);
    prefs.SetBool("no", false);
    auto race = save.GetData<RaceData>("Track");
    race->Laps = {{61, {"wet", Utf8Mix}}, {59, {}}};
    race->Best["lap"] = 59;

    const std::string text = SaveSerializer::Write(save);
    BaseSaveData back;
    auto outcome = SaveSerializer::Read(text, back);
    ASSERT_EQ(outcome.kind, Kind::Read) << outcome.error;
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(outcome.warnings.empty()) << outcome.warnings.front();
    EXPECT_EQ(back.Name, save.Name);
    auto& p = back.LikePlayerPrefs();
    EXPECT_EQ(p.stringData, prefs.stringData);
    EXPECT_EQ(p.intData, prefs.intData);
    EXPECT_EQ(p.floatData, prefs.floatData);
    EXPECT_EQ(p.boolData, prefs.boolData);
    auto r = back.GetData<RaceData>("Track");
    ASSERT_EQ(r->Laps.size(), 2u);
    EXPECT_EQ(r->Laps[0].Notes[1], Utf8Mix);
    EXPECT_EQ(r->Best["lap"], 59);
    // GetData appends an entry when it finds none, so a count of two confirms that both lookups
    // above found entries that were read.
    EXPECT_EQ(back.AllDatas.size(), 2u);
    EXPECT_EQ(SaveSerializer::Write(back), text) << "writing what was read gives the same text";
}

// A text that is not UTF-8 (a bug elsewhere) must not make the whole save unreadable.
TEST(SaveSerializer, BadUtf8IsReplacedSoTheSaveStaysReadable) {
    BaseSaveData save;
    // The literal is split because "c" is a hex digit and would otherwise be taken into the escape
    // before it. 0xFF cannot occur in UTF-8, and the final 0xC3 lacks its second byte; each
    // becomes U+FFFD, the bytes EF BF BD.
    save.LikePlayerPrefs().SetString("name", "ab\xFF" "c\xC3");
    save.LikePlayerPrefs().SetFloat("nan", std::nanf(""));
    BaseSaveData back;
    auto outcome = SaveSerializer::Read(SaveSerializer::Write(save), back);
    ASSERT_EQ(outcome.kind, Kind::Read) << outcome.error;
    EXPECT_EQ(back.LikePlayerPrefs().stringData["name"], "ab\xEF\xBF\xBD" "c\xEF\xBF\xBD");
    EXPECT_EQ(outcome.warnings.size(), 1u) << "the value with no JSON form keeps its default, with a warning";
}

TEST(SaveSerializer, EmptyTextsAreNotErrors) {
    // Blank text and a JSON null are reported apart from failures, so a caller can tell "nothing
    // saved yet" from a damaged save.
    for (const char* empty : {"", "  \n", "null"}) {
        BaseSaveData back;
        EXPECT_EQ(SaveSerializer::Read(empty, back).kind, Kind::Empty) << empty;
    }
}

TEST(SaveSerializer, TextThatIsNotASaveFails) {
    for (const char* bad : {"{", "[1,2]", "\"text\"", "12", "{\"Name\":\"x\"} trailing", "\x17\x45\x02"}) {
        BaseSaveData back;
        auto outcome = SaveSerializer::Read(bad, back);
        EXPECT_EQ(outcome.kind, Kind::Failed) << bad;
        EXPECT_FALSE(outcome.error.empty());
    }
    // The brackets are also never closed, so a failure alone would prove little. The word "nested"
    // in the error shows that the depth was refused, before recursion could use up the stack.
    std::string deep(100000, '[');
    BaseSaveData back;
    auto outcome = SaveSerializer::Read("{\"AllDatas\":" + deep, back);
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_NE(outcome.error.find("nested"), std::string::npos);
}

// Tags come from outside data: only the save's own entry classes are built; an unknown entry
// (a newer version's) is kept as it is and written back, and the rest of the save is kept.
TEST(SaveSerializer, UnknownEntriesAreKeptNotBuiltAndNeverWipeTheSave) {
    const std::string text =
        "{\"$type\":\"VeskSaveSystem.BaseSaveData, Quillmere\",\"Name\":\"DefaultSave\",\"AllDatas\":{\"$type\":\"x\",\"$values\":["
        "{\"$type\":\"Quillmere.FutureData, Quillmere\",\"ID\":\"f\",\"Stars\":{\"$type\":\"y\",\"$values\":[1,2]}},"
        "{\"$type\":\"VeskSaveSystem.SaveManager, Quillmere\",\"ID\":\"not an entry class\"},"
        "{\"ID\":\"no tag\"},"
        "7,"
        "null,"
        "{\"$type\":\"VeskSaveSystem.BaseSaveData+LikePlayerPrefsData, Quillmere\",\"ID\":\"PlayerPrefs\",\"intData\":{\"Coins\":9}}"
        "]}}";
    BaseSaveData back;
    auto outcome = SaveSerializer::Read(text, back);
    ASSERT_EQ(outcome.kind, Kind::Read) << outcome.error;
    EXPECT_EQ(back.LikePlayerPrefs().GetInt("Coins"), 9);
    // Six values go in and four entries come out: the two with tags that name no entry class, the
    // preferences, and one of the three values without a tag.
    ASSERT_EQ(back.AllDatas.size(), 4u);
    EXPECT_NE(dynamic_cast<KeptSaveEntry*>(back.AllDatas[0].get()), nullptr);
    // This tag names a class the program does have, but not a save entry, so it is kept as data
    // and no manager is built.
    EXPECT_NE(dynamic_cast<KeptSaveEntry*>(back.AllDatas[1].get()), nullptr);
    EXPECT_EQ(outcome.warnings.size(), 4u);

    auto rewritten = SaveSerializer::ToJson(back);
    // The nested list keeps its shape and its place: index 1 of [1,2] is still 2.
    EXPECT_EQ(rewritten["AllDatas"]["$values"][0]["Stars"]["$values"][1], 2) << "the unknown entry is written back as read";
}

TEST(SaveSerializer, AFieldOfTheWrongTypeKeepsItsDefaultWithAWarning) {
    const std::string text =
        "{\"Name\":\"S\",\"SaveVersion\":\"one\",\"AllDatas\":[{\"$type\":\"VeskSaveSystem.BaseSaveData+LikePlayerPrefsData, Quillmere\","
        "\"ID\":\"PlayerPrefs\",\"intData\":{\"a\":1,\"b\":\"two\"},\"boolData\":[true]}]}";
    BaseSaveData back;
    auto outcome = SaveSerializer::Read(text, back);
    ASSERT_EQ(outcome.kind, Kind::Read);
    EXPECT_EQ(back.SaveVersion, 1);
    // The bad "b" beside it does not cost the dictionary its good value.
    EXPECT_EQ(back.LikePlayerPrefs().intData["a"], 1) << "plain (untagged) lists and dictionaries read as well";
    // One warning each for the version "one", the int "two" and the list given where the bool
    // dictionary belongs.
    EXPECT_EQ(outcome.warnings.size(), 3u);
}

}  // namespace
