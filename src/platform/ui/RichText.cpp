/*
 * Splits marked-up text into runs of one colour in a single scan from left to right. At each '<',
 * ReadTag classifies the text up to the next '>', and Parse then pushes or pops a colour, drops
 * the tag, or keeps the character as text. Strip joins the runs of the same scan, so both agree on
 * what is markup.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <utility>

namespace Platform {
namespace {

struct NamedColor {
    const char* name;
    unsigned rgb;
};
// Names must be lower case here, because ParseColor lowers its input before comparing.
constexpr NamedColor namedColors[] = {
    {"aqua", 0x00ffff},  {"black", 0x000000},     {"blue", 0x0000ff},   {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},  {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},
    {"grey", 0x808080},  {"gray", 0x808080},      {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},  {"navy", 0x000080},   {"olive", 0x808000},
    {"orange", 0xffa500}, {"purple", 0x800080},   {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},  {"white", 0xffffff},     {"yellow", 0xffff00},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind { None, ColorOpen, ColorClose, Stripped };

// Reads a tag starting at text[pos] == '<'; on success sets `end` past '>'.
TagKind ReadTag(std::string_view text, size_t pos, size_t& end, Color& color) {
    // The first '>' ends the tag, wherever it is. In "a < b <b>" the first '<' yields the body " b
    // <b", which matches nothing and stays text.
    size_t close = text.find('>', pos + 1);
    if (close == std::string_view::npos) return TagKind::None;
    std::string_view body = text.substr(pos + 1, close - pos - 1);
    end = close + 1;
    std::string lower = Lower(body);
    // The value is cut from the original body, after the six characters of "color=". An unknown
    // colour gives None, so the faulty tag remains visible.
    if (lower.rfind("color=", 0) == 0) return RichText::ParseColor(Unquote(body.substr(6)), color) ? TagKind::ColorOpen : TagKind::None;
    if (lower == "/color") return TagKind::ColorClose;
    if (lower == "b" || lower == "/b" || lower == "i" || lower == "/i" || lower == "/size") return TagKind::Stripped;
    if (lower.rfind("size=", 0) == 0 && lower.size() > 5) return TagKind::Stripped;
    if (lower == "/link" || (lower.rfind("link=", 0) == 0 && lower.size() > 5)) return TagKind::Stripped;
    return TagKind::None;
}

}  // namespace

bool RichText::ParseColor(std::string_view value, Color& out) {
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Alpha starts at 1 and keeps that value when only six digits are given.
        float ch[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < hex.size(); i += 2) {
            int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
            if (hi < 0 || lo < 0) return false;
            ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    std::string name = Lower(value);
    for (auto& n : namedColors) {
        if (name == n.name) {
            out = {((n.rgb >> 16) & 0xff) / 255.0f, ((n.rgb >> 8) & 0xff) / 255.0f, (n.rgb & 0xff) / 255.0f, 1};
            return true;
        }
    }
    return false;
}

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor) {
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::string pending;
    auto currentColor = [&] {
        if (stack.empty()) return baseColor;
        Color c = stack.back();
        // Only the innermost tag counts, and its alpha is scaled by the base alone: 0.5 in the tag
        // and 0.5 in the base give 0.25.
        c.a *= baseColor.a;
        return c;
    };
    auto flush = [&] {
        if (pending.empty()) return;
        Color c = currentColor();
        // Equal neighbours are merged, so "a<color=red></color>b" gives one run "ab".
        if (!runs.empty() && runs.back().color == c) runs.back().text += pending;
        else runs.push_back({std::move(pending), c});
        // A moved-from string has unspecified contents, so it must be cleared before reuse.
        pending.clear();
    };
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            size_t end = i;
            Color c;
            TagKind kind = ReadTag(text, i, end, c);
            if (kind == TagKind::ColorOpen) {
                // The waiting text belongs to the old colour, so it has to be flushed before the
                // stack changes.
                flush();
                stack.push_back(c);
                i = end;
                continue;
            }
            // With no colour open, a closing tag falls through and is kept as text.
            if (kind == TagKind::ColorClose && !stack.empty()) {
                flush();
                stack.pop_back();
                i = end;
                continue;
            }
            // No flush is needed, since the colour stays the same.
            if (kind == TagKind::Stripped) {
                i = end;
                continue;
            }
        }
        // Only one character is consumed, so a valid tag inside a rejected stretch is still found.
        pending += text[i++];
    }
    // A colour left open simply runs to the end of the text.
    flush();
    return runs;
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    for (auto& run : Parse(text, Color::White())) out += run.text;
    return out;
}

}  // namespace Platform
