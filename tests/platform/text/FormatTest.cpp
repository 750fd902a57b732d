/*
 * Runs format strings with numbered placeholders through the formatter and compares the results
 * with tables of expected texts. Good strings and bad ones have separate parameterised suites,
 * because they differ in what the log must show: no warning for the first, exactly one for the
 * second. The tables are split by topic, and a new case is just a new row. The plain tests at the
 * end cover the variadic call, a list of strings, and formatting a single value.
 */
#include "platform/text/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/engine/Log.h"
#include "support/LogCapture.h"

namespace Platform {
namespace {

using QmTest::LogCapture;

struct Case {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};

// GoogleTest finds this by argument lookup and uses it to name the failing row by its format
// string instead of dumping the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << '"' << c.format << '"'; }

class FormatCases : public testing::TestWithParam<Case> {};

TEST_P(FormatCases, FormatsAsTheGameTextsExpect) {
    LogCapture log;
    const Case& c = GetParam();
    EXPECT_EQ(FormatList(c.format, c.args), c.expected);
    EXPECT_EQ(log.sink->Count(LogLevel::Warning), 0u) << "a good format string logs nothing";
}

// Doubled braces stand for literal ones, so "{{0}} is {0}" with 1 gives "{0} is 1". Blanks around
// the index are ignored, and unused arguments are fine. Text takes a numeric format such as D2
// without a warning and stays as it is.
INSTANTIATE_TEST_SUITE_P(Placeholders, FormatCases, testing::Values(
    Case{"{0} of {1}", {3, 10}, "3 of 10"},
    Case{"{1} before {0}", {"a", "b"}, "b before a"},
    Case{"{0}{0}", {7}, "77"},
    Case{"no placeholders", {1}, "no placeholders"},
    Case{"", {}, ""},
    Case{"{ 0 }", {5}, "5"},
    Case{"{{0}} is {0}", {1}, "{0} is 1"},
    Case{"}}{{", {}, "}{"},
    Case{"{0}", {std::string("text")}, "text"},
    Case{"{0:D2}", {std::string("text")}, "text"},
    Case{"{0} {1}", {true, false}, "True False"}));

// The number after D is a minimum count of digits that leaves out the sign: -5 with D3 gives
// "-005", and 123 with D2 stays "123". Hex shows negative values in two's complement at the width
// of the argument's type, so -1 gives eight F's and -1LL sixteen. The minimum values are listed
// because negating them in their own type would overflow.
INSTANTIATE_TEST_SUITE_P(Integers, FormatCases, testing::Values(
    Case{"{0:D2}", {5}, "05"},
    Case{"{1:D2}:{0:D2}", {7, 3}, "03:07"},
    Case{"{0:D2}", {123}, "123"},
    Case{"{0:D3}", {-5}, "-005"},
    Case{"{0:D}", {0}, "0"},
    Case{"{0}", {INT_MIN}, "-2147483648"},
    Case{"{0}", {LLONG_MIN}, "-9223372036854775808"},
    Case{"{0}", {ULLONG_MAX}, "18446744073709551615"},
    Case{"{0:X2}", {10}, "0A"},
    Case{"{0:x}", {255}, "ff"},
    Case{"{0:X}", {-1}, "FFFFFFFF"},
    Case{"{0:X}", {-1LL}, "FFFFFFFFFFFFFFFF"},
    Case{"{0:X8}", {0xBEEF}, "0000BEEF"},
    Case{"{0:N0}", {1234567}, "1,234,567"},
    Case{"{0:N0}", {-1234}, "-1,234"},
    Case{"{0:F2}", {3}, "3.00"},
    Case{"{0:G}", {42}, "42"}));

// Halves round away from zero, judged by the decimal text: 2.675 is stored slightly below that
// value, yet F2 gives "2.68". A negative that rounds to zero loses its sign, as -0.04 does with
// F1. Without a format, 1e15 as a double and 1e7 as a float already use an exponent, and so does
// 0.00001, while 0.0001 does not. Exponents have at least three digits with E and two with G.
INSTANTIATE_TEST_SUITE_P(Floating, FormatCases, testing::Values(
    Case{"{0}", {0.5}, "0.5"},
    Case{"{0}", {0.1f}, "0.1"},
    Case{"{0}", {-2.25}, "-2.25"},
    Case{"{0}", {100.0}, "100"},
    Case{"{0}", {1e15}, "1E+15"},
    Case{"{0}", {123456789012345.0}, "123456789012345"},
    Case{"{0}", {1e7f}, "1E+07"},
    Case{"{0}", {0.0001}, "0.0001"},
    Case{"{0}", {0.00001}, "1E-05"},
    Case{"{0:F2}", {3.14159}, "3.14"},
    Case{"{0:F2}", {2.675}, "2.68"},
    Case{"{0:F0}", {2.5}, "3"},
    Case{"{0:F0}", {-2.5}, "-3"},
    Case{"{0:F1}", {-0.04}, "0.0"},
    Case{"{0:F}", {1.0}, "1.00"},
    Case{"{0:N2}", {1234.5}, "1,234.50"},
    Case{"{0:N0}", {999.5}, "1,000"},
    Case{"{0:E2}", {12345.0}, "1.23E+004"},
    Case{"{0:e}", {0.0}, "0.000000e+000"},
    Case{"{0:G3}", {3.14159}, "3.14"},
    Case{"{0:G2}", {1234.0}, "1.2E+03"},
    Case{"{0}", {1.0 / 0.0}, "Infinity"},
    Case{"{0:F2}", {-1.0 / 0.0}, "-Infinity"}));

// A 0 always prints a digit and a # only a needed one, so "#.##" turns 0.5 into ".5" and 0 into
// "". A comma after the last digit place divides by 1000, and % multiplies by 100. Surplus digits
// go before the first place: 123456 in "00-00" gives "1234-56". Sections stand for positive,
// negative and zero; 0.01 rounds to zero in "0.0" and so takes "nil". An empty negative section
// falls back to the first with a minus.
INSTANTIATE_TEST_SUITE_P(CustomPatterns, FormatCases, testing::Values(
    Case{"{0:00}", {5}, "05"},
    Case{"{0:00}", {123}, "123"},
    Case{"{0:00}:{1:00}", {4, 9.6}, "04:10"},
    Case{"{0:0}", {0.4f}, "0"},
    Case{"{0:0.0}", {2.25}, "2.3"},
    Case{"{0:0.0}", {7}, "7.0"},
    Case{"{0:0.00}", {-1.005}, "-1.01"},
    Case{"{0:#.##}", {3.14159}, "3.14"},
    Case{"{0:#.##}", {2.5}, "2.5"},
    Case{"{0:#.##}", {2.0}, "2"},
    Case{"{0:#.##}", {0.5}, ".5"},
    Case{"{0:#.##}", {0}, ""},
    Case{"{0:0.##}", {0}, "0"},
    Case{"{0:0.0#}", {1.0}, "1.0"},
    Case{"{0:#,##0}", {1234567}, "1,234,567"},
    Case{"{0:#,##0.00}", {1234.5}, "1,234.50"},
    Case{"{0:0,}", {15000}, "15"},
    Case{"{0:0%}", {0.25}, "25%"},
    Case{"{0:0.0%}", {0.1234}, "12.3%"},
    Case{"{0:00-00}", {1234}, "12-34"},
    Case{"{0:00-00}", {123456}, "1234-56"},
    Case{"{0:0 'pts'}", {12}, "12 pts"},
    Case{"{0:0\\#}", {3}, "3#"},
    Case{"{0:+0;-0;zero}", {5}, "+5"},
    Case{"{0:+0;-0;zero}", {-5}, "-5"},
    Case{"{0:+0;-0;zero}", {0}, "zero"},
    Case{"{0:0.0;(0.0);nil}", {0.01}, "nil"},
    Case{"{0:0;}", {-3}, "-3"},
    Case{"{0:0}", {-0.4}, "0"}));

// The width is a minimum, right-aligned when positive and left-aligned when negative, and longer
// text is not cut. The format applies before padding: 3.25 with F1 becomes "3.3" and then gets
// three blanks to reach 6.
INSTANTIATE_TEST_SUITE_P(Alignment, FormatCases, testing::Values(
    Case{"[{0,5}]", {42}, "[   42]"},
    Case{"[{0,-5}]", {42}, "[42   ]"},
    Case{"[{0,2}]", {12345}, "[12345]"},
    Case{"[{0,6:F1}]", {3.25}, "[   3.3]"},
    Case{"[{0,-4}|{1,4}]", {"ab", "cd"}, "[ab  |  cd]"}));

struct BadCase {
    const char* format;
    std::vector<FormatArg> args;
    const char* expected;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << '"' << c.format << '"'; }

class BadFormatCases : public testing::TestWithParam<BadCase> {};

// One warning is expected per call, not per placeholder: "{0} {1} {2}" without arguments has three
// bad ones and still logs once.
TEST_P(BadFormatCases, KeepsThePlaceholderAndWarnsOnce) {
    LogCapture log;
    const BadCase& c = GetParam();
    EXPECT_EQ(FormatList(c.format, c.args), c.expected);
    EXPECT_EQ(log.sink->Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.sink->Contains(LogLevel::Warning, "bad format string"));
}

// A bad placeholder stays in the output as written, and the good ones around it are still filled.
// In "{0{0}" the second brace breaks off the first placeholder, so "{0" is kept as text and the
// rest gives 1, making "{01". D and X take only integers. An index or width too large for an int
// is refused like any other bad one.
INSTANTIATE_TEST_SUITE_P(Bad, BadFormatCases, testing::Values(
    BadCase{"{1} and {0}", {"a"}, "{1} and a"},
    BadCase{"{0} {1} {2}", {}, "{0} {1} {2}"},
    BadCase{"value {0", {1}, "value {0"},
    BadCase{"{", {1}, "{"},
    BadCase{"a } b {0}", {1}, "a } b 1"},
    BadCase{"{x}", {1}, "{x}"},
    BadCase{"{-1}", {1}, "{-1}"},
    BadCase{"{}", {1}, "{}"},
    BadCase{"{0{0}", {1}, "{01"},
    BadCase{"{0,x}", {1}, "{0,x}"},
    BadCase{"{0:D2}", {2.5}, "{0:D2}"},
    BadCase{"{0:X}", {1.5f}, "{0:X}"},
    BadCase{"{0:Q2}", {1}, "{0:Q2}"},
    BadCase{"{0:F999}", {1.0}, "{0:F999}"},
    BadCase{"{0,99999999999}", {1}, "{0,99999999999}"},
    BadCase{"{99999999999}", {1}, "{99999999999}"}));

// Mixes signed, unsigned, short and long integers, both float types, text and bool, all of which
// must be accepted as arguments directly.
TEST(Format, VariadicFormTakesTheUsualTypes) {
    std::string s = "str";
    EXPECT_EQ(Format("{0} {1} {2} {3} {4} {5} {6}", 1, 2L, 3.5f, 4.25, s, "lit", true), "1 2 3.5 4.25 str lit True");
    EXPECT_EQ(Format("{0:D2}/{1:D2}", 3u, static_cast<short>(4)), "03/04");
}

TEST(Format, ListOfStringsFillsPlaceholders) {
    EXPECT_EQ(FormatList("{1}, {0}!", std::vector<std::string>{"world", "Hello"}), "Hello, world!");
}

TEST(Format, FormatValueReportsAFormatTheValueCannotTake) {
    std::string out;
    EXPECT_TRUE(FormatValue(FormatArg(7), "D3", out));
    EXPECT_EQ(out, "007");
    // On failure out still receives the value in its default form, replacing the earlier "007".
    // FormatList differs here: it keeps the placeholder, as the D2 row with 2.5 shows.
    EXPECT_FALSE(FormatValue(FormatArg(7.5), "D3", out));
    EXPECT_EQ(out, "7.5");
}

}  // namespace
}  // namespace Platform
