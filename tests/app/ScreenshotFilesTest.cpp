/*
 * Checks which path a requested screenshot name resolves to, or which refusal it gets, depending
 * on whether the command line or a script asked. A table of cases drives one parameterised test,
 * which builds fresh data and content folders for each row and expands the row's marks into them.
 * A separate test puts symbolic links in the way, first as the file and then as the folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/ScreenshotFiles.h"
#include "support/TestWorld.h"

using Quillmere::App::ScreenshotFiles;
using Quillmere::App::ScreenshotRequest;
namespace fs = std::filesystem;

namespace {

struct Case {
    const char* requested;  // "$D" stands for the data directory, "$C" for the content folder
    ScreenshotRequest from;
    const char* result;     // the path written ("$D/..."), or part of the refusal
};

class ScreenshotTargets : public ::testing::TestWithParam<Case> {};

TEST_P(ScreenshotTargets, FollowTheRules) {
    QmTest::TestWorld world;
    fs::path data = world.dataDir() / "data", content = world.dataDir() / "content";
    fs::create_directories(data);
    fs::create_directories(content);
    // Replaces the first "$D" and the first "$C" with real paths, since the folders are not known
    // when the table is built.
    auto expand = [&](std::string s) {
        for (auto [mark, path] : {std::pair{"$D", data}, std::pair{"$C", content}})
            if (auto at = s.find(mark); at != std::string::npos) s.replace(at, 2, path.string());
        return s;
    };
    std::string error;
    auto path = ScreenshotFiles::Resolve(expand(GetParam().requested), GetParam().from, data, content, error);
    std::string want = expand(GetParam().result);
    // A leading slash marks an accepted path, so an expected refusal must not start with one, and
    // the data directory must be absolute for "$D" rows to land here.
    if (want.front() == '/') {
        // Stops the test on a refusal, before the empty result is dereferenced below.
        ASSERT_TRUE(path) << error;
        EXPECT_EQ(path->string(), want);
    } else {
        EXPECT_FALSE(path) << path->string();
        EXPECT_NE(error.find(want), std::string::npos) << error;
    }
}

constexpr auto Line = ScreenshotRequest::CommandLine;
constexpr auto Script = ScreenshotRequest::Script;

// The same path under /tmp is accepted from Line and refused from Script.
// "$D/screenshots/../preferences.png" begins with the screenshots folder but leads out of it, so
// comparing prefixes as text would not catch it.
INSTANTIATE_TEST_SUITE_P(Rules, ScreenshotTargets, ::testing::Values(
    Case{"shot.png", Script, "$D/screenshots/shot.png"},
    Case{"Shot.PNG", Line, "$D/screenshots/Shot.PNG"},
    Case{"/tmp/quillmere-elsewhere.png", Line, "/tmp/quillmere-elsewhere.png"},
    Case{"$D/screenshots/mine.png", Line, "$D/screenshots/mine.png"},
    Case{"/tmp/quillmere-elsewhere.png", Script, "is not a plain file name; screenshots go to"},
    Case{"../preferences.json", Script, "is not a plain file name"},
    Case{"sub/shot.png", Line, "is not a plain file name or an absolute path"},
    Case{"preferences.json", Script, "does not end in \".png\""},
    Case{".png", Script, "does not end in \".png\""},
    Case{"$D/preferences.png", Line, "lies in the data directory"},
    Case{"$D/screenshots/../preferences.png", Line, "lies in the data directory"},
    Case{"$C/sprites/Star.png", Line, "lies in the content folder"},
    Case{"", Script, "is not a plain file name"}));

TEST(ScreenshotFiles, NeverWritesThroughALinkOrIntoALinkedFolder) {
    QmTest::TestWorld world;
    fs::path data = world.dataDir() / "data", outside = world.dataDir() / "outside";
    fs::create_directories(data / "screenshots");
    fs::create_directories(outside);
    std::ofstream(outside / "victim.png") << "precious";
    // The link's target is an existing regular file, so a check that followed the link would find
    // nothing wrong.
    fs::create_symlink(outside / "victim.png", data / "screenshots" / "link.png");
    std::string error;
    EXPECT_FALSE(ScreenshotFiles::Resolve("link.png", ScreenshotRequest::Script, data, {}, error));
    EXPECT_NE(error.find("exists and is not a plain file"), std::string::npos) << error;

    // Removes the link itself, not its target, and frees the name for the folder link.
    fs::remove_all(data / "screenshots");
    fs::create_symlink(outside, data / "screenshots");
    // No new.png exists in the linked folder, so the refusal has to come from the folder.
    EXPECT_FALSE(ScreenshotFiles::Resolve("new.png", ScreenshotRequest::Script, data, {}, error));
    EXPECT_NE(error.find("cannot be made"), std::string::npos) << error;
}

}  // namespace
