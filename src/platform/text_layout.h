// The lines of a label's text inside its box: a line break in the text starts
// a new line, words wrap at spaces to the box's width, and the text is drawn
// smaller only when the wrapped lines still do not fit. The breaking is the
// same for every host; only the widths come from the host's fonts.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace zubo {

class TextLabel;

// Widths of single lines, from the fonts that draw them.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The advance width of `line` (no line breaks) drawn at `fontSize`, in the
    // units of `fontSize`; `rightToLeft` is the paragraph's direction.
    virtual float lineWidth(const std::string& line, float fontSize, bool rightToLeft) = 0;
};

struct TextLayout {
    float fontSize = 0;               // the size the lines are drawn at
    std::vector<std::string> lines;   // top to bottom, each in logical order
    float width = 0;                  // the widest line, at fontSize
    float height = 0;                 // the block of lines, at fontSize
    bool fits = true;                 // false: even the smallest size overflows the box
};

// Distance between the centres of two lines, in font sizes.
inline constexpr float kLinePitch = 1.25f;
// Text is never drawn smaller than this share of its size.
inline constexpr float kSmallestShrink = 0.5f;

// `box` is in the units of `fontSize`; a box side of 0 or less does not limit.
TextLayout layOutText(const std::string& text, float fontSize, Vec2 box, bool rightToLeft, TextMeasure& measure);
TextLayout layOutText(const TextLabel& label, TextMeasure& measure);

}  // namespace zubo
