// Breaking a label's text into lines, with widths from a font of fixed-width
// letters (half a font size each), so every figure below can be counted.
#include "platform/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zubo {
namespace {

class HalfEm : public TextMeasure {
public:
    float lineWidth(const std::string& line, float fontSize, bool) override {
        ++measured;
        return float(line.size()) * fontSize / 2;
    }
    int measured = 0;
};

struct Case {
    const char* what;
    std::string text;
    Vec2 box;  // font size 20: a letter is 10 wide, a line takes 20, two lines 45
    std::vector<std::string> lines;
    float fontSize;
};

TEST(TextLayout, BreaksWrapsAndShrinksOnlyWhatStillDoesNotFit) {
    const std::vector<Case> cases = {
        {"a line break makes two lines", "one\ntwo", {200, 50}, {"one", "two"}, 20},
        {"words wrap at the box's width", "aa bb cc dd", {60, 80}, {"aa bb", "cc dd"}, 20},
        {"a text that fits stays one line", "aa bb cc dd", {110, 20}, {"aa bb cc dd"}, 20},
        {"runs of spaces count as one", "aa   bb", {200, 20}, {"aa bb"}, 20},
        {"an empty line between paragraphs stays", "a\n\nb", {200, 70}, {"a", "", "b"}, 20},
        {"no box width: no wrapping", "aa bb cc dd", {0, 0}, {"aa bb cc dd"}, 20},
        // Too low for two lines at 20: smaller until one line (90 wide at 20) fits.
        {"shrinks when the wrapped lines are too many", "abcd efgh", {80, 20}, {"abcd efgh"}, 17.6f},
        {"a word wider than the box shrinks", "abcdefghij", {80, 40}, {"abcdefghij"}, 16},
    };
    for (const Case& c : cases) {
        HalfEm m;
        TextLayout lay = layOutText(c.text, 20, c.box, false, m);
        EXPECT_EQ(lay.lines, c.lines) << c.what;
        EXPECT_NEAR(lay.fontSize, c.fontSize, 0.01f) << c.what;
        EXPECT_TRUE(lay.fits) << c.what;
        if (c.box.x > 0) {
            EXPECT_LE(lay.width, c.box.x + 0.5f) << c.what;
        }
        if (c.box.y > 0) {
            EXPECT_LE(lay.height, c.box.y + 0.5f) << c.what;
        }
    }
}

TEST(TextLayout, ShrinksToHalfAtMostAndSaysWhenItStillDoesNotFit) {
    HalfEm m;
    TextLayout lay = layOutText("a very long sentence in a tiny box", 20, {30, 10}, false, m);
    EXPECT_FLOAT_EQ(lay.fontSize, 10);
    EXPECT_FALSE(lay.fits);
    EXPECT_GT(m.measured, 0);

    TextLayout none = layOutText("", 20, {30, 10}, false, m);
    EXPECT_TRUE(none.lines.empty());
    EXPECT_TRUE(none.fits);
}

}  // namespace
}  // namespace zubo
