// The content validator, run as CI runs it: over the small packs of tests/tools/content/packs,
// each of which breaks one check, with the built-in content for the pictures and text sheets.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Result {
    // Stays -1 when the command could not be started or did not exit normally, so it matches
    // neither code the tests expect.
    int status = -1;
    std::string output;
};

// The shell runs the command and 2>&1 folds standard error into the pipe, so output holds both
// streams for the searches and for the text of a failed expectation.
Result Validate(const std::string& pack) {
    std::string command = std::string(QM_VALIDATOR) + " --content " + QM_SOURCE_DIR + "/content --packs " + QM_SOURCE_DIR +
                          "/tests/tools/content/packs --pack " + pack + " 2>&1";
    Result run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[1024];
    while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    // The output has been read to its end by now. pclose waits for the validator and returns a
    // wait status, which has to be decoded before it is an exit code.
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ContentValidator, APackThatKeepsEveryRulePasses) {
    Result run = Validate("Tidy");
    EXPECT_EQ(run.status, 0) << run.output;
    // The counts describe the Tidy pack itself: adding an object or a template to it changes this
    // line.
    EXPECT_NE(run.output.find("content check: 1 packs, 1 templates, 2 objects, 0 problems"), std::string::npos) << run.output;
}

struct Broken {
    const char* pack;
    const char* line;  // the start of the line the validator must print
};

class BrokenPacks : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenPacks, FailWithAClearLine) {
    Result run = Validate(GetParam().pack);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find(GetParam().line), std::string::npos) << run.output;
}

// The pack name becomes the last part of the test's name, as in
// EachCheck/BrokenPacks.FailWithAClearLine/Buried, so it must be unique here and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EachCheck, BrokenPacks,
    ::testing::Values(Broken{"Outside", "Outside: Outside.Episode: Gem 2: lies outside the level bounds: its picture covers"},
                      Broken{"Fenced", "Fenced: Fenced.Episode: Gem 1: its tap area is covered by the collider of \"Level/Episode/Fence\", which blocks taps"},
                      Broken{"Buried", "Buried: Buried.Episode: Gem 1: is hidden too well: 0% of its pixels are visible at the closest zoom"},
                      Broken{"Nameless", "Nameless: Nameless.Episode: kind \"Gizmo\" has no localized name (no text for \"HO.Gizmo\")"},
                      Broken{"Gap", "Gap: CarrierPrefabs #1: template \"Gap.Missing\" fails to load: the pack has no such template"}),
    [](const auto& info) { return std::string(info.param.pack); });

TEST(ContentValidator, AMissingPackFolderIsAProblem) {
    Result run = Validate("NoSuchPack");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("NoSuchPack: the pack does not load"), std::string::npos) << run.output;
}

}  // namespace
