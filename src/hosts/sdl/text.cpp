/*
 * Finds one Latin and one Persian font file, then measures and draws single lines that may mix
 * both scripts and directions. The constructors settle the two paths, from a cache file or by
 * searching. Measuring, drawing and the glyph check do nothing until a Latin path is known. All
 * three send the line through visualRuns, which cuts it into runs of one face and direction in
 * drawing order, and take each run's font from a shared cache of opened fonts that lasts as long
 * as the shaper.
 */
#include "hosts/sdl/text.h"

#include <filesystem>
#include <fstream>

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <fribidi.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace zubo::sdl {

#ifdef __EMSCRIPTEN__
// The page has no fontconfig: scripts/build-web packs these faces, cut down
// to the game's characters, at /fonts.
std::string findFont(const std::string& family) {
    // These names must match entries in the lists of findFaces. Another name gives an empty path,
    // which makes findFaces try its next candidate.
    if (family == "Noto Sans") return "/fonts/NotoSans-Regular.ttf";
    if (family == "Noto Sans Arabic UI") return "/fonts/NotoSansArabicUI-Regular.ttf";
    return {};
}
#else
namespace {

// One configuration for every family asked: loading it is most of the cost.
std::string findFontIn(FcConfig* config, const std::string& family) {
    std::string path;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions must come before FcFontMatch, which expects a pattern already completed
    // by the configuration and the defaults.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pat, &result);
    if (match) {
        // Both strings belong to `match`, so the path is copied out before the pattern is
        // destroyed.
        FcChar8* fam = nullptr;
        FcChar8* file = nullptr;
        // fontconfig always answers something; only the family asked for will do.
        if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
            family == reinterpret_cast<const char*>(fam) &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
}

// Owns one loaded configuration and frees it at the end of the scope. The pointer is null when
// loading fails, so users test it before a lookup.
struct FontConfig {
    FcConfig* config = FcInitLoadConfigAndFonts();
    ~FontConfig() {
        if (config) FcConfigDestroy(config);
    }
};

}  // namespace

// Loads a configuration for this single lookup. findFaces calls findFontIn directly, so its
// several lookups share one.
std::string findFont(const std::string& family) {
    FontConfig fc;
    return fc.config ? findFontIn(fc.config, family) : std::string();
}
#endif

TextShaper::TextShaper() {
    // When SDL2_ttf cannot start, the paths stay empty: ready() is false and problem() holds the
    // reason.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        problem_ = std::string("SDL2_ttf: ") + TTF_GetError();
        return;
    }
    findFaces();
}

TextShaper::TextShaper(const std::string& cacheFile) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        problem_ = std::string("SDL2_ttf: ") + TTF_GetError();
        return;
    }
    {
        // The inner scope closes the reading stream before the same file may be opened for writing
        // below. A missing line, an empty line or a font file that is gone leads to a fresh
        // search.
        std::ifstream in(cacheFile);
        std::string latin, persian;
        if (std::getline(in, latin) && std::getline(in, persian) && !latin.empty() && !persian.empty() &&
            std::filesystem::is_regular_file(latin) && std::filesystem::is_regular_file(persian)) {
            latinPath_ = latin;
            persianPath_ = persian;
            return;
        }
    }
    findFaces();
    if (problem_.empty() && !cacheFile.empty()) {
        // Only a complete answer is remembered; a missing face is looked for again.
        std::ofstream out(cacheFile, std::ios::trunc);
        out << latinPath_ << "\n" << persianPath_ << "\n";
    }
}

// Tries the families in order of preference and keeps the first hit for each face; later names are
// skipped once a path is set.
void TextShaper::findFaces() {
#ifdef __EMSCRIPTEN__
    auto find = [](const char* family) { return findFont(family); };
#else
    FontConfig fc;
    auto find = [&fc](const char* family) { return fc.config ? findFontIn(fc.config, family) : std::string(); };
#endif
    for (const char* f : {"Noto Sans", "DejaVu Sans"})
        if (latinPath_.empty()) latinPath_ = find(f);
    for (const char* f : {"Noto Sans Arabic UI", "Noto Naskh Arabic UI", "Noto Sans Arabic"})
        if (persianPath_.empty()) persianPath_ = find(f);
    if (latinPath_.empty()) problem_ = "no Latin font (install fonts-noto-core or fonts-dejavu-core)";
    else if (persianPath_.empty()) problem_ = "no Persian font (install fonts-noto-ui-core)";
    // This comes after the check above, which would otherwise not notice the missing Persian face.
    // The shaper is then still ready, with Persian runs using the Latin file, but problem_ stays
    // set and so the result is not cached.
    if (persianPath_.empty()) persianPath_ = latinPath_;
}

TextShaper::~TextShaper() {
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextShaper::font(bool persian, int size, bool rtl) {
    // Direction is part of the key because it is set on the font object itself; sharing one object
    // would let one run change another's shaping.
    auto key = std::make_tuple(persian, size, rtl);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((persian ? persianPath_ : latinPath_).c_str(), size);
    if (f) {
        // Digits inside Persian text run left to right at an even level.
        TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(f, persian ? "Arab" : "Latn");
    }
    // A failed open is stored as null too, so the file is not tried again for every line.
    fonts_[key] = f;
    return f;
}

namespace {

// The zero-width non-joiner U+200C counts as Arabic script, since it occurs inside Persian words
// and would otherwise split them into runs of different faces.
bool isArabicScript(FriBidiChar c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF) || c == 0x200C;
}

std::string toUtf8(const std::vector<FriBidiChar>& s, size_t from, size_t to) {
    // A code point takes at most four bytes in UTF-8, and one more is kept for the terminator.
    // `to` is exclusive.
    std::vector<char> buf((to - from) * 4 + 1);
    FriBidiStrIndex n = fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, s.data() + from, FriBidiStrIndex(to - from),
                                                   buf.data());
    return std::string(buf.data(), size_t(n));
}

}  // namespace

std::vector<TextRun> TextShaper::visualRuns(const std::string& line, bool rightToLeft) const {
    // Each code point takes at least one byte, so the byte count is room enough; the vector is cut
    // to the real length after the conversion.
    std::vector<FriBidiChar> text(line.size() + 1);
    FriBidiStrIndex len = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, line.c_str(), FriBidiStrIndex(line.size()),
                                                     text.data());
    text.resize(size_t(len));
    if (text.empty()) return {};
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    fribidi_get_bidi_types(text.data(), len, types.data());
    fribidi_get_bracket_types(text.data(), len, types.data(), brackets.data());
    // The paragraph's direction is the language's, not guessed from its first
    // letter: a Persian sentence's final full stop stands at its left end.
    FriBidiParType base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data())) return {};

    // Runs of one level and one face, in logical order.
    struct Run {
        size_t from, to;
        int level;
        bool persian;
    };
    std::vector<Run> runs;
    for (size_t i = 0; i < text.size();) {
        size_t j = i + 1;
        // Spaces join the run they sit in; letters pick the face.
        bool persian = isArabicScript(text[i]);
        while (j < text.size() && levels[j] == levels[i] && (isArabicScript(text[j]) == persian || text[j] == ' ')) ++j;
        runs.push_back({i, j, levels[i], persian});
        i = j;
    }
    // Visual order (rule L2): reverse every stretch at or above each odd level.
    int maxLevel = 0, minOdd = 1000;
    for (auto& r : runs) {
        maxLevel = std::max(maxLevel, r.level);
        if (r.level & 1) minOdd = std::min(minOdd, r.level);
    }
    // For "۱۲ سکه" in a right-to-left paragraph the runs are digits (level 2), space (1) and
    // letters (1). Level 2 reverses only the digits' run, which changes nothing; level 1 reverses
    // all three, giving letters, space, digits from left to right. With no odd level, minOdd stays
    // 1000 and the loop is skipped.
    for (int lv = maxLevel; lv >= minOdd && lv >= 1; --lv)
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < lv) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < runs.size() && runs[j].level >= lv) ++j;
            std::reverse(runs.begin() + long(i), runs.begin() + long(j));
            i = j;
        }
    std::vector<TextRun> out;
    // Only whole runs were reordered. The characters inside stay in logical order, and an odd
    // level tells the shaper to draw them right to left.
    for (auto& r : runs) out.push_back({toUtf8(text, r.from, r.to), r.persian, (r.level & 1) != 0});
    return out;
}

float TextShaper::lineWidth(const std::string& line, float fontSize, bool rightToLeft) {
    // Measured at one size and scaled: a face opened per size asked would
    // cost more at the first frame than all the measuring.
    constexpr int px = 64;
    float width = 0;
    if (!ready()) return width;
    for (const TextRun& r : visualRuns(line, rightToLeft)) {
        int w = 0, h = 0;
        if (TTF_Font* f = font(r.persian, px, r.rightToLeft); f && TTF_SizeUTF8(f, r.text.c_str(), &w, &h) == 0)
            width += float(w);
    }
    // A line measuring 320 at 64 pixels gives 160 for a font size of 32.
    return width * fontSize / float(px);
}

std::vector<char32_t> TextShaper::missingGlyphs(const std::string& line) {
    std::vector<char32_t> missing;
    if (!ready()) return missing;
    // The paragraph direction only affects the order of the result here, as the face depends on
    // the characters. A character missing twice is listed twice.
    for (const TextRun& r : visualRuns(line, false)) {
        TTF_Font* f = font(r.persian, 64, r.rightToLeft);
        std::vector<FriBidiChar> chars(r.text.size() + 1);
        FriBidiStrIndex n = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, r.text.c_str(),
                                                       FriBidiStrIndex(r.text.size()), chars.data());
        for (FriBidiStrIndex i = 0; i < n; ++i)
            // Joiners shape the letters beside them and have no glyph of their own.
            if (chars[size_t(i)] != 0x200C && chars[size_t(i)] != 0x200D &&
                (!f || !TTF_GlyphIsProvided32(f, Uint32(chars[size_t(i)]))))
                missing.push_back(char32_t(chars[size_t(i)]));
    }
    return missing;
}

SDL_Surface* TextShaper::render(const std::string& line, int size, SDL_Color color, bool rightToLeft) {
    if (!ready() || line.empty() || size < 1) return nullptr;
    std::vector<SDL_Surface*> parts;
    int width = 0, height = 0;
    for (const TextRun& r : visualRuns(line, rightToLeft)) {
        TTF_Font* f = font(r.persian, size, r.rightToLeft);
        // A run that cannot be opened or drawn is left out, and the rest of the line is still
        // drawn.
        if (!f) continue;
        SDL_Surface* part = TTF_RenderUTF8_Blended(f, r.text.c_str(), color);
        if (!part) continue;
        parts.push_back(part);
        width += part->w;
        height = std::max(height, part->h);
    }
    if (parts.empty()) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        for (SDL_Surface* p : parts) SDL_FreeSurface(p);
        return nullptr;
    }
    // Pixels that no run covers keep the text colour at zero alpha, so smooth scaling does not mix
    // black into the letter edges.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, color.r, color.g, color.b, 0));
    int x = 0;
    for (SDL_Surface* p : parts) {
        // Without blending, the blit copies each run's alpha as it is into the transparent
        // surface.
        SDL_SetSurfaceBlendMode(p, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, (height - p->h) / 2, p->w, p->h};
        SDL_BlitSurface(p, nullptr, out, &dst);
        x += p->w;
        SDL_FreeSurface(p);
    }
    return out;
}

}  // namespace zubo::sdl
