// Word wrapping of coloured runs, kept apart from SDL so it can be tested with any measure.
#pragma once

namespace Backends {

template <class Measure>
std::vector<SdlText::Line> SdlText::Layout(const std::vector<Platform::TextRun>& runs, float maxWidth, bool wrap,
                                          Measure measure) {
    std::vector<Line> lines(1);
    auto place = [&](const std::string& word, Platform::Color color) {
        Line& line = lines.back();
        if (!line.pieces.empty() && line.pieces.back().color == color) {
            Piece& last = line.pieces.back();
            last.text += word;
            last.width = measure(last.text);
        } else {
            line.pieces.push_back({word, color, line.width, measure(word)});
        }
        line.width = line.pieces.back().x + line.pieces.back().width;
    };
    for (auto& run : runs) {
        size_t i = 0;
        const std::string& t = run.text;
        while (i < t.size()) {
            if (t[i] == '\n') {
                lines.emplace_back();
                ++i;
                continue;
            }
            // A word with the spaces before it.
            size_t j = i;
            while (j < t.size() && t[j] == ' ') ++j;
            while (j < t.size() && t[j] != ' ' && t[j] != '\n') ++j;
            std::string word = t.substr(i, j - i);
            Line& line = lines.back();
            if (wrap && !line.pieces.empty() && line.width + measure(word) > maxWidth) {
                lines.emplace_back();
                size_t k = word.find_first_not_of(' ');
                word = k == std::string::npos ? std::string() : word.substr(k);  // no leading blanks on a new line
            }
            if (!word.empty()) place(word, run.color);
            i = j;
        }
    }
    return lines;
}

}  // namespace Backends
