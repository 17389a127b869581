// Text for the window and screenshots: a Latin face and a Persian face found
// through fontconfig; a line is split into direction runs by FriBidi, each run
// shaped by SDL2_ttf (HarfBuzz) in its own face and direction, and the runs
// laid out in visual order, so "۱۲ سکه" and "12 Coins" both read right.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/text_layout.h"

namespace zubo::sdl {

// A stretch of one line drawn in one face and one direction.
struct TextRun {
    std::string text;  // logical order; a right-to-left run is mirrored by the shaper
    bool persian;      // the Persian face
    bool rightToLeft;
};

class TextShaper : public TextMeasure {
public:
    TextShaper();
    // The same, remembering the two font files found in `cacheFile` (one path
    // a line): a later start that finds both files there skips fontconfig.
    explicit TextShaper(const std::string& cacheFile);
    ~TextShaper() override;
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    bool ready() const { return !latinPath_.empty(); }
    const std::string& problem() const { return problem_; }

    // A surface of one line of text (owned by the caller), or null; the
    // paragraph runs right to left when `rightToLeft`, else left to right.
    SDL_Surface* render(const std::string& line, int pixelSize, SDL_Color color, bool rightToLeft);

    // The runs of one line, left to right as drawn.
    std::vector<TextRun> visualRuns(const std::string& line, bool rightToLeft) const;
    float lineWidth(const std::string& line, float fontSize, bool rightToLeft) override;
    // Characters of `line` that its face has no glyph for (drawn as boxes).
    std::vector<char32_t> missingGlyphs(const std::string& line);

private:
    TTF_Font* font(bool persian, int size, bool rtl);
    void findFaces();
    std::string latinPath_, persianPath_, problem_;
    std::map<std::tuple<bool, int, bool>, TTF_Font*> fonts_;
};

// The file of a font family through fontconfig, checking the family it gives.
std::string findFont(const std::string& family);

}  // namespace zubo::sdl
