/*
 * Tests settings that come from three layers: environment variables over a file in the data folder
 * over the built-in file. Each test writes its own JSON files into a fresh temporary folder, loads
 * them and reads values back as text or typed. A sink catches the log, since several rules concern
 * what is reported and what must stay out of it. Settings, log sinks and environment variables are
 * shared by the whole process, so the fixture undoes its changes to them after each test.
 */
#include "platform/services/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "platform/engine/Log.h"

namespace Platform {
namespace {

class SettingsTest : public testing::Test {
protected:
    std::filesystem::path folder;
    std::shared_ptr<MemoryLogSink> log = std::make_shared<MemoryLogSink>();
    // Names of the variables set through SetEnv. TearDown unsets each one, as they would otherwise
    // override settings in later tests.
    std::vector<std::string> setVariables;

    void SetUp() override {
        std::random_device seed;
        // The random number keeps test processes that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() / ("qm-settings-" + std::to_string(seed()));
        std::filesystem::create_directories(folder);
        Log::AddSink(log);
    }
    void TearDown() override {
        for (const auto& name : setVariables) unsetenv(name.c_str());
        Log::RemoveSink(log);
        Settings::Reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path Write(const char* name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(folder / name) << text;
        return folder / name;
    }
    void SetEnv(std::string_view key, const char* value) {
        std::string name = Settings::EnvironmentName(key);
        setenv(name.c_str(), value, 1);
        setVariables.push_back(name);
    }
};

TEST_F(SettingsTest, EnvironmentBeatsDataFolderBeatsBuiltIn) {
    auto builtIn = Write("builtin.json", R"({"A": "built-in", "B": "built-in", "C": "built-in"})");
    auto local = Write("settings.json", R"({"B": "data folder", "C": "data folder"})");
    Settings::Load(builtIn, local);
    // Set after Load and still wins, so the environment is looked at when a value is read, not
    // when the files are loaded.
    SetEnv("C", "environment");
    EXPECT_EQ(Settings::Get("A"), "built-in");
    EXPECT_EQ(Settings::Get("B"), "data folder");
    EXPECT_EQ(Settings::Get("C"), "environment");
    EXPECT_EQ(Settings::Get("D", "default"), "default");
    EXPECT_TRUE(Settings::Has("A"));
    EXPECT_FALSE(Settings::Has("D"));
    // An empty variable counts as set: Get returns the empty text and not the default.
    SetEnv("D", "");
    EXPECT_TRUE(Settings::Has("D")) << "an empty variable still overrides";
    EXPECT_EQ(Settings::Get("D", "default"), "");
}

TEST_F(SettingsTest, EnvironmentNameFromKey) {
    EXPECT_EQ(Settings::EnvironmentName("Save.CipherPassword"), "QUILLMERE_SETTING_SAVE_CIPHERPASSWORD");
    // Letters go to upper case, and the dot, hyphen and blank each become an underscore. Different
    // keys can therefore share one variable name.
    EXPECT_EQ(Settings::EnvironmentName("Ads.Banner-Unit id2"), "QUILLMERE_SETTING_ADS_BANNER_UNIT_ID2");
}

TEST_F(SettingsTest, TypedReadsWithDefaults) {
    auto builtIn = Write("builtin.json",
                         R"({"Int": 42, "IntText": " 17 ", "Float": 0.5, "Flag": true, "Word": "lantern", "Nested": {"x": 1}})");
    Settings::Load(builtIn, folder / "none.json");
    EXPECT_EQ(Settings::GetInt("Int"), 42);
    // A number written as text is accepted, with the blanks around it ignored.
    EXPECT_EQ(Settings::GetInt("IntText"), 17);
    EXPECT_FLOAT_EQ(Settings::GetFloat("Float"), 0.5f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("Int"), 42.0f);
    EXPECT_TRUE(Settings::GetBool("Flag"));
    // A number can be read back as text too.
    EXPECT_EQ(Settings::Get("Int"), "42");
    EXPECT_EQ(Settings::GetInt("Missing", 5), 5);
    EXPECT_FALSE(Settings::Has("Nested")) << "only scalars are settings";
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "\"Nested\""));

    // Drops the warning about the nested object so that the count below covers just the three
    // reads that follow.
    log->Clear();
    EXPECT_EQ(Settings::GetInt("Word", -1), -1);
    // 0.5 is not a whole number, so the default comes back instead of a value cut to 0.
    EXPECT_EQ(Settings::GetInt("Float", -1), -1);
    EXPECT_FALSE(Settings::GetBool("Word", false));
    EXPECT_EQ(log->Count(LogLevel::Warning), 3u);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "\"Word\""));
    EXPECT_FALSE(log->Contains("lantern")) << "values never reach the log";
}

TEST_F(SettingsTest, BrokenOverrideFileIsReportedByNameOnly) {
    auto builtIn = Write("builtin.json", R"({"Secret": "built-in"})");
    // The text breaks off after a comma, so it does not parse. The whole file is then ignored,
    // including the entry that was complete, and the error may name the file but not quote its
    // text.
    auto local = Write("settings.json", R"({"Secret": "hunter2", )");
    Settings::Load(builtIn, local);
    EXPECT_EQ(Settings::Get("Secret"), "built-in");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "settings.json"));
    EXPECT_FALSE(log->Contains("hunter2"));
}

TEST_F(SettingsTest, MissingBuiltInFileIsAnError) {
    Settings::Load(folder / "missing.json", folder / "also-missing.json");
    // Both files are missing, yet one error is logged: the data folder's file is optional and the
    // built-in one is not.
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
    EXPECT_EQ(Settings::Get("Anything", "d"), "d");
}

TEST_F(SettingsTest, BuiltInContentHoldsTheComponentSettings) {
    // This reads the settings file from the source tree, not one made by the test, so editing that
    // file can break these checks.
    Settings::Load(std::filesystem::path(QM_SOURCE_DIR) / "content" / "settings.json", folder / "none.json");
    EXPECT_EQ(log->Count(LogLevel::Error) + log->Count(LogLevel::Warning), 0u);
    // Comparing lengths keeps the values out of the test and out of its failure messages. A new
    // value of another length needs its number changed here.
    EXPECT_EQ(Settings::Get("Save.CipherPassword").size(), 7u);
    EXPECT_EQ(Settings::Get("Save.LegacyCarrierPassword").size(), 9u);
    EXPECT_NE(Settings::GetInt("PlayerPrefsSafe.Mask"), 0);
    EXPECT_EQ(Settings::Get("PlayerPrefsSafe.Prefix").size(), 1u);
    EXPECT_EQ(Settings::Get("Ads.MaxSdkKey").size(), 86u);
    for (const char* unit : {"Ads.InterstitialAdUnitId", "Ads.RewardedAdUnitId", "Ads.BannerAdUnitId"})
        EXPECT_EQ(Settings::Get(unit).size(), 16u) << unit;
}

}  // namespace
}  // namespace Platform
