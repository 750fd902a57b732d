/*
 * Turns a comma-separated sheet into rows of trimmed cells in three passes. Protect removes the
 * quoting and swaps quoted commas, line breaks and quotes for control bytes, so the later cuts can
 * search for plain separators. Parse then optionally spaces East Asian punctuation, cuts lines and
 * cells, and has Restore put the real characters back. Restore must come last, since a restored
 * comma or line break would be taken for a separator.
 */
#include "platform/text/TextSheet.h"

#include "platform/engine/Log.h"

namespace Platform {
namespace {

// Quoted commas, line breaks and quotes are parked on control bytes while the sheet is cut
// into lines and cells, then put back.
constexpr char ProtectedComma = '\x01';
constexpr char ProtectedLineBreak = '\x02';
constexpr char ProtectedQuote = '\x03';

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Walks the text once with a single quoted flag. A quote may open anywhere in a cell, so ab"c,d"e
// becomes the one cell abc,de.
std::string Protect(std::string_view text, std::string_view name) {
    std::string out;
    out.reserve(text.size());
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Drops only the "\r" of a pair, inside quotes too; the next turn handles the "\n".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        // Marker bytes already in the input are dropped, or Restore would turn them into
        // separators or quotes the sheet never had.
        if (c == ProtectedComma || c == ProtectedLineBreak || c == ProtectedQuote) continue;
        if (!quoted) {
            if (c == '"') quoted = true;
            else out += c;
        } else if (c == '"') {
            // A doubled quote is one literal quote and the run goes on: "a ""b"", c" ends up as
            // the single cell a "b", c.
            if (i + 1 < text.size() && text[i + 1] == '"') {
                out += ProtectedQuote;
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == ',') {
            out += ProtectedComma;
        } else if (c == '\n') {
            out += ProtectedLineBreak;
        } else {
            out += c;
        }
    }
    if (quoted) Log::Warning("Text sheet \"" + std::string(name) + "\": a quote is never closed; it runs to the end");
    return out;
}

// Matches whole marks by their bytes. Copying the rest byte by byte is enough, because a UTF-8
// lead byte never occurs inside another character. A blank added at a cell's edge is trimmed off
// again by Parse.
std::string SpacePunctuation(const std::string& text) {
    static const std::string_view after[] = {"\u3002", "\u3001", "\uFF1A", "\uFF01", "\uFF09"};
    static const std::string_view before = "\uFF08";
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size();) {
        std::string_view rest(text.data() + i, text.size() - i);
        if (rest.starts_with(before)) {
            out += ' ';
            out += before;
            i += before.size();
            continue;
        }
        bool matched = false;
        for (auto mark : after) {
            if (rest.starts_with(mark)) {
                out += mark;
                out += ' ';
                i += mark.size();
                matched = true;
                break;
            }
        }
        if (!matched) out += text[i++];
    }
    return out;
}

std::string Restore(std::string_view cell) {
    std::string out(cell);
    for (char& c : out) {
        if (c == ProtectedComma) c = ',';
        else if (c == ProtectedLineBreak) c = '\n';
        else if (c == ProtectedQuote) c = '"';
    }
    return out;
}

}  // namespace

std::vector<TextSheet::Row> TextSheet::Parse(std::string_view text, std::string_view name,
                                            const TextSheetOptions& options) {
    std::string body = Protect(text, name);
    if (options.SpaceEastAsianPunctuation) body = SpacePunctuation(body);
    // rest and each line are views into body, so body must stay unchanged until the loop ends.
    std::string_view rest = Trim(body);

    std::vector<Row> rows;
    while (!rest.empty()) {
        size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (line.empty()) continue;
        Row row;
        size_t start = 0;
        while (true) {
            size_t comma = line.find(',', start);
            // Trimming before restoring keeps quoted line breaks at a cell's edge, since their
            // marker is not a blank. A trailing comma gives a last empty cell: "a,b," has three.
            row.push_back(Restore(Trim(line.substr(start, comma == std::string_view::npos ? comma : comma - start))));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace Platform
