/*
 * Checks splines as curves measured by distance, and the state that moves a follower along them. A
 * fraction from 0 to 1 means a share of the arc length, so the tests can work out expected places
 * from lengths alone. Small helpers build a lopsided Bezier and a closed square, which several
 * tests share. Closed paths wrap fractions outside the range while open ones clamp them, and both
 * the spline and the follower state are held to that rule.
 */
#include "platform/anim/Spline.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;

namespace {

// A tolerance of 0 asks for exact equality, which the degenerate cases use.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// A Bezier quarter-circle-ish arc with handles of very unequal length: its parameter runs
// far from uniformly, which the arc-length table must hide.
Spline LopsidedBezier() {
    // Handles are offsets from their own point: the second point's incoming handle sits at (10,
    // 1), so the curve arrives going straight up.
    return Spline(SplineType::Bezier, {{{0, 0, 0}, {}, {0.1f, 0, 0}}, {{10, 10, 0}, {0, -9, 0}, {}}}, false);
}

Spline Square(SplineType type) {
    return Spline(type, {{{0, 0, 0}, {}, {}}, {{4, 0, 0}, {}, {}}, {{4, 4, 0}, {}, {}}, {{0, 4, 0}, {}, {}}}, true);
}

}  // namespace

TEST(SplineTest, LinearSplineLengthAndPositions) {
    Spline open = Spline::Linear({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}}, false);
    EXPECT_FLOAT_EQ(open.Length(), 7);
    struct Case { float f; Vec3 expected; };
    // The legs are 3 and 4 long, so 3/7 is the corner and 5/7 is two units up the second leg. The
    // fractions -1 and 2 clamp to the ends because the path is open.
    const Case cases[] = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}, {3.0f / 7, {3, 0, 0}}, {5.0f / 7, {3, 2, 0}}, {1, {3, 4, 0}}, {2, {3, 4, 0}}};
    for (const Case& c : cases) ExpectNear(open.Evaluate(c.f), c.expected, 1e-4f, std::to_string(c.f));
    ExpectNear(open.Tangent(0.2f), {1, 0, 0}, 1e-4f);
    ExpectNear(open.Tangent(0.9f), {0, 1, 0}, 1e-4f);

    Spline loop = Square(SplineType::Linear);
    EXPECT_FLOAT_EQ(loop.Length(), 16);
    // 0.875 of 16 is 14 units: 12 to reach the last point (0, 4), then 2 down the side that leads
    // back to the start.
    ExpectNear(loop.Evaluate(0.875f), {0, 2, 0}, 1e-4f, "closing segment");
    ExpectNear(loop.Evaluate(1.25f), {4, 0, 0}, 1e-4f, "fractions wrap on a closed path");
    ExpectNear(loop.Evaluate(-0.25f), {0, 4, 0}, 1e-4f, "negative fractions wrap too");
}

TEST(SplineTest, CatmullRomPassesThroughItsPoints) {
    std::vector<Vec3> pts = {{0, 0, 0}, {2, 3, 0}, {5, 1, 0}, {8, 4, 1}};
    Spline open = Spline::CatmullRom(pts, false);
    ExpectNear(open.Evaluate(0), pts.front(), 1e-4f);
    ExpectNear(open.Evaluate(1), pts.back(), 1e-4f);
    for (const Vec3& p : pts) {
        // The fraction of a control point depends on the arc lengths before it, so it is searched
        // for rather than computed from the point's index.
        float f = open.NearestFraction(p);
        ExpectNear(open.Evaluate(f), p, 0.02f, "control point on the path");
    }
    // Two points make a straight line; its length is the distance.
    Spline straight = Spline::CatmullRom({{0, 0, 0}, {0, 5, 0}}, false);
    EXPECT_NEAR(straight.Length(), 5, 1e-3f);
    ExpectNear(straight.Evaluate(0.5f), {0, 2.5f, 0}, 1e-3f);

    Spline loop = Square(SplineType::CatmullRom);
    // On a closed path the fractions 0 and 1 are the same place.
    ExpectNear(loop.Evaluate(0), loop.Evaluate(1), 1e-4f);
    // A rounded square: close to the sides' sum of 16.
    EXPECT_GT(loop.Length(), 16 * 0.9f);
    EXPECT_LT(loop.Length(), 16 * 1.2f);
}

TEST(SplineTest, BezierEndsAndHandles) {
    Spline curve = LopsidedBezier();
    ExpectNear(curve.Evaluate(0), {0, 0, 0}, 1e-4f);
    ExpectNear(curve.Evaluate(1), {10, 10, 0}, 1e-4f);
    // Tangents follow the handles at the ends.
    ExpectNear(curve.Tangent(0), {1, 0, 0}, 1e-2f);
    ExpectNear(curve.Tangent(1), {0, 1, 0}, 1e-2f);
}

TEST(SplineTest, EqualFractionStepsCoverEqualDistances) {
    for (const Spline& spline : {LopsidedBezier(), Spline::CatmullRom({{0, 0, 0}, {4, 3, 0}, {7, 0, 0}, {12, 2, 0}, {16, 0, 0}}, false)}) {
        constexpr int steps = 50;
        // Equal steps in fraction should give equal distances even where the curve's own parameter
        // runs unevenly, so each of the 50 chords is compared with a fiftieth of the length.
        float expected = spline.Length() / steps;
        for (int i = 0; i < steps; ++i) {
            float d = Vec3::Distance(spline.Evaluate(static_cast<float>(i) / steps), spline.Evaluate(static_cast<float>(i + 1) / steps));
            // Chords are a touch shorter than arcs on bends; 3% covers that.
            EXPECT_NEAR(d, expected, expected * 0.03f) << "step " << i;
        }
    }
}

TEST(SplineTest, NearestFractionFindsTheClosestPlace) {
    Spline loop = Square(SplineType::Linear);
    struct Case { Vec3 p; float expected; };
    // Each point projects onto a different side. (2, -1) lands on (2, 0), 2 of 16 units along, so
    // 0.125; (-3, 1) lands on (0, 1) on the closing side, 15 units along, so 0.9375.
    const Case cases[] = {{{2, -1, 0}, 0.125f}, {{5, 2, 0}, 0.375f}, {{2, 4.5f, 0}, 0.625f}, {{-3, 1, 0}, 0.9375f}};
    for (const Case& c : cases) EXPECT_NEAR(loop.NearestFraction(c.p), c.expected, 1e-3f) << c.expected;
    Spline curve = LopsidedBezier();
    // A round trip: a place taken from the curve must lead back to the fraction that produced it.
    for (float f : {0.1f, 0.45f, 0.8f}) EXPECT_NEAR(curve.NearestFraction(curve.Evaluate(f)), f, 2e-3f) << f;
}

TEST(SplineTest, DegenerateSplinesAreSafe) {
    Spline empty;
    ExpectNear(empty.Evaluate(0.5f), {}, 0);
    ExpectNear(empty.Tangent(0.5f), {}, 0);
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.NearestFraction({1, 1, 0}), 0);
    Spline one = Spline::CatmullRom({{3, 2, 1}}, true);
    ExpectNear(one.Evaluate(0.7f), {3, 2, 1}, 0);
    // Two equal points give a path with no length and no direction, so dividing by either would
    // produce NaN. The position must still be the shared point and the tangent finite.
    Spline same = Spline::CatmullRom({{1, 1, 0}, {1, 1, 0}}, false);
    ExpectNear(same.Evaluate(0.5f), {1, 1, 0}, 1e-6f);
    EXPECT_TRUE(std::isfinite(same.Tangent(0.5f).x));
    // A fraction that is not a number reads as the start of the path.
    ExpectNear(Spline::Linear({{0, 0, 0}, {1, 0, 0}}, false).Evaluate(NAN), {0, 0, 0}, 0);
}

TEST(SplineTest, EditingRebuildsTheTable) {
    Spline s = Spline::Linear({{0, 0, 0}, {2, 0, 0}}, false);
    // Length must follow an edit at once: the single leg grows from 2 to 5, and closing the path
    // adds 5 more for the way back.
    s.SetPointPosition(1, {5, 0, 0});
    EXPECT_FLOAT_EQ(s.Length(), 5);
    s.SetClosed(true);
    EXPECT_FLOAT_EQ(s.Length(), 10);
    // There is no point 9; an index out of range is ignored and leaves the length alone.
    s.SetPointPosition(9, {100, 0, 0});
    EXPECT_FLOAT_EQ(s.Length(), 10);
}

TEST(PathFollowerStateTest, WrapsOnAClosedPath) {
    Spline loop = Square(SplineType::Linear);  // length 16
    PathFollowerState follower;
    follower.SetFraction(0.9f, true);
    // Speed 4 for 1 second on a length of 16 adds 0.25, so 0.9 becomes 1.15 and wraps to 0.15. A
    // closed path has no end to report, hence false.
    EXPECT_FALSE(follower.Advance(4, 1, loop));  // +0.25
    EXPECT_NEAR(follower.Fraction(), 0.15f, 1e-5f);
    EXPECT_FALSE(follower.Advance(-4, 1, loop));
    EXPECT_FALSE(follower.Advance(-4, 1, loop));
    EXPECT_NEAR(follower.Fraction(), 0.65f, 1e-5f);
    // On a closed path the fraction stays below 1: exactly 1 is stored as 0.
    follower.SetFraction(1.0f, true);
    EXPECT_EQ(follower.Fraction(), 0.0f);
    follower.SetFraction(-0.25f, true);
    EXPECT_NEAR(follower.Fraction(), 0.75f, 1e-6f);
}

TEST(PathFollowerStateTest, ClampsAndReportsTheEndOnAnOpenPath) {
    // The result is true when the step runs into an end, also when the follower was already
    // standing there. It is false for a follower that rests at an end or moves away from it.
    struct Case { float start, speed, dt, expected; bool atEnd; };
    const Case cases[] = {
        {0.5f, 10, 0.1f, 0.6f, false},   // length 10: one unit is a tenth
        {0.95f, 10, 0.1f, 1.0f, true},   // runs past the end and stops there
        {1.0f, 10, 0.1f, 1.0f, true},    // keeps pushing against the end
        {1.0f, -10, 0.1f, 0.9f, false},  // turns back from it
        {0.05f, -10, 0.1f, 0.0f, true},  // backwards into the start
        {0.0f, 0, 0.1f, 0.0f, false},    // resting at the start
    };
    for (const Case& c : cases) {
        PathFollowerState follower;
        follower.SetFraction(c.start, false);
        EXPECT_EQ(follower.Advance(c.speed, c.dt, 10, false), c.atEnd) << c.start << " " << c.speed;
        EXPECT_NEAR(follower.Fraction(), c.expected, 1e-5f) << c.start << " " << c.speed;
    }
    PathFollowerState follower;
    follower.SetFraction(1.5f, false);
    EXPECT_EQ(follower.Fraction(), 1.0f);
}

// With no length a distance cannot be turned into a fraction, so the state keeps its exact value
// and reports no end, through both overloads of Advance.
TEST(PathFollowerStateTest, ZeroLengthPathDoesNotMove) {
    PathFollowerState follower;
    follower.SetFraction(0.3f, false);
    EXPECT_FALSE(follower.Advance(5, 1, 0, false));
    EXPECT_FALSE(follower.Advance(5, 1, Spline()));
    EXPECT_EQ(follower.Fraction(), 0.3f);
}
