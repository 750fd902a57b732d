#pragma once
// Reader of the comma-separated text sheets that hold the game's localized texts.
//
// Line ends "\r\n" become "\n". A quoted run (from a quote to the next quote, across lines)
// loses its quotes and keeps its commas and line breaks inside the cell; "" inside it is one
// quote character. The text is then trimmed and split into lines, empty lines are dropped, and
// every line is split at the remaining commas into trimmed cells.
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct TextSheetOptions {
    // Puts a blank after 。、：！） and before （ so that East Asian texts can wrap there.
    bool SpaceEastAsianPunctuation = false;
};

class TextSheet {
public:
    using Row = std::vector<std::string>;

    // Splits a sheet into rows of cells. `name` only labels log lines (an unclosed quote).
    static std::vector<Row> Parse(std::string_view text, std::string_view name, const TextSheetOptions& options = {});
};

}  // namespace Platform
