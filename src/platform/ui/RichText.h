#pragma once
// The small markup the game writes into texts: <color=NAME>, <color=#RRGGBB>, <color=#RRGGBBAA>
// (quotes allowed) closed by </color>, nested as a stack. <b>, <i>, <size=N> and <link=TARGET>
// with their closing tags are removed (the fonts have one weight; links are opened by buttons). Anything else, and tags that do not
// parse, stay as literal text, so a stray '<' never swallows a sentence.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/DrawList.h"

namespace Platform {

class RichText {
public:
    // Splits marked-up text into colour runs; text outside colour tags gets baseColor. A tag
    // colour's alpha is multiplied by the base alpha, so fading a text fades its coloured words.
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor);
    // The text without markup.
    static std::string Strip(std::string_view text);
    // A colour by name ("red", "orange", ...) or as #RRGGBB / #RRGGBBAA.
    static bool ParseColor(std::string_view value, Color& out);
};

}  // namespace Platform
