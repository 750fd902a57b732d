/*
 * Runs AtomicFile against real files in a fresh folder and checks what is on disk afterwards. For
 * most Replace tests a recording set of file steps is put in place by FileSteps::Scope; it notes
 * the order of the steps and can fail one by name or stop after a given number. A failure or crash
 * has to be set up before the call it should hit, and the recorder is cleared between rounds of a
 * loop. The last test sets damaged files aside without the recorder.
 */
#include <gtest/gtest.h>

#include "platform/store/AtomicFile.h"
#include "platform/store/FileSteps.h"
#include "platform/store/StoreTestSupport.h"
#include "support/RecordingFileSteps.h"

using Platform::AtomicFile;
using Platform::FileSteps;
using namespace Platform::Testing;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    TempFolder temp;
    // Members are initialised in declaration order, so temp must stay above file and backup, whose
    // paths are built from it.
    std::filesystem::path file = temp.path / "Save.dat";
    std::filesystem::path backup = temp.path / "Save.dat.bak";
    QmTest::RecordingFileSteps steps;
};

TEST_F(AtomicFileTest, ReplaceTakesEveryStepInOrder) {
    WriteAll(file, "old");
    FileSteps::Scope scope(steps);
    std::string error, warning;
    ASSERT_TRUE(AtomicFile::Replace(file, "new", {backup}, error, &warning)) << error;
    EXPECT_EQ(warning, "");
    // The new content is synced and closed before any name changes. The old file then gets a
    // second name by a link, which becomes the backup, so its content still has a name once the
    // last rename takes Save.dat over. The folder is synced last, after both renames.
    const std::vector<std::string> expected{
        "create Save.dat.tmp", "write", "flush", "sync", "close",
        "remove Save.dat.bak.tmp", "link Save.dat Save.dat.bak.tmp", "rename Save.dat.bak.tmp Save.dat.bak",
        "rename Save.dat.tmp Save.dat", "syncfolder",
    };
    EXPECT_EQ(steps.Steps(), expected);
    EXPECT_EQ(ReadAll(file), "new");
    EXPECT_EQ(ReadAll(backup), "old");
}

// Replace runs first with no target at all and then with one of zero bytes. Neither holds content
// worth keeping, so both calls succeed without making a backup.
TEST_F(AtomicFileTest, NoBackupOfAMissingOrEmptyFile) {
    FileSteps::Scope scope(steps);
    std::string error;
    ASSERT_TRUE(AtomicFile::Replace(file, "first", {backup}, error));
    EXPECT_FALSE(std::filesystem::exists(backup));
    WriteAll(file, "");
    ASSERT_TRUE(AtomicFile::Replace(file, "second", {backup}, error));
    EXPECT_FALSE(std::filesystem::exists(backup));
    EXPECT_EQ(ReadAll(file), "second");
}

// A full disk at each step: the write fails, the old file and the backup are whole, and no
// temporary file is left behind.
TEST_F(AtomicFileTest, AFailedStepLeavesTheOldFileWhole) {
    for (const char* step : {"create", "write", "flush", "sync", "close", "rename"}) {
        SCOPED_TRACE(step);
        WriteAll(file, "old");
        WriteAll(backup, "older");
        // The recorder is shared by all rounds, so it starts empty before the next failure is set.
        steps.Clear();
        steps.FailStep(step, 1);
        FileSteps::Scope scope(steps);
        std::string error;
        // Without a backup, the only rename is the one of the new file.
        AtomicFile::Options options;
        if (std::string(step) != "rename") options.backup = backup;
        EXPECT_FALSE(AtomicFile::Replace(file, "new", options, error));
        EXPECT_NE(error.find("no space left"), std::string::npos) << error;
        EXPECT_EQ(ReadAll(file), "old");
        EXPECT_FALSE(std::filesystem::exists(AtomicFile::TemporaryPath(file)));
        // Either text counts as whole: "older" if the failure came before the backup was replaced,
        // "old" if it came after.
        EXPECT_TRUE(ReadAll(backup) == "older" || ReadAll(backup) == "old");
    }
}

// With the link failing, Replace still returns true and writes the new content; the trouble is
// told through warning, not through the result.
TEST_F(AtomicFileTest, ABackupThatCannotBeMadeIsAWarningOnly) {
    WriteAll(file, "old");
    steps.FailStep("link");
    FileSteps::Scope scope(steps);
    std::string error, warning;
    EXPECT_TRUE(AtomicFile::Replace(file, "new", {backup}, error, &warning));
    EXPECT_NE(warning.find("backup"), std::string::npos);
    EXPECT_EQ(ReadAll(file), "new");
}

// A crash after any number of steps leaves the target whole: old or new, never a mixture; the
// backup is whole and never newer than the target.
TEST_F(AtomicFileTest, ACrashAtAnyStepLeavesOldOrNew) {
    // A full replace with a backup takes ten steps, so 0 to 10 covers a crash before the first
    // step, between any two, and after the last.
    for (int crash = 0; crash <= 10; ++crash) {
        SCOPED_TRACE(crash);
        // A crashed round can leave temporary files behind, so the folder is rebuilt to give each
        // round the same start.
        std::filesystem::remove_all(temp.path);
        std::filesystem::create_directories(temp.path);
        WriteAll(file, "old content");
        WriteAll(backup, "older content");
        steps.Clear();
        steps.CrashAt(crash);
        {
            FileSteps::Scope scope(steps);
            std::string error;
            AtomicFile::Replace(file, "new content", {backup}, error);
        }
        std::string now = ReadAll(file);
        EXPECT_TRUE(now == "old content" || now == "new content") << now;
        std::string kept = ReadAll(backup);
        EXPECT_TRUE(kept == "older content" || kept == "old content") << kept;
        if (now == "old content") EXPECT_NE(kept, "new content");
    }
}

// The first copy takes the plain .corrupt name. As that name is then in use, the second gets
// .corrupt.2, and both contents survive.
TEST_F(AtomicFileTest, SetAsideFindsAFreeName) {
    WriteAll(file, "bad 1");
    std::string error;
    auto first = AtomicFile::SetAside(file, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(first->filename(), "Save.dat.corrupt");
    WriteAll(file, "bad 2");
    auto second = AtomicFile::SetAside(file, error);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->filename(), "Save.dat.corrupt.2");
    EXPECT_EQ(ReadAll(*first), "bad 1");
    EXPECT_EQ(ReadAll(*second), "bad 2");
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
