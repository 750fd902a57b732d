/*
 * Checks how SdlText::Layout breaks text into lines and places coloured pieces, using a
 * fixed-width measure in place of a font so that the expected widths can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "backends/sdl/SdlText.h"

using namespace Platform;
using Backends::SdlText;

namespace {

// Ten pixels per byte: easy widths to reason about.
float Measure(const std::string& s) { return static_cast<float>(s.size() * 10); }

// Joins the pieces of each line, so the wrap cases compare text alone, not colours or positions.
std::vector<std::string> Lines(const std::vector<TextRun>& runs, float width, bool wrap) {
    std::vector<std::string> out;
    for (auto& l : SdlText::Layout(runs, width, wrap, Measure)) {
        std::string s;
        for (auto& p : l.pieces) s += p.text;
        out.push_back(s);
    }
    return out;
}

struct WrapCase {
    const char* text;
    float width;
    bool wrap;
    std::vector<std::string> lines;
};

class SdlTextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(SdlTextWrap, BreaksAtSpacesAndNewlines) {
    auto& c = GetParam();
    EXPECT_EQ(Lines({{c.text, Color::White()}}, c.width, c.wrap), c.lines);
}

// At 75 pixels "one two" (70) fits but the full 130 does not, so the line breaks at the second
// space, which is dropped. The 210 pixel word exceeds its limit of 50 yet stays whole, and empty
// text still gives one line.
INSTANTIATE_TEST_SUITE_P(Cases, SdlTextWrap, ::testing::Values(
    WrapCase{"one two three", 1000, true, {"one two three"}},
    WrapCase{"one two three", 75, true, {"one two", "three"}},
    WrapCase{"one two three", 75, false, {"one two three"}},
    WrapCase{"averyveryverylongword x", 50, true, {"averyveryverylongword", "x"}},
    WrapCase{"a\nb\n\nc", 1000, true, {"a", "b", "", "c"}},
    WrapCase{"", 100, true, {""}}));

TEST(SdlTextLayout, ColourRunsBecomePiecesPlacedOneAfterAnother) {
    auto lines = SdlText::Layout({{"Find ", Color::White()}, {"3", Color{1, 0, 0, 1}}, {" keys", Color::White()}}, 1000,
                                 true, Measure);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].pieces.size(), 3u);
    EXPECT_EQ(lines[0].pieces[1].text, "3");
    // Spaces count: "Find " takes 50, "3" ends at 60, and " keys" brings the line to 110.
    EXPECT_EQ(lines[0].pieces[1].x, 50);
    EXPECT_EQ(lines[0].pieces[2].x, 60);
    EXPECT_EQ(lines[0].width, 110);
}

}  // namespace
