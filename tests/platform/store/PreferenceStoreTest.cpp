/*
 * Exercises a typed key-value store kept in a JSON file. Values are set in memory and reach the
 * disk through Save or the destructor; a second store on the same path then shows what was really
 * written. Many tests therefore put the first store in an inner block, so that it is finished
 * before the file is read again. Others place damaged, blocked or half-written files beside the
 * real one and check that good data survives and that the log tells of the trouble.
 */
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/store/AtomicFile.h"
#include "platform/store/StoreTestSupport.h"

namespace Platform {
namespace {

using Testing::LogCapture;
using Testing::ReadAll;
using Testing::TempFolder;
using Testing::WriteAll;

class PreferenceStoreTest : public testing::Test {
protected:
    TempFolder temp;
    // Built from temp.path, so it must stay declared after temp.
    std::filesystem::path file = temp.path / "preferences.json";
};

TEST_F(PreferenceStoreTest, KeepsTypedValuesAcrossRuns) {
    {
        PreferenceStore store(file);
        store.SetInt("SoundVolume", 7);
        store.SetFloat("MusicVolume", 0.25f);
        // The quotes have to be escaped in the JSON text and come back unescaped.
        store.SetString("Name", "Ann \"the\" Finder");
        store.SetInt("Negative", -42);
        EXPECT_TRUE(store.IsDirty());
    }  // saved on destruction
    PreferenceStore store(file);
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(store.GetInt("SoundVolume"), 7);
    EXPECT_FLOAT_EQ(store.GetFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(store.GetString("Name"), "Ann \"the\" Finder");
    // The default differs from the stored value, so a read that fell back would show as 3.
    EXPECT_EQ(store.GetInt("Negative", 3), -42);
    EXPECT_EQ(store.GetInt("Missing", 9), 9);
}

// A key that changes type to an equal value takes the new type, also across a save and reload;
// keeping the int would make the float read fall back to its default.
TEST_F(PreferenceStoreTest, AnEqualValueOfAnotherTypeReplacesTheOld) {
    {
        PreferenceStore store(file);
        store.SetInt("Volume", 2);
        // 2 and 2.0f compare equal as numbers, so the check for an unchanged value must look at
        // the type too, or this call would be skipped as no change.
        store.SetFloat("Volume", 2.0f);
        EXPECT_FLOAT_EQ(store.GetFloat("Volume", -1.0f), 2.0f);
        // The int is gone once the float is stored, so an int read gives its default. Speed goes
        // the other way, from float to int.
        EXPECT_EQ(store.GetInt("Volume", -1), -1);
        store.SetFloat("Speed", 3.0f);
        store.SetInt("Speed", 3);
        EXPECT_EQ(store.GetInt("Speed", -1), 3);
        EXPECT_TRUE(store.Save());
    }
    PreferenceStore store(file);
    EXPECT_FLOAT_EQ(store.GetFloat("Volume", -1.0f), 2.0f);
    EXPECT_EQ(store.GetInt("Speed", -1), 3);
    EXPECT_FLOAT_EQ(store.GetFloat("Speed", -1.0f), -1.0f);
}

// Reads do not convert: the text "12" is not parsed as an int, and the int 3 is not widened to a
// float. Each mismatch gives the caller's default.
TEST_F(PreferenceStoreTest, ReadingAnotherTypeGivesTheDefault) {
    PreferenceStore store(file);
    store.SetString("S", "12");
    store.SetInt("I", 3);
    store.SetFloat("F", 1.0f);
    EXPECT_EQ(store.GetInt("S", -1), -1);
    EXPECT_FLOAT_EQ(store.GetFloat("S", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("I", "d"), "d");
    EXPECT_FLOAT_EQ(store.GetFloat("I", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("F", -1), -1);
    ASSERT_TRUE(store.Save());
    PreferenceStore reread(file);
    EXPECT_EQ(reread.GetInt("F", -1), -1) << "a float stays a float in the file, even 1.0";
    EXPECT_FLOAT_EQ(reread.GetFloat("F"), 1.0f);
}

TEST_F(PreferenceStoreTest, ValuesOutsideTheTypesAreKeptButNotRead) {
    // 99999999999 is past the int maximum of 2147483647, and 1e300 is past the float maximum of
    // about 3.4e38. Flag and List hold JSON types that have no getter here.
    WriteAll(file, R"({"Big": 99999999999, "Flag": true, "List": [1], "Ok": 5, "Huge": 1e300})");
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("Big", -1), -1);
    EXPECT_EQ(store.GetFloat("Huge", -1), -1) << "past the range of float";
    EXPECT_EQ(store.GetInt("Flag", -1), -1);
    EXPECT_TRUE(store.HasKey("List"));
    EXPECT_EQ(store.GetInt("Ok"), 5);
    // Save writes only when something changed, so a new key is needed to make the store rewrite
    // the file with the unreadable values in it.
    store.SetInt("New", 1);
    ASSERT_TRUE(store.Save());
    EXPECT_NE(ReadAll(file).find("99999999999"), std::string::npos) << "nothing is silently dropped";
}

TEST_F(PreferenceStoreTest, DeletesKeys) {
    PreferenceStore store(file);
    store.SetInt("A", 1);
    store.SetString("B", "b");
    store.DeleteKey("A");
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_TRUE(store.HasKey("B"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("B"));
    ASSERT_TRUE(store.Save());
    // A new store reads the file, which shows that the deletion was saved and not just made in
    // memory.
    EXPECT_FALSE(PreferenceStore(file).HasKey("B"));
}

// JSON has no way to write NaN or infinity, so such values are refused when set, each with a
// warning, and the key is not created.
TEST_F(PreferenceStoreTest, RefusesNonFiniteFloats) {
    PreferenceStore store(file);
    LogCapture log;
    store.SetFloat("F", NAN);
    store.SetFloat("G", INFINITY);
    EXPECT_FALSE(store.HasKey("F"));
    EXPECT_FALSE(store.HasKey("G"));
    EXPECT_EQ(log.sink->Count(LogLevel::Warning), 2u);
}

// Found by fuzzing: "A\xff" was saved as "A\uFFFD" and replaced the real key of that text.
TEST_F(PreferenceStoreTest, RefusesKeysThatAreNotUtf8) {
    {
        PreferenceStore store(file);
        LogCapture log;
        // These three bytes are the valid UTF-8 form of U+FFFD, the replacement character, so this
        // key is accepted.
        store.SetFloat("A\xEF\xBF\xBD", 1.5f);
        // The byte 0xff never occurs in UTF-8. In the next key, 0xc3 opens a two-byte character
        // that the text ends before completing.
        store.SetFloat("A\xff", 2.5f);
        store.SetString("B\xc3", "x");
        EXPECT_EQ(log.sink->Count(LogLevel::Warning), 2u);
        EXPECT_FALSE(store.HasKey("A\xff"));
        ASSERT_TRUE(store.Save());
    }
    // The value is still 1.5; a 2.5 here would mean that the refused key had been turned into this
    // one.
    EXPECT_EQ(PreferenceStore(file).GetFloat("A\xEF\xBF\xBD"), 1.5f);
}

TEST_F(PreferenceStoreTest, SavesOnlyWhatChanged) {
    PreferenceStore store(file);
    // With nothing changed there is nothing to write, and that counts as success.
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(std::filesystem::exists(file)) << "an untouched store writes nothing";
    store.SetInt("A", 1);
    ASSERT_TRUE(store.Save());
    store.SetInt("A", 1);
    EXPECT_FALSE(store.IsDirty()) << "setting the same value changes nothing";
}

TEST_F(PreferenceStoreTest, FailedWriteLeavesTheOldFileWhole) {
    {
        PreferenceStore store(file);
        store.SetInt("A", 1);
        ASSERT_TRUE(store.Save());
    }
    const std::string before = ReadAll(file);

    // A folder where the temporary file should go makes the write fail half-way.
    auto temporary = AtomicFile::TemporaryPath(file);
    // The inner folder keeps the blocking one from being empty, so a plain remove cannot clear it
    // out of the way.
    std::filesystem::create_directories(temporary / "blocker");
    {
        PreferenceStore store(file);
        store.SetInt("A", 2);
        LogCapture log;
        EXPECT_FALSE(store.Save());
        // The store stays dirty after a failed save, which lets the later Save write the value
        // without setting it again.
        EXPECT_TRUE(store.IsDirty());
        EXPECT_TRUE(log.sink->Contains(LogLevel::Error, "saving failed"));
        EXPECT_EQ(ReadAll(file), before);

        std::filesystem::remove_all(temporary);
        EXPECT_TRUE(store.Save());
    }
    EXPECT_EQ(PreferenceStore(file).GetInt("A"), 2);
    EXPECT_FALSE(std::filesystem::exists(temporary));
}

// The leftover holds 99 for A while the real file holds 1, so the value read shows which file was
// used. The next save also has to get past the leftover and clear it away.
TEST_F(PreferenceStoreTest, LeftoverTemporaryFileOfACrashIsIgnored) {
    {
        PreferenceStore store(file);
        store.SetInt("A", 1);
        ASSERT_TRUE(store.Save());
    }
    WriteAll(AtomicFile::TemporaryPath(file), R"({"A": 99, "half": )");  // a write cut off by a crash
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("A"), 1);
    store.SetInt("A", 3);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(file).GetInt("A"), 3);
    EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPath(file)));
}

TEST_F(PreferenceStoreTest, CorruptFileIsSetAsideWithOneWarning) {
    // The first text is not JSON, the next two are valid JSON but not objects, and the last is an
    // empty file. All four are treated as corrupt.
    for (const char* bad : {"{ not json", "[1, 2, 3]", "\"text\"", ""}) {
        std::error_code ec;
        // The copy of the round before is removed so that the plain .corrupt name is free again;
        // otherwise the next copy would go to .corrupt.2.
        std::filesystem::remove(temp.path / "preferences.json.corrupt", ec);
        WriteAll(file, bad);
        // Capturing must begin before the store is built, since the constructor reads the file and
        // gives the warning.
        LogCapture log;
        PreferenceStore store(file);
        EXPECT_EQ(log.sink->Count(LogLevel::Warning), 1u) << bad;
        EXPECT_FALSE(store.HasKey("A"));
        EXPECT_EQ(ReadAll(temp.path / "preferences.json.corrupt"), bad) << "the bad file is kept";
        // The bad file is moved, not copied, so the save below starts a new file under the old
        // name.
        EXPECT_FALSE(std::filesystem::exists(file));
        store.SetInt("A", 1);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(ReadAll(temp.path / "preferences.json.corrupt"), bad) << "saving does not touch the copy";
    }
}

// Both damaged texts must survive: the earlier copy keeps its name and the new one takes the next
// free number.
TEST_F(PreferenceStoreTest, AnEarlierCorruptCopyIsNotOverwritten) {
    WriteAll(temp.path / "preferences.json.corrupt", "first");
    WriteAll(file, "second");
    LogCapture log;
    PreferenceStore store(file);
    EXPECT_EQ(ReadAll(temp.path / "preferences.json.corrupt"), "first");
    EXPECT_EQ(ReadAll(temp.path / "preferences.json.corrupt.2"), "second");
}

}  // namespace
}  // namespace Platform
