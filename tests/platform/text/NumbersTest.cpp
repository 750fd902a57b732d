/*
 * Checks the strict number parser and the range-checked conversion between number types. Both
 * report success by their result, so the tests look at values at and just past the limits as well
 * as at malformed text.
 */
#include "platform/text/Numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace Platform {
namespace {

TEST(Numbers, OnlyWholeFiniteTextsThatFitAreNumbers) {
    struct Case {
        const char* text;
        bool isInt, isFloat;
    };
    // 99999999999 is too big for an int but fits a float, while 1e39 is past the float maximum of
    // about 3.4e38. Blanks, hex, "nan" and "inf" are refused for both types.
    const Case cases[] = {
        {"42", true, true},       {"+7", true, true},        {"-3", true, true},      {"2.5", false, true},
        {"", false, false},       {" 1", false, false},      {"1 ", false, false},    {"1e3", false, true},
        {"nan", false, false},    {"inf", false, false},     {"-inf", false, false},  {"12x", false, false},
        {"99999999999", false, true}, {"1e39", false, false}, {"0x10", false, false}, {"+", false, false},
    };
    for (const Case& c : cases) {
        // The preset -1 shows below whether a failed int parse left its output unchanged.
        int i = -1;
        float f = -1;
        EXPECT_EQ(ParseNumber(c.text, i), c.isInt) << c.text;
        EXPECT_EQ(ParseNumber(c.text, f), c.isFloat) << c.text;
        if (!c.isInt) EXPECT_EQ(i, -1) << "left alone: " << c.text;
    }
    // The length 2 takes in the NUL, so the view is "5" plus one stray character and must be
    // refused.
    std::string_view withNul("5\0", 2);
    int n = 0;
    EXPECT_FALSE(ParseNumber(withNul, n));
}

TEST(Numbers, NarrowingRefusesWhatDoesNotFit) {
    int i = 0;
    EXPECT_TRUE(NarrowNumber(static_cast<long long>(std::numeric_limits<int>::min()), i));
    // The 1 is added after widening to long long, because int maximum + 1 would overflow as an
    // int.
    EXPECT_FALSE(NarrowNumber(static_cast<long long>(std::numeric_limits<int>::max()) + 1, i));
    // The low 32 bits of this value are all zero, so a plain cast to int would give 0 and hide the
    // loss.
    EXPECT_FALSE(NarrowNumber(std::uint64_t{1} << 40, i));
    float f = 0;
    EXPECT_TRUE(NarrowNumber(1.5, f));
    EXPECT_FLOAT_EQ(f, 1.5f);
    EXPECT_FALSE(NarrowNumber(1e300, f));
    EXPECT_FALSE(NarrowNumber(std::numeric_limits<double>::quiet_NaN(), f));
}

}  // namespace
}  // namespace Platform
