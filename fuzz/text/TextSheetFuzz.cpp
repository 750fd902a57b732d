// The text-sheet reader on arbitrary bytes: the first byte picks the options, the rest is the
// sheet. Its rows are loaded into the localization tables, every language is chosen in turn,
// and every text goes through the composite formatting the game uses on it ("{0}", "{1:D2}").
// A row never comes back with more cells than the sheet has commas and line breaks allow, and
// no cell keeps the bytes the reader parks quoted commas and line breaks on.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/text/Format.h"
#include "platform/text/Localization.h"
#include "platform/text/TextSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QmFuzz::QuietEngine();
    if (size == 0) return 0;
    Platform::TextSheetOptions options;
    options.SpaceEastAsianPunctuation = data[0] & 1;
    std::string_view sheet(reinterpret_cast<const char*>(data + 1), size - 1);

    auto rows = Platform::TextSheet::Parse(sheet, "fuzz.csv", options);
    size_t commas = 0;
    for (char c : sheet) commas += c == ',';
    size_t cells = 0;
    for (const auto& row : rows) {
        QmFuzz::Check(!row.empty(), "a row has at least one cell");
        cells += row.size() - 1;
        for (const auto& cell : row)
            for (char c : cell) QmFuzz::Check(c != '\x01' && c != '\x02' && c != '\x03', "no parked byte is left in a cell");
    }
    QmFuzz::Check(cells <= commas, "cells beyond the first of a row come from commas");

    auto& texts = Platform::Localization::Current();
    texts.Clear();
    texts.LoadSheetText(sheet, "fuzz.csv", options);
    std::vector<std::string> languages = texts.Languages();
    for (const std::string& language : languages) {
        texts.SetLanguage(language);
        int formatted = 0;
        for (const auto& [key, text] : texts.Texts(language)) {
            if (++formatted > 32) break;  // enough of them to reach the formatter, few enough to stay fast
            (void)texts.GetFormatted(key, 7, 3.5, "word");
            (void)Platform::Format(text, -12, 255, 1.25f, std::string("x"));
        }
    }
    texts.Clear();
    return 0;
}
