/*
 * Runs TextSheet::Parse on small inputs and compares the rows it returns with rows written out by
 * hand. One parameterised test takes its inputs from a table of edge cases, so a new parsing rule
 * needs only a new table entry. The East Asian spacing option has its own test, because it goes in
 * through a third argument that the table does not carry.
 */
#include "platform/text/TextSheet.h"

#include <gtest/gtest.h>

namespace Platform {
namespace {

using Rows = std::vector<TextSheet::Row>;

struct SheetCase {
    const char* name;
    const char* text;
    Rows expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// SheetCase. Without it a failing case would be reported as raw bytes instead of by name.
void PrintTo(const SheetCase& c, std::ostream* os) { *os << c.name; }

class TextSheetCases : public testing::TestWithParam<SheetCase> {};

TEST_P(TextSheetCases, SplitsIntoTrimmedCells) {
    EXPECT_EQ(TextSheet::Parse(GetParam().text, "test.csv"), GetParam().expected);
}

// Quotes may open in the middle of a cell: ab"c,d"e gives abc,de, with the comma kept and the
// quotes gone. Blank lines vanish, yet a line of two commas still yields three empty cells.
INSTANTIATE_TEST_SUITE_P(Edges, TextSheetCases, testing::Values(
    SheetCase{"plain", "Key,English\nA,Apple\n", {{"Key", "English"}, {"A", "Apple"}}},
    SheetCase{"crlf", "Key,English\r\nA,Apple\r\n", {{"Key", "English"}, {"A", "Apple"}}},
    SheetCase{"trimmed cells", "  Key , English \nA ,  Apple  ", {{"Key", "English"}, {"A", "Apple"}}},
    SheetCase{"empty lines dropped", "\n\nKey,English\n\n\nA,Apple\n\n", {{"Key", "English"}, {"A", "Apple"}}},
    SheetCase{"quoted comma", "K,E\nA,\"one, two\"", {{"K", "E"}, {"A", "one, two"}}},
    SheetCase{"doubled quote", "K,E\nA,\"say \"\"hi\"\", please\"", {{"K", "E"}, {"A", "say \"hi\", please"}}},
    SheetCase{"quoted line break", "K,E\nA,\"line1\nline2\"\nB,b", {{"K", "E"}, {"A", "line1\nline2"}, {"B", "b"}}},
    SheetCase{"quoted crlf", "K,E\r\nA,\"l1\r\nl2\"", {{"K", "E"}, {"A", "l1\nl2"}}},
    SheetCase{"empty quoted cell", "K,E,F\nA,\"\",x", {{"K", "E", "F"}, {"A", "", "x"}}},
    SheetCase{"quote inside a cell", "K,E\nA,ab\"c,d\"e", {{"K", "E"}, {"A", "abc,de"}}},
    SheetCase{"protected break survives trim", "K,E\nA,\"\nx\n\"", {{"K", "E"}, {"A", "\nx\n"}}},
    SheetCase{"empty cells", "K,E,F\nA,,\n,,", {{"K", "E", "F"}, {"A", "", ""}, {"", "", ""}}},
    SheetCase{"unclosed quote runs to the end", "K,E\nA,\"open, end\nB,b", {{"K", "E"}, {"A", "open, end\nB,b"}}},
    SheetCase{"empty text", "", {}}));

TEST(TextSheet, SpacesEastAsianPunctuationWhenAsked) {
    TextSheetOptions options;
    options.SpaceEastAsianPunctuation = true;
    auto rows = TextSheet::Parse("K,Japanese\nA,\u3053\u3093\u306B\u3061\u306F\u3002\u5143\u6C17\uFF08\u306F\u3044\uFF09", "ja.csv", options);
    // Stops here on a wrong row count, since the next check indexes rows[1].
    ASSERT_EQ(rows.size(), 2u);
    // One space goes in after the full stop and one before the opening bracket; the closing
    // bracket ends the cell and gets none.
    EXPECT_EQ(rows[1][1], "\u3053\u3093\u306B\u3061\u306F\u3002 \u5143\u6C17 \uFF08\u306F\u3044\uFF09");
    auto plain = TextSheet::Parse("K,J\nA,\u3002x", "ja.csv");
    EXPECT_EQ(plain[1][1], "\u3002x");
}

}  // namespace
}  // namespace Platform
