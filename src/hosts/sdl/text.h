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

namespace zubo::sdl {

class TextShaper {
public:
    TextShaper();
    // The same, remembering the two font files found in `cacheFile` (one path
    // a line): a later start that finds both files there skips fontconfig.
    explicit TextShaper(const std::string& cacheFile);
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    bool ready() const { return !latinPath_.empty(); }
    const std::string& problem() const { return problem_; }

    // A surface of the text in one line (owned by the caller), or null.
    SDL_Surface* render(const std::string& utf8, int pixelSize, SDL_Color color, bool rightToLeft);

private:
    TTF_Font* font(bool persian, int size, bool rtl);
    void findFaces();
    std::string latinPath_, persianPath_, problem_;
    std::map<std::tuple<bool, int, bool>, TTF_Font*> fonts_;
};

// The file of a font family through fontconfig, checking the family it gives.
std::string findFont(const std::string& family);

}  // namespace zubo::sdl
