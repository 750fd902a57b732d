#pragma once
// A text of the user interface: one string (with the colour markup of RichText when richText is
// on), a font and size, an alignment inside its rectangle, word wrap, and optional best fit
// (the largest size between minSize and maxSize at which the text fits its rectangle).
// Measuring goes through a replaceable measurer: the desktop backend installs one backed by
// its real fonts; the default estimates half an em per character, which keeps headless runs
// and tests deterministic.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Field.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Graphic.h"

QM_ENUM_NAMES(Platform::TextAlign, {Platform::TextAlign::UpperLeft, "UpperLeft"},
              {Platform::TextAlign::UpperCenter, "UpperCenter"}, {Platform::TextAlign::UpperRight, "UpperRight"},
              {Platform::TextAlign::MiddleLeft, "MiddleLeft"}, {Platform::TextAlign::MiddleCenter, "MiddleCenter"},
              {Platform::TextAlign::MiddleRight, "MiddleRight"}, {Platform::TextAlign::LowerLeft, "LowerLeft"},
              {Platform::TextAlign::LowerCenter, "LowerCenter"}, {Platform::TextAlign::LowerRight, "LowerRight"});

namespace Platform {

struct TextMeasurer {
    // Width of one line of plain text, in the units of fontSize.
    std::function<float(std::string_view line, float fontSize, const std::string& font)> width;
    // Distance between two baselines.
    std::function<float(float fontSize, const std::string& font)> lineHeight;
};

class Text : public Graphic {
public:
    QM_TYPE(Text)
    std::string text;
    std::string font;  // empty: the default font
    float fontSize = 24;
    TextAlign alignment = TextAlign::UpperLeft;
    bool wrap = true;
    bool richText = true;
    bool resizeTextForBestFit = false;
    float minSize = 10;
    float maxSize = 40;

    void Describe(FieldVisitor& f) override;
    void SetText(std::string value) { text = std::move(value); }

    // Colour runs of the text (markup parsed when richText), in the text's colour.
    std::vector<TextRun> Runs(float groupAlpha = 1) const;
    std::string PlainText() const;
    // Size wanted without wrapping (width) and at the current width (height).
    float PreferredWidth() const;
    float PreferredHeight() const;
    // The font size drawn: fontSize, or the best fit for the rectangle.
    float FittedFontSize() const;
    // Lines of the plain text broken at spaces to fit a width (wrap off: only at newlines).
    std::vector<std::string> Lines(float width, float size) const;

    void Draw(UIDrawContext& ctx) override;

    static void SetMeasurer(TextMeasurer measurer);
    static const TextMeasurer& Measurer();
};

}  // namespace Platform
