/*
 * Loads sheets of translated texts, mostly from strings in the test, and checks lookup, fallback,
 * language changes and the reporting of bad sheets. A sheet has a key column followed by one
 * column per language; the first language loaded becomes current, and SetLanguage switches between
 * those known. Lookups therefore depend on which sheets were loaded before and on the language set
 * last. The last test loads the real sheets of the source tree and expects a silent log.
 */
#include "platform/text/Localization.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/engine/Log.h"
#include "support/LogCapture.h"

namespace Platform {
namespace {

using QmTest::LogCapture;

// The German cells of HO.Key and Quote are empty on purpose, to test the fallback. Cells with
// commas are quoted, and a doubled quote inside one stands for a single quote.
constexpr const char* MainSheet =
    "Key,English,German\n"
    "HO.Candle,Candle,Kerze\n"
    "HO.Key,Key,\n"
    "Level.Progress,\"Found {0} of {1}\",\"{0} von {1} gefunden\"\n"
    "Quote,\"A \"\"big\"\", bold one\",\n";

TEST(Localization, LooksUpInTheCurrentLanguageWithFallback) {
    Localization loc;
    ASSERT_TRUE(loc.LoadSheetText(MainSheet, "main.csv"));
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "German"}));
    EXPECT_EQ(loc.CurrentLanguage(), "English");
    ASSERT_TRUE(loc.SetLanguage("German"));

    struct Row {
        const char* key;
        const char* text;
        bool found;
    };
    for (const Row& row : {Row{"HO.Candle", "Kerze", true},
                           Row{"HO.Key", "Key", true},        // empty German cell: the first language
                           Row{"Quote", "A \"big\", bold one", true},
                           Row{"HO.Missing", "HO.Missing", false},
                           Row{"", "", false}}) {
        // Starts as the opposite of the expected result, so the check fails if Get does not write
        // it.
        bool found = !row.found;
        EXPECT_EQ(loc.Get(row.key, &found), row.text) << row.key;
        EXPECT_EQ(found, row.found) << row.key;
        // TryGet must leave its output alone for an unknown key, unlike Get, which returns the key
        // itself.
        std::string out = "untouched";
        EXPECT_EQ(loc.TryGet(row.key, out), row.found) << row.key;
        if (!row.found) {
            EXPECT_EQ(out, "untouched");
        }
    }
}

TEST(Localization, FillsPlaceholders) {
    Localization loc;
    loc.LoadSheetText(MainSheet, "main.csv");
    // The two languages place the same arguments differently, so the order of words is up to the
    // sheet and not to the caller.
    EXPECT_EQ(loc.GetFormatted("Level.Progress", 3, 10), "Found 3 of 10");
    loc.SetLanguage("German");
    EXPECT_EQ(loc.GetFormatted("Level.Progress", 3, 10), "3 von 10 gefunden");
    // An unknown key comes back as its own text, and the argument goes unused.
    EXPECT_EQ(loc.GetFormatted("No.Such.Key", 1), "No.Such.Key");
}

TEST(Localization, LanguageChangeIsAnnouncedOnlyForARealChange) {
    Localization loc;
    int changes = 0;
    auto sub = loc.LanguageChanged.Add([&] { ++changes; });
    loc.LoadSheetText(MainSheet, "main.csv");
    EXPECT_EQ(changes, 1) << "the first language becomes current";
    EXPECT_TRUE(loc.SetLanguage("English"));
    EXPECT_EQ(changes, 1) << "picking the current language changes nothing";
    EXPECT_TRUE(loc.SetLanguage("German"));
    EXPECT_EQ(changes, 2);

    LogCapture log;
    // An unknown language is refused with a warning; the current one stays and no change is
    // announced.
    EXPECT_FALSE(loc.SetLanguage("Klingon"));
    EXPECT_EQ(loc.CurrentLanguage(), "German");
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(log.sink->Contains(LogLevel::Warning, "Klingon"));
}

// A repeated language rejects the whole sheet, so neither its languages nor its keys may remain.
TEST(Localization, SkipsASheetWhoseHeaderRepeatsALanguage) {
    Localization loc;
    LogCapture log;
    EXPECT_FALSE(loc.LoadSheetText("Key,English,English\nA,a,b\n", "twice.csv"));
    EXPECT_TRUE(log.sink->Contains(LogLevel::Error, "twice.csv"));
    EXPECT_TRUE(loc.Languages().empty());
    EXPECT_FALSE(loc.HasKey("A"));
}

TEST(Localization, KeepsTheFirstDefinitionOfAKey) {
    Localization loc;
    LogCapture log;
    loc.LoadSheetText("Key,English\nA,first\nA,second\n,no key\n", "one.csv");
    loc.LoadSheetText("Key,English,German\nA,third,dritte\nB,bee,Biene\n", "two.csv");
    EXPECT_EQ(loc.Get("A"), "first");
    EXPECT_EQ(loc.Get("B"), "bee");
    // The two errors are the repeats of A, one in each sheet; the line without a key adds no
    // error.
    EXPECT_EQ(log.sink->Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.sink->Contains(LogLevel::Error, "\"A\" of sheet \"one.csv\""));
    EXPECT_TRUE(log.sink->Contains(LogLevel::Error, "\"A\" of sheet \"two.csv\""));
    // A later sheet may bring a new language, which is added after those already known.
    EXPECT_EQ(loc.Languages(), (std::vector<std::string>{"English", "German"}));
    loc.SetLanguage("German");
    EXPECT_EQ(loc.Get("A"), "first") << "the skipped line gives no German text; English is the fallback";
    EXPECT_EQ(loc.Get("B"), "Biene");
}

TEST(Localization, ListsTextsOfOneLanguageInSheetOrder) {
    Localization loc;
    loc.LoadSheetText(MainSheet, "main.csv");
    auto texts = loc.Texts("German");
    // Only rows with German text of their own are listed. HO.Key and Quote are left out, since the
    // fallback to English does not apply here.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], (std::pair<std::string, std::string>{"HO.Candle", "Kerze"}));
    EXPECT_EQ(texts[1].first, "Level.Progress");
}

TEST(Localization, EmptyOrMissingSheetIsReported) {
    Localization loc;
    LogCapture log;
    EXPECT_FALSE(loc.LoadSheetText(" \n\n", "blank.csv"));
    EXPECT_FALSE(loc.LoadSheet("/nonexistent/dir/sheet.csv"));
    // Warnings and errors are added up because the test only asks that each of the two failed
    // loads is reported once, at either level.
    EXPECT_EQ(log.sink->Count(LogLevel::Warning) + log.sink->Count(LogLevel::Error), 2u);
    EXPECT_EQ(loc.Get("Anything"), "Anything");
    EXPECT_EQ(loc.CurrentLanguage(), "");
}

TEST(Localization, BuiltInSheetLoadsCleanly) {
    Localization loc;
    LogCapture log;
    std::filesystem::path folder = std::filesystem::path(QM_SOURCE_DIR) / "content" / "text";
    int sheets = 0;
    // The comparison adds 1 for each .csv file, which gives the number that LoadSheets must
    // return.
    for (auto& e : std::filesystem::directory_iterator(folder)) sheets += e.path().extension() == ".csv";
    EXPECT_GE(sheets, 1);
    EXPECT_EQ(loc.LoadSheets(folder), sheets);  // every sheet, and no key defined twice (that would warn)
    EXPECT_EQ(log.sink->Count(LogLevel::Warning) + log.sink->Count(LogLevel::Error), 0u);
    EXPECT_GE(loc.Languages().size(), 2u);
    for (const auto& language : loc.Languages()) {
        bool found = false;
        // The name of each language is itself looked up as a key, so adding a language column also
        // calls for a row with that name.
        loc.Get(language, &found);
        EXPECT_TRUE(found) << "every language names itself: " << language;
    }
    loc.SetLanguage("German");
    EXPECT_EQ(loc.Get("HO.Candle"), "Kerze");
    EXPECT_EQ(loc.GetFormatted("Level.Time", 3, 7), "03:07");
}

}  // namespace
}  // namespace Platform
