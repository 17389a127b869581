// Lines and their order with the faces the game draws with: line breaks,
// wrapping to a box, and where a Persian line's punctuation and numbers go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/sdl/text.h"
#include "platform/text_layout.h"

namespace zubo::sdl {
namespace {

class Text : public ::testing::Test {
protected:
    void SetUp() override {
        if (!text.ready()) GTEST_SKIP() << "no fonts here: " << text.problem();
    }
    TextShaper text;
};

TEST_F(Text, ALineBreakMakesTwoLinesWithEveryGlyphDrawn) {
    // The line break itself has no glyph: drawn as one line it is a box.
    EXPECT_EQ(text.missingGlyphs("one\ntwo"), std::vector<char32_t>{U'\n'});
    for (bool persian : {false, true}) {
        const std::string note = persian ? "هر مرحله یک قلب می‌خواهد.\nهر ۵ دقیقه یک قلب برمی‌گردد."
                                         : "Every level costs one heart.\nA heart comes back every 5 minutes.";
        TextLayout lay = layOutText(note, 40, {800, 150}, persian, text);
        ASSERT_EQ(lay.lines.size(), 2u) << note;
        EXPECT_FLOAT_EQ(lay.fontSize, 40) << "two short lines fit without shrinking";
        EXPECT_TRUE(lay.fits);
        for (const std::string& line : lay.lines) {
            EXPECT_EQ(line.find('\n'), std::string::npos);
            EXPECT_TRUE(text.missingGlyphs(line).empty()) << line;
        }
    }
}

TEST_F(Text, ALongNoteWrapsWithinItsBoxAtItsOwnSize) {
    for (bool persian : {false, true}) {
        const std::string note = persian ? "راه این مرحله را با ۲۰ سکه ببینید. مرحله از اول شروع می‌شود و زمان دوباره می‌شمارد."
                                         : "See the way through this level for 20 coins. The level starts again and "
                                           "the clock counts down from the start.";
        const Vec2 box{800, 200};
        TextLayout lay = layOutText(note, 40, box, persian, text);
        EXPECT_GE(lay.lines.size(), 2u) << note;
        EXPECT_FLOAT_EQ(lay.fontSize, 40);
        for (const std::string& line : lay.lines) EXPECT_LE(text.lineWidth(line, 40, persian), box.x) << line;
        EXPECT_LE(lay.height, box.y);
    }
}

// The runs of a line as drawn, left to right.
std::vector<std::string> drawn(TextShaper& t, const std::string& line, bool rtl) {
    std::vector<std::string> out;
    for (const TextRun& r : t.visualRuns(line, rtl)) out.push_back(r.text);
    return out;
}

TEST_F(Text, PersianLinesEndAtTheLeftAndEnglishLinesAtTheRight) {
    struct Case {
        std::string line;
        bool rtl;
        std::string left, right;  // the runs at both ends
    };
    const std::vector<Case> cases = {
        {"هر مرحله یک قلب می‌خواهد.", true, ".", "هر مرحله یک قلب می‌خواهد"},
        {"آفرین!", true, "!", "آفرین"},
        // A label and its value: the label reads first, at the right.
        {"شانس: ۳", true, "۳", "شانس"},
        {"Every level costs one heart.", false, "Every level costs one heart.", "Every level costs one heart."},
        {"Coins: 12", false, "Coins: 12", "Coins: 12"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> runs = drawn(text, c.line, c.rtl);
        ASSERT_FALSE(runs.empty()) << c.line;
        EXPECT_EQ(runs.front(), c.left) << c.line;
        EXPECT_EQ(runs.back(), c.right) << c.line;
    }
}

}  // namespace
}  // namespace zubo::sdl
