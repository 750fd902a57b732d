/*
 * Checks the easing formulas, the mirroring of a curve in time, and the routines that report
 * interpolated values frame by frame. The first two are plain calculations and need no world. The
 * routine tests make a TestWorld, start a routine on a Host component and collect what it reports
 * in a Recorder or a local vector. Starting a routine already yields its first report; the later
 * ones come as the test steps the world. The callbacks refer to objects on the test's stack, so
 * those must outlive the last step that can still run the routine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/ui/EasingFunctions.h"
#include "game/ui/InverseCurve.h"
#include "game/ui/Lerper.h"
#include "platform/engine/Time.h"
#include "support/TestWorld.h"

using namespace Platform;
using VeskPack::Help::EasingFunctions;
using VeskPack::Help::InverseCurve;
using VeskPack::Help::Lerper;

namespace {

// Has no behaviour of its own: routines are started on a component, and stopping that component's
// routines ends them.
struct Host : Component {};

// The callbacks it hands out capture this, so a Recorder must stay where it is while a routine
// holds them.
struct Recorder {
    std::vector<float> values;
    std::vector<long long> frames;
    int ends = 0;
    size_t valuesAtEnd = 0;
    std::function<void(float)> Feedback() {
        return [this](float v) {
            values.push_back(v);
            frames.push_back(Time::FrameCount());
        };
    }
    Lerper::EndFeedback End() {
        return [this] {
            ++ends;
            // Compared later with the final count: a report arriving after the end feedback would
            // make the two differ.
            valuesAtEnd = values.size();
        };
    }
};

Host* MakeHost() { return SceneObject::Create("Host")->AddComponent<Host>(); }

TEST(EasingFunctions, EachFormulaAtAndBeyondItsRange) {
    struct Case {
        const char* name;
        float (*fn)(float);
        float (*expected)(float);
    };
    const std::vector<Case> cases = {
        {"Linear", EasingFunctions::Linear, [](float x) { return x; }},
        {"Squared", EasingFunctions::Squared, [](float x) { return x * x; }},
        {"InverseSquared", EasingFunctions::InverseSquared, [](float x) { return 1 - (1 - x) * (1 - x); }},
        {"SmoothSquared", EasingFunctions::SmoothSquared,
         [](float x) { return x < 0.5f ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x); }},
        {"Cube", EasingFunctions::Cube, [](float x) { return x * x * x; }},
    };
    for (const Case& c : cases)
        for (float x : {-0.5f, 0.0f, 0.2f, 0.5f, 0.7f, 1.0f, 2.0f})
            EXPECT_NEAR(c.fn(x), c.expected(x), 1e-6f) << c.name << " at " << x;
}

TEST(InverseCurve, MirrorsKeysInTimeWithNegatedTangents) {
    AnimationCurve source({{0, 0, 4.574458f, 4.574458f}, {0.6f, 1.1f, 0, 0}, {1, 1, 0, 0}});
    // A key at time t moves to 1 - t, which also reverses the order of the keys. Rising becomes
    // falling, so tangents change sign: the first key, with 4.574458, ends up last with -4.574458.
    AnimationCurve mirror = InverseCurve::Get(source);
    ASSERT_EQ(mirror.KeyCount(), 3);
    EXPECT_EQ(mirror.Keys()[0], (Keyframe{0, 1, 0, 0}));
    EXPECT_NEAR(mirror.Keys()[1].time, 0.4f, 1e-6f);
    EXPECT_EQ(mirror.Keys()[1].value, 1.1f);
    EXPECT_EQ(mirror.Keys()[2], (Keyframe{1, 0, -4.574458f, -4.574458f}));
    // The limit lies slightly above 1 so that rounding in the repeated additions of 0.05 does not
    // drop the last sample.
    for (float t = 0; t <= 1.0001f; t += 0.05f) EXPECT_NEAR(mirror.Evaluate(t), source.Evaluate(1 - t), 1e-4f) << t;
}

TEST(Lerper, ReportsStartAtOnceThenEachFrameAndTheExactEndOnce) {
    QmTest::TestWorld world;
    Host* host = MakeHost();
    Recorder r;
    long long startFrame = Time::FrameCount();
    host->StartRoutine(Lerper::LerpFloatIE(10, 20, 2, AnimationCurve::Linear(0, 0, 1, 1), r.Feedback(), r.End()));
    // There has been no Step yet: the start value is reported inside StartRoutine.
    ASSERT_EQ(r.values.size(), 1u);
    EXPECT_EQ(r.values[0], 10);
    EXPECT_EQ(r.frames[0], startFrame);
    world.Step(40);
    ASSERT_EQ(r.ends, 1);
    EXPECT_EQ(r.values.back(), 20);
    EXPECT_EQ(r.valuesAtEnd, r.values.size()) << "endFeedback comes right after the last report";
    // One report per frame, each higher than the last, and the end on the frame t reached 1.
    for (size_t i = 1; i < r.values.size(); ++i) {
        EXPECT_EQ(r.frames[i], r.frames[i - 1] + 1);
        EXPECT_GT(r.values[i], r.values[i - 1]);
    }
    double elapsed = static_cast<double>(r.frames.back() - startFrame) * world.frameStep;
    // The end falls on the first frame at which t reaches 1, which can be up to one frame later
    // than 1 / 2 = 0.5 s.
    EXPECT_NEAR(elapsed, 0.5, world.frameStep + 1e-9) << "a routine lasts 1 / speed seconds";
    // The report before the last is still below 20, so the end value is not sent twice.
    EXPECT_LT(r.values[r.values.size() - 2], 20);
}

TEST(Lerper, ValueIsNotClampedSoACurveAboveOneOvershoots) {
    QmTest::TestWorld world;
    Host* host = MakeHost();
    Recorder r;
    // The curve peaks at 1.1 halfway, so the value should reach 0 + 100 * 1.1 = 110 before it
    // settles on 100.
    AnimationCurve bump({{0, 0, 0, 0}, {0.5f, 1.1f, 0, 0}, {1, 1, 0, 0}});
    host->StartRoutine(Lerper::LerpFloatIE(0, 100, 1, bump, r.Feedback(), r.End()));
    world.Step(70);
    float peak = *std::max_element(r.values.begin(), r.values.end());
    // The tolerance is there because a frame need not land exactly on the peak at t = 0.5.
    EXPECT_NEAR(peak, 110, 0.5f);
    EXPECT_EQ(r.values.back(), 100);
}

TEST(Lerper, StoppingTheOwnersRoutinesHaltsWithoutEndValueOrEndFeedback) {
    QmTest::TestWorld world;
    Host* host = MakeHost();
    Recorder r;
    host->StartRoutine(Lerper::LerpFloatIE(0, 1, 1, AnimationCurve::Linear(0, 0, 1, 1), r.Feedback(), r.End()));
    world.Step(10);
    host->StopAllRoutines();
    size_t reported = r.values.size();
    // Long enough for the one-second routine to have finished, so anything still running would
    // show up in both counts.
    world.Step(100);
    EXPECT_EQ(r.values.size(), reported);
    EXPECT_EQ(r.ends, 0);
    EXPECT_LT(r.values.back(), 1);
}

TEST(Lerper, TimeScaleZeroFreezesTheStep) {
    QmTest::TestWorld world;
    Host* host = MakeHost();
    Recorder r;
    host->StartRoutine(Lerper::LerpFloatIE(0, 1, 1, AnimationCurve::Linear(0, 0, 1, 1), r.Feedback(), r.End()));
    world.Step(10);
    float before = r.values.back();
    Time::SetTimeScale(0);
    // At normal time scale these frames would take the routine past its end. After the scale is
    // restored it goes on from where it stood.
    world.Step(200);
    EXPECT_EQ(r.ends, 0);
    EXPECT_EQ(r.values.back(), before);
    Time::SetTimeScale(1);
    world.Step(80);
    EXPECT_EQ(r.ends, 1);
}

TEST(Lerper, VectorAndColourFormsShareTheCurveAcrossComponents) {
    QmTest::TestWorld world;
    Host* host = MakeHost();
    std::vector<Vec3> vectors;
    std::vector<Color> colours;
    AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);
    host->StartRoutine(Lerper::LerpVector3IE({0, 0, 0}, {10, -20, 30}, 4, curve, [&](Vec3 v) { vectors.push_back(v); }));
    host->StartRoutine(Lerper::LerpColorIE(Color::Black(), Color::White().WithAlpha(0), 4, curve,
                                           [&](Color c) { colours.push_back(c); }));
    world.Step(5);
    ASSERT_GE(vectors.size(), 3u);
    for (Vec3 v : vectors) {
        // The components share one curve value, so their ratios hold at every report: (10, -20,
        // 30) keeps y at -2x and z at 3x. Black to transparent white likewise keeps alpha at 1 -
        // red.
        EXPECT_NEAR(v.y, -2 * v.x, 1e-4f);
        EXPECT_NEAR(v.z, 3 * v.x, 1e-4f);
    }
    for (Color c : colours) EXPECT_NEAR(c.a, 1 - c.r, 1e-5f);
    world.Step(20);
    EXPECT_EQ(vectors.back(), (Vec3{10, -20, 30}));
    EXPECT_EQ(colours.back(), Color::White().WithAlpha(0));
}

TEST(Lerper, MissingFeedbacks) {
    QmTest::TestWorld world;
    Host* host = MakeHost();
    int ends = 0;
    // The vector form skips a missing feedback and still ends.
    host->StartRoutine(Lerper::LerpVector3IE({}, {1, 1, 1}, 10, AnimationCurve::Linear(0, 0, 1, 1), nullptr, [&] { ++ends; }));
    // The float and colour forms need one: an error, and nothing runs.
    RoutineHandle f = host->StartRoutine(Lerper::LerpFloatIE(0, 1, 10, AnimationCurve(), nullptr, [&] { ++ends; }));
    RoutineHandle c = host->StartRoutine(Lerper::LerpColorIE({}, {}, 10, AnimationCurve(), nullptr, [&] { ++ends; }));
    // The refusal shows at once, on the handles and in the log, without a Step.
    EXPECT_FALSE(f.IsRunning());
    EXPECT_FALSE(c.IsRunning());
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "LerpFloatIE needs a feedback"));
    EXPECT_TRUE(world.log().Contains(LogLevel::Error, "LerpColorIE needs a feedback"));
    world.Step(20);
    // The single end comes from the vector form; the two refused routines must not call theirs.
    EXPECT_EQ(ends, 1);
}

TEST(Lerper, LerpVector3ReplacesTheRoutineInTheHandle) {
    QmTest::TestWorld world;
    Host* host = MakeHost();
    std::vector<Vec3> first, second;
    RoutineHandle handle;
    Lerper::LerpVector3(handle, *host, {}, {1, 0, 0}, 1, AnimationCurve::Linear(0, 0, 1, 1), [&](Vec3 v) { first.push_back(v); });
    // The copy goes on naming the first routine after the handle has been given the second, so
    // both can be asked.
    RoutineHandle old = handle;
    world.Step(5);
    Lerper::LerpVector3(handle, *host, {}, {0, 5, 0}, 10, AnimationCurve::Linear(0, 0, 1, 1), [&](Vec3 v) { second.push_back(v); });
    EXPECT_FALSE(old.IsRunning());
    EXPECT_TRUE(handle.IsRunning());
    size_t firstCount = first.size();
    // The first routine lasts a second and would still be reporting in these frames. The second,
    // at speed 10, needs only 0.1 s and is over.
    world.Step(20);
    EXPECT_EQ(first.size(), firstCount);
    EXPECT_EQ(second.back(), (Vec3{0, 5, 0}));
    EXPECT_FALSE(handle.IsRunning());
}

}  // namespace
