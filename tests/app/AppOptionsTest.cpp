/*
 * Checks command-line parsing: accepted values land in AppOptions, the frame limit follows from
 * frames or seconds, and bad input fails with a telling message. Every parse goes through the
 * Parse helper.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/AppOptions.h"

using Quillmere::App::AppOptions;
using Quillmere::App::ParseOptions;

namespace {

bool Parse(std::vector<const char*> args, AppOptions& o, std::string& error) {
    // The parser gets the usual argv layout, with the program name first, so the cases list only
    // the options.
    args.insert(args.begin(), "quillmere");
    return ParseOptions(static_cast<int>(args.size()), args.data(), o, error);
}

TEST(AppOptions, ReadsEveryFlag) {
    AppOptions o;
    std::string error;
    // The lone dash after --script must be taken as its value, not as another option.
    ASSERT_TRUE(Parse({"--headless", "--frames", "10", "--dt", "0.02", "--seed", "7", "--data-dir", "/tmp/d", "--content",
                       "c", "--script", "-", "--screenshot", "s.png", "--console", "--lang", "German", "--size", "720x1280"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.script, "-");
    EXPECT_EQ(o.screenshot, "s.png");
    EXPECT_TRUE(o.console);
    EXPECT_EQ(o.lang, "German");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
}

TEST(AppOptions, SecondsBecomeFramesAtTheStep) {
    AppOptions o;
    std::string error;
    ASSERT_TRUE(Parse({"--seconds", "1", "--dt", "0.1"}, o, error));
    // 1 second at a step of 0.1 makes 10 frames.
    EXPECT_EQ(o.FrameLimit(), 10);
    o.frames = 3;  // frames win
    EXPECT_EQ(o.FrameLimit(), 3);
    // With neither frames nor seconds given, the limit is -1.
    EXPECT_EQ(AppOptions{}.FrameLimit(), -1);
}

struct BadCase {
    std::vector<const char*> args;
    // Only a part of the error text, so the rest of the wording can change freely.
    const char* message;
};

class AppOptionsRejects : public ::testing::TestWithParam<BadCase> {};

TEST_P(AppOptionsRejects, BadValuesWithAMessage) {
    AppOptions o;
    std::string error;
    EXPECT_FALSE(Parse(GetParam().args, o, error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// NaN compares false with both bounds, so a plain range test could let it through. "0x10" has the
// right shape but a width of zero.
INSTANTIATE_TEST_SUITE_P(Cases, AppOptionsRejects, ::testing::Values(
    BadCase{{"--frames"}, "needs a value"},
    BadCase{{"--frames", "ten"}, "whole number"},
    BadCase{{"--frames", "-1"}, "whole number"},
    BadCase{{"--dt", "0"}, "between 0 and 1"},
    BadCase{{"--dt", "nan"}, "between 0 and 1"},
    BadCase{{"--size", "540"}, "WIDTHxHEIGHT"},
    BadCase{{"--size", "540x960x2"}, "WIDTHxHEIGHT"},
    BadCase{{"--size", "0x10"}, "WIDTHxHEIGHT"},
    BadCase{{"--fly"}, "unknown option --fly"}));

}  // namespace
