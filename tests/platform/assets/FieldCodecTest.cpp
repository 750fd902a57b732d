// Numbers from documents that do not fit their field give an error and leave the field alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/assets/Field.h"

using namespace Platform;

namespace {

// The starting values are markers other than zero, so a field that was left alone can be told from
// one that was set to 0.
struct Numbers {
    int Int = -1;
    uint8_t Byte = 7;
    long long Long = -1;
    float Float = -1;
    Vec2 Point{-1, -1};
    void Describe(FieldVisitor& f) {
        f("Int", Int);
        f("Byte", Byte);
        f("Long", Long);
        f("Float", Float);
        f("Point", Point);
    }
};

struct NumberCase {
    const char* json;
    const char* error;  // empty when the value is read
    // Empty braces stand for the starting values of Numbers, meaning that the rejected number
    // changed nothing.
    Numbers expected;
};

class NumberFields : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberFields, ReadOrReportOutOfRange) {
    const NumberCase& c = GetParam();
    Numbers n;
    FieldContext ctx;
    ctx.document = "numbers.json";
    ReadDescribed(Json::parse(c.json), n, ctx);
    // Tests the first character, so an empty error text selects the branch for values that must be
    // read.
    if (*c.error) {
        ASSERT_EQ(ctx.errors.size(), 1u);
        EXPECT_NE(ctx.errors[0].find(c.error), std::string::npos) << ctx.errors[0];
    } else {
        // gtest evaluates the streamed part only when the check fails, so errors[0] is not touched
        // while the list is empty.
        EXPECT_TRUE(ctx.errors.empty()) << ctx.errors[0];
    }
    EXPECT_EQ(n.Int, c.expected.Int);
    EXPECT_EQ(n.Byte, c.expected.Byte);
    EXPECT_EQ(n.Long, c.expected.Long);
    EXPECT_EQ(n.Float, c.expected.Float);
    EXPECT_EQ(n.Point.x, c.expected.Point.x);
}

// Limits are tried from both sides: Byte takes 255 but not 256 or -1. Int takes 3.0, which is
// whole, but not 2.5, nor 3000000000, which is above 2147483647. The rejected Long is 2^64 - 1,
// and 1e300 is far beyond the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(FieldCodec, NumberFields, ::testing::Values(
    NumberCase{R"({"Int": 42, "Byte": 255, "Long": -9000000000, "Float": 2.5, "Point": [1, 2]})", "",
               {42, 255, -9000000000LL, 2.5f, {1, 2}}},
    NumberCase{R"({"Int": 3.0, "Long": 1e15})", "", {3, 7, 1000000000000000LL, -1, {-1, -1}}},
    NumberCase{R"({"Int": 3000000000})", "field \"Int\": number out of range", {}},
    NumberCase{R"({"Byte": 256})", "field \"Byte\": number out of range", {}},
    NumberCase{R"({"Byte": -1})", "field \"Byte\": number out of range", {}},
    NumberCase{R"({"Long": 18446744073709551615})", "field \"Long\": number out of range", {}},
    NumberCase{R"({"Int": 1e300})", "field \"Int\": number out of range", {}},
    NumberCase{R"({"Int": 2.5})", "field \"Int\": expected a whole number", {}},
    NumberCase{R"({"Float": 1e300})", "field \"Float\": number out of range", {}},
    NumberCase{R"({"Point": [1e300, 0]})", "field \"Point\": number out of range", {}}));

}  // namespace
