/*
 * Checks curve evaluation against Hermite values worked out separately from the curve class. Keys
 * are written as {time, value, in tangent, out tangent}. The tests go from interpolation between
 * keys to adding, removing and dropping keys, then to steps and to wrapping outside the key range.
 * Each test builds its own curves, so no order between them matters.
 */
#include "platform/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Platform;

namespace {

// Hermite basis at s in 0..1, written out so the expected values below are checked by hand.
struct Basis {
    // h00 and h01 weigh the start and end values, h10 and h11 the start and end tangents. Tangent
    // weights must also be multiplied by the segment's duration, because s runs over 0..1 and not
    // over time.
    float h00, h10, h01, h11;
};
Basis At(float s) {
    return {2 * s * s * s - 3 * s * s + 1, s * s * s - 2 * s * s + s, -2 * s * s * s + 3 * s * s, s * s * s - s * s};
}

// Only the first key's out tangent shapes this curve: its in tangent has no segment before it, and
// the other tangents are flat.
AnimationCurve SideAppearDefault() {
    return AnimationCurve({{0, 0, 4.574458f, 4.574458f}, {0.6f, 1.1f, 0, 0}, {1, 1, 0, 0}});
}

}  // namespace

TEST(AnimationCurveTest, WindowSideAppearCurveMatchesHandComputedHermite) {
    AnimationCurve curve = SideAppearDefault();
    // First segment: dt = 0.6, only the first key's out-tangent is non-zero.
    Basis mid = At(0.5f);  // t = 0.3
    EXPECT_FLOAT_EQ(mid.h10, 0.125f);
    EXPECT_FLOAT_EQ(mid.h01, 0.5f);
    float at03 = 0.125f * 0.6f * 4.574458f + 0.5f * 1.1f;  // = 0.89308...
    Basis quarter = At(0.25f);  // t = 0.15: h10 = 9/64, h01 = 5/32
    float at015 = (9.0f / 64) * 0.6f * 4.574458f + (5.0f / 32) * 1.1f;
    EXPECT_FLOAT_EQ(quarter.h10, 9.0f / 64);
    EXPECT_FLOAT_EQ(quarter.h01, 5.0f / 32);
    // Second segment: dt = 0.4, flat tangents, so halfway is the mean of 1.1 and 1.
    float at08 = 0.5f * 1.1f + 0.5f * 1.0f;

    struct Case { float t, expected; };
    const Case cases[] = {
        {-1.0f, 0.0f}, {0.0f, 0.0f}, {0.15f, at015}, {0.3f, at03}, {0.6f, 1.1f},
        {0.8f, at08},  {1.0f, 1.0f}, {1.5f, 1.0f},   {100.0f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;
    // Time 0.5 is s = 0.833 in the first segment, which gives about 0.064 + 1.019 = 1.08.
    EXPECT_GT(curve.Evaluate(0.5f), 1.0f) << "the middle key makes the curve overshoot";
    EXPECT_FLOAT_EQ(curve.Length(), 1.0f);
}

TEST(AnimationCurveTest, EaseInOutIsSmoothStepAndLinearIsStraight) {
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    AnimationCurve line = AnimationCurve::Linear(0, 2, 2, 6);
    for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
        EXPECT_NEAR(ease.Evaluate(t), 3 * t * t - 2 * t * t * t, 1e-6f) << t;
        // The line climbs from 2 to 6 over 2 time units, a slope of 2, so time 2t gives 2 + 4t.
        EXPECT_NEAR(line.Evaluate(2 * t), 2 + 4 * t, 1e-5f) << t;
    }
    // Scaled time and value ranges use the segment's own length.
    AnimationCurve wide = AnimationCurve::EaseInOut(2, 10, 6, 20);
    // Time 3 is a quarter of the way from 2 to 6; smoothstep gives 0.15625 there, so the value is
    // 11.5625.
    EXPECT_NEAR(wide.Evaluate(3), 10 + 10 * (3 * 0.0625f - 2 * 0.015625f), 1e-5f);
}

TEST(AnimationCurveTest, EmptySingleAndConstantCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve().Length(), 0.0f);
    AnimationCurve one({{0.3f, 7, 1, 1}});
    // A lone key gives its value at any time; its tangents of 1 are not extrapolated.
    for (float t : {-5.0f, 0.3f, 9.0f}) EXPECT_EQ(one.Evaluate(t), 7.0f);
    AnimationCurve constant = AnimationCurve::Constant(0, 1, 4);
    for (float t : {-1.0f, 0.0f, 0.4f, 1.0f, 2.0f}) EXPECT_EQ(constant.Evaluate(t), 4.0f);
}

TEST(AnimationCurveTest, KeysAreSortedByTime) {
    AnimationCurve curve({{1, 1, 0, 0}, {0, 0, 0, 0}, {0.5f, 2, 0, 0}});
    ASSERT_EQ(curve.KeyCount(), 3);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[1].time, 0.5f);
    EXPECT_EQ(curve.Keys()[2].time, 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 2.0f);

    // AddKey returns the index where the key landed, here 1, between times 0 and 0.5.
    EXPECT_EQ(curve.AddKey(0.25f, 5), 1);
    EXPECT_EQ(curve.AddKey(0.25f, 6), -1) << "a second key at the same time is refused";
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 5.0f);
    // Index 1 is the key just added. Index 42 is out of range and must change nothing, so three
    // keys remain.
    curve.RemoveKey(1);
    curve.RemoveKey(42);
    EXPECT_EQ(curve.KeyCount(), 3);
}

TEST(AnimationCurveTest, NonFiniteKeyTimesAreDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares false with every number, so such a key has no place in an order by time.
    AnimationCurve curve({{0, 0, 0, 0}, {nan, 5, 0, 0}, {1, 1, 0, 0}});
    EXPECT_EQ(curve.KeyCount(), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 1.0f);
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent at either end of a segment holds the left value until the right key's
    // time is reached.
    AnimationCurve out({{0, 0, 0, inf}, {1, 1, 0, 0}});
    AnimationCurve in({{0, 0, 0, 0}, {1, 1, inf, 0}});
    for (float t : {0.0f, 0.3f, 0.999f}) {
        EXPECT_EQ(out.Evaluate(t), 0.0f) << t;
        EXPECT_EQ(in.Evaluate(t), 0.0f) << t;
    }
    EXPECT_EQ(out.Evaluate(1), 1.0f);
}

TEST(AnimationCurveTest, KeysSharingATimeJumpBetweenValues) {
    AnimationCurve curve({{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 1, 0, 0}});
    EXPECT_EQ(curve.Evaluate(0.25f), 0.0f);
    // The constructor keeps both keys at 0.5, unlike AddKey, and the later one wins at that exact
    // time. Sorting must therefore keep their given order.
    EXPECT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(curve.Evaluate(0.75f), 1.0f);
}

TEST(AnimationCurveTest, WrapModesOutsideTheKeyRange) {
    AnimationCurve line = AnimationCurve::Linear(1, 0, 3, 1);  // spans 2 time units
    struct Case { WrapMode mode; float t, expected; };
    // With keys from 1 to 3, time 3.5 is 2.5 past the start. Loop takes that modulo 2, so 0.5 / 2
    // = 0.25; PingPong reflects it to 4 - 2.5 = 1.5, so 0.75. Time 0.5 loops to 1.5 past the start
    // (0.75) but reflects to 0.5 (0.25).
    const Case cases[] = {
        {WrapMode::Clamp, 0.0f, 0.0f},     {WrapMode::Clamp, 4.0f, 1.0f},
        {WrapMode::Loop, 3.5f, 0.25f},     {WrapMode::Loop, 0.5f, 0.75f},  {WrapMode::Loop, 5.0f, 0.0f},
        {WrapMode::PingPong, 3.5f, 0.75f}, {WrapMode::PingPong, 5.0f, 0.0f},
        {WrapMode::PingPong, 0.5f, 0.25f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = line;
        curve.SetPreWrapMode(c.mode);
        curve.SetPostWrapMode(c.mode);
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "mode " << static_cast<int>(c.mode) << " t " << c.t;
    }
    // Pre and post modes are independent.
    AnimationCurve mixed = line;
    mixed.SetPostWrapMode(WrapMode::Loop);
    // Looping would map time 0 to time 2 and give 0.5, so a result of 0 shows that the pre mode
    // still clamps.
    EXPECT_NEAR(mixed.Evaluate(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(mixed.Evaluate(3.5f), 0.25f, 1e-6f);
}
