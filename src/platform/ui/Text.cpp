/*
 * Measures, wraps and draws a string through one shared, replaceable measurer. Lines does the
 * wrapping on text stripped of markup, and both the preferred height and the best-fit search are
 * built on it. Draw does not pass those lines on: it sends the coloured runs, the wrap flag and
 * the fitted size to the draw list. The measurer is static state, so replacing it affects every
 * Text at its next measurement.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Services.h"
#include "platform/ui/RichText.h"

namespace Platform {
QM_REGISTER_COMPONENT(Text);

namespace {
// Counts UTF-8 code points by skipping continuation bytes, whose top two bits are 10: the bytes C3
// A9 count as one character.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

TextMeasurer DefaultMeasurer() {
    // Four characters at size 24 measure 0.5 * 24 * 4 = 48 wide, with a line height of 28.8.
    return {[](std::string_view line, float size, const std::string&) { return 0.5f * size * static_cast<float>(CodePoints(line)); },
            [](float size, const std::string&) { return 1.2f * size; }};
}

// A function-local static is built on first use, so it is ready whichever static initialiser asks
// for it first.
TextMeasurer& MeasurerSlot() {
    static TextMeasurer m = DefaultMeasurer();
    return m;
}
}  // namespace

void Text::SetMeasurer(TextMeasurer m) {
    TextMeasurer d = DefaultMeasurer();
    // Calling an empty std::function throws, so gaps are filled with the defaults and callers need
    // no check. Passing {} therefore restores the whole estimate.
    if (!m.width) m.width = d.width;
    if (!m.lineHeight) m.lineHeight = d.lineHeight;
    MeasurerSlot() = std::move(m);
}

const TextMeasurer& Text::Measurer() { return MeasurerSlot(); }

// The application installs the font backend's measurer; the next run starts with the estimate.
QM_SERVICE_RESET("text measurer", [] { Text::SetMeasurer({}); });

void Text::Describe(FieldVisitor& f) {
    Graphic::Describe(f);
    f("text", text);
    f("font", font);
    f("fontSize", fontSize);
    f("alignment", alignment);
    f("wrap", wrap);
    f("richText", richText);
    f("resizeTextForBestFit", resizeTextForBestFit);
    f("minSize", minSize);
    f("maxSize", maxSize);
}

std::vector<TextRun> Text::Runs(float groupAlpha) const {
    Color base = DrawColor(groupAlpha);
    // Empty text yields no run at all, not one empty run.
    if (!richText) return text.empty() ? std::vector<TextRun>{} : std::vector<TextRun>{{text, base}};
    return RichText::Parse(text, base);
}

std::string Text::PlainText() const { return richText ? RichText::Strip(text) : text; }

std::vector<std::string> Text::Lines(float width, float size) const {
    const TextMeasurer& m = Measurer();
    std::vector<std::string> lines;
    std::string plain = PlainText();
    size_t start = 0;
    // The <= lets an empty string give one empty line and a trailing newline give a last empty
    // one: "a\n" becomes "a" and "".
    while (start <= plain.size()) {
        size_t nl = plain.find('\n', start);
        std::string para = plain.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // A width of zero or less means no wrapping; PreferredHeight relies on this when there is
        // no rectangle.
        if (!wrap || width <= 0) {
            lines.push_back(para);
        } else {
            std::string line;
            size_t i = 0;
            while (i <= para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string candidate = line.empty() ? word : line + " " + word;
                // At size 20 with the default estimate and width 60, "one two" measures 70, so
                // "one" is pushed and "two" starts the next line. The empty test keeps a single
                // word that is too wide whole on its own line.
                if (!line.empty() && m.width(candidate, size, font) > width) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Takes the widest stretch between newlines and ignores wrap. The measured views point into plain,
// which must outlive the loop.
float Text::PreferredWidth() const {
    float w = 0;
    std::string plain = PlainText();
    size_t start = 0;
    while (true) {
        size_t nl = plain.find('\n', start);
        w = std::max(w, Measurer().width(std::string_view(plain).substr(start, nl == std::string::npos ? std::string::npos : nl - start),
                                         fontSize, font));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return w;
}

float Text::PreferredHeight() const {
    RectTransform* rt = GetRectTransform();
    float width = rt ? rt->Size().x : 0;
    return static_cast<float>(Lines(width, fontSize).size()) * Measurer().lineHeight(fontSize, font);
}

// Searches downwards, so the first size that fits is the largest. With maxSize 40.5 and minSize 10
// it tries 40 down to 11, then returns 10 untested. Each try wraps the whole text again, and Draw
// calls this every time.
float Text::FittedFontSize() const {
    RectTransform* rt = GetRectTransform();
    if (!resizeTextForBestFit || !rt) return fontSize;
    Vec2 box = rt->Size();
    const TextMeasurer& m = Measurer();
    // Sizes are whole points, as font rasterisers use them.
    for (float s = std::floor(maxSize); s > minSize; s -= 1) {
        auto lines = Lines(box.x, s);
        bool fits = static_cast<float>(lines.size()) * m.lineHeight(s, font) <= box.y;
        // Height alone is not enough, because an unbreakable word or unwrapped line can still be
        // too wide.
        for (auto& l : lines) fits = fits && m.width(l, s, font) <= box.x;
        if (fits) return s;
    }
    return minSize;
}

void Text::Draw(UIDrawContext& ctx) {
    RectTransform* rt = GetRectTransform();
    if (!rt || text.empty()) return;
    auto runs = Runs(ctx.alpha);
    if (runs.empty()) return;
    Rect w = rt->WorldRect();
    // World y grows upwards, so the top edge is y plus the height.
    Vec2 topLeft = ctx.ToScreen({w.x, w.y + w.height});
    // The font size is in local units and must follow the object's scale; fabs keeps it positive
    // when y is mirrored.
    float scale = std::fabs(GetTransform().LossyScale().y);
    ctx.list.Text(std::move(runs), {topLeft.x, topLeft.y, w.width, w.height}, FittedFontSize() * scale, alignment, wrap, font);
}

}  // namespace Platform
