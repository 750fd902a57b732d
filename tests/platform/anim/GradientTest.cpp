/*
 * Samples gradients at chosen times and compares the four channels, covering smooth and fixed
 * modes, unsorted keys, missing keys and times outside the keys.
 */
#include "platform/anim/Gradient.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5f) << what;
}

const Color red{1, 0, 0}, blue{0, 0, 1};

}  // namespace

TEST(GradientTest, DefaultIsOpaqueWhite) {
    ExpectColor(Gradient().Evaluate(0.3f), Color::White(), "default");
}

TEST(GradientTest, BlendsColourAndAlphaKeysSeparately) {
    // Alpha reaches 0 at time 0.5 and stays there while colour goes on blending until 1. So 0.25
    // gives three quarters red with alpha 0.5, and 0.75 gives a quarter red with alpha 0.
    Gradient g({{red, 0}, {blue, 1}}, {{1, 0}, {0, 0.5f}});
    struct Case { float t; Color expected; };
    const Case cases[] = {
        {-1.0f, {1, 0, 0, 1}},  {0.0f, {1, 0, 0, 1}},     {0.25f, {0.75f, 0, 0.25f, 0.5f}},
        {0.5f, {0.5f, 0, 0.5f, 0}}, {0.75f, {0.25f, 0, 0.75f, 0}}, {2.0f, {0, 0, 1, 0}},
    };
    for (const Case& c : cases) ExpectColor(g.Evaluate(c.t), c.expected, std::to_string(c.t).c_str());
}

TEST(GradientTest, KeysInsideTheRangeHoldTheirEndValuesOutside) {
    Gradient g({{blue, 0.8f}, {red, 0.2f}}, {});  // unsorted on purpose
    ExpectColor(g.Evaluate(0.0f), red, "before first key");
    // Halfway between the keys at 0.2 and 0.8. With an empty alpha list the alpha is 1.
    ExpectColor(g.Evaluate(0.5f), {0.5f, 0, 0.5f, 1}, "middle");
    ExpectColor(g.Evaluate(1.0f), blue, "after last key");
}

TEST(GradientTest, FixedModeHoldsEachKeyUpToItsTime) {
    // A key still owns its exact time: 0.5 reads red and 0.51 reads blue.
    Gradient g({{red, 0.5f}, {blue, 1}}, {{0.2f, 0.3f}, {1, 1}}, GradientMode::Fixed);
    ExpectColor(g.Evaluate(0.1f), {1, 0, 0, 0.2f}, "0.1");
    ExpectColor(g.Evaluate(0.5f), {1, 0, 0, 1}, "0.5");
    ExpectColor(g.Evaluate(0.51f), {0, 0, 1, 1}, "0.51");
}
