/*
 * Checks how the data folder is chosen from an explicit path, XDG_DATA_HOME and HOME, in that
 * order, and which names may be joined to it. Further tests ask for files and subfolders and look
 * at the real disk, including a case where the folder cannot be made. Environment changes go
 * through a scoped helper, so later tests in the process see the earlier values again.
 */
#include "platform/store/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/store/StoreTestSupport.h"

namespace Platform {
namespace {

using Testing::TempFolder;

// Sets or unsets an environment variable for one test and puts it back afterwards.
struct ScopedEnv {
    std::string name;
    // Empty when the variable was not set, which differs from set to "": the destructor unsets in
    // the first case and restores the text in the second.
    std::optional<std::string> old;
    ScopedEnv(const char* n, const char* value) : name(n) {
        // The text is copied before setenv runs, because the pointer from getenv may not stay
        // valid after a change.
        if (const char* v = std::getenv(n)) old = v;
        // A null value means the variable is absent for the test. The 1 lets setenv overwrite an
        // existing value.
        if (value) setenv(n, value, 1);
        else unsetenv(n);
    }
    ~ScopedEnv() {
        if (old) setenv(name.c_str(), old->c_str(), 1);
        else unsetenv(name.c_str());
    }
};

TEST(DataDirectory, ResolvesExplicitThenXdgThenHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        // The inner blocks end each XDG value before the next is set, while HOME stays in force
        // for the whole test.
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(DataDirectory::Resolve("/given/dir"), "/given/dir");
        EXPECT_EQ(DataDirectory::Resolve(), "/xdg/data/quillmere");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(DataDirectory::Resolve(), "/home/player/.local/share/quillmere") << "a relative XDG path is ignored";
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(DataDirectory::Resolve(), "/home/player/.local/share/quillmere");
}

TEST(DataDirectory, AcceptsOnlyPlainNames) {
    for (const char* good : {"preferences.json", "DefaultSave.dat", "a.b.c", ".hidden", "x"})
        EXPECT_TRUE(DataDirectory::IsPlainName(good)) << good;
    // The length is passed for "a\0b" because a plain literal would end at the NUL and become the
    // good name "a". Two dots are refused even inside a name, as in "a..b", and 256 characters are
    // too many.
    const std::vector<std::string> bads = {"",    ".",   "..",   "../x", "a/b", "/etc/passwd", "a\\b",
                                           "C:x", "a..b", std::string("a\0b", 3), std::string(256, 'a')};
    for (const std::string& bad : bads)
        EXPECT_FALSE(DataDirectory::IsPlainName(bad)) << bad;
}

TEST(DataDirectory, CreatesTheFolderOnDemandAndJoinsPlainNames) {
    TempFolder temp;
    DataDirectory dir(temp.path / "deep" / "quillmere");
    auto file = dir.FilePath("preferences.json");
    ASSERT_TRUE(file);
    EXPECT_EQ(*file, temp.path / "deep" / "quillmere" / "preferences.json");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Root()));

    auto saves = dir.Subdirectory("Saves");
    ASSERT_TRUE(saves);
    EXPECT_TRUE(std::filesystem::is_directory(temp.path / "deep" / "quillmere" / "Saves"));

    // Capturing starts after the valid calls, so the two warnings belong to the two refused names.
    Testing::LogCapture log;
    EXPECT_FALSE(dir.FilePath("../escape"));
    EXPECT_FALSE(dir.Subdirectory("/tmp"));
    EXPECT_EQ(log.sink->Count(LogLevel::Warning), 2u);
}

TEST(DataDirectory, ReportsAFolderThatCannotBeMade) {
    TempFolder temp;
    // A regular file stands where a parent folder is needed, so creating "file/sub" fails whatever
    // rights the test runs with.
    Testing::WriteAll(temp.path / "file", "x");
    DataDirectory dir(temp.path / "file" / "sub");
    Testing::LogCapture log;
    EXPECT_FALSE(dir.EnsureExists());
    EXPECT_FALSE(dir.FilePath("a.json"));
    EXPECT_GE(log.sink->Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace Platform
