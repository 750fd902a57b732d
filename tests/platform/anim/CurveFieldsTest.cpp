/*
 * Checks how curves and gradients are read from JSON and written back through a described struct.
 * Faulty input is reported as messages collected in the field context, so one read can report
 * several bad fields.
 */
#include <gtest/gtest.h>

#include "platform/anim/CurveFields.h"

using namespace Platform;

namespace {
struct Holder {
    AnimationCurve curve;
    Gradient gradient;
    // Fields are visited in this order, and the error tests rely on it: the curve's message is at
    // index 0 and the gradient's at index 1.
    void Describe(FieldVisitor& f) {
        f("curve", curve);
        f("gradient", gradient);
    }
};

TEST(CurveFields, ReadCurvesAndGradientsAndRoundTrip) {
    FieldContext ctx;
    Holder h;
    ReadDescribed(Json::parse(R"({"curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]], "postWrap": "Loop"},
                                  "gradient": {"colors": [[0, "#000000"], [1, [1, 1, 1]]], "alphas": [[0, 1], [1, 0]]}})"),
                  h, ctx);
    // The streamed front() is evaluated only when the assertion fails, which is when the list has
    // an entry.
    ASSERT_TRUE(ctx.errors.empty()) << ctx.errors.front();
    EXPECT_NEAR(h.curve.Evaluate(0.25f), 0.25f, 1e-5);
    EXPECT_NEAR(h.curve.Evaluate(1.25f), 0.25f, 1e-5);  // looped
    Color mid = h.gradient.Evaluate(0.5f);
    EXPECT_NEAR(mid.r, 0.5f, 1e-5);
    EXPECT_NEAR(mid.a, 0.5f, 1e-5);

    Holder copy;
    FieldContext back;
    // The same context serves the write and the read, so the check below covers errors from both
    // directions.
    ReadDescribed(WriteDescribed(h, back), copy, back);
    EXPECT_TRUE(back.errors.empty());
    EXPECT_EQ(copy.curve, h.curve);
    EXPECT_EQ(copy.gradient, h.gradient);
}

TEST(CurveFields, BadFormsNameTheField) {
    FieldContext ctx;
    ctx.document = "level.json";
    Holder h;
    // A curve may also be a bare array of keys. Here each entry holds a time but no value.
    ReadDescribed(Json::parse(R"({"curve": [[0]], "gradient": {"colors": [[0]]}})"), h, ctx);
    ASSERT_EQ(ctx.errors.size(), 2u);
    EXPECT_NE(ctx.errors[0].find("field \"curve\""), std::string::npos) << ctx.errors[0];
    EXPECT_NE(ctx.errors[1].find("field \"gradient\""), std::string::npos) << ctx.errors[1];
}

TEST(CurveFields, NumbersPastAFloatAreErrors) {
    FieldContext ctx;
    ctx.document = "level.json";
    Holder h;
    // 1e39 is a valid double but exceeds the largest float, about 3.4e38. The curve has it as a
    // value, the gradient as a time.
    ReadDescribed(Json::parse(R"({"curve": [[0, 1e39]], "gradient": {"alphas": [[-1e39, 1]]}})"), h, ctx);
    ASSERT_EQ(ctx.errors.size(), 2u);
    EXPECT_NE(ctx.errors[0].find("field \"curve\": number out of range"), std::string::npos) << ctx.errors[0];
    EXPECT_NE(ctx.errors[1].find("field \"gradient\": number out of range"), std::string::npos) << ctx.errors[1];
}
}  // namespace
