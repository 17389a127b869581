/*
 * Turns a drawing's name into a texture through two caches. A look and a name are resolved to one
 * SVG text and its size, read once and remembered even when nothing was found. That text is
 * rasterised for a pixel size into a surface, which becomes a texture once a call brings a
 * renderer. Calls of sweep() count the age of unused rasters, while the SVG texts stay for the
 * object's life. Failures come back as null or 0, and their messages gather until takeProblems().
 */
#include "hosts/sdl/drawings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "hosts/sdl/late_libraries.h"
#include "platform/content_path.h"

namespace zubo::sdl {

namespace {

// No drawing is rasterised larger than this on its longer side; a backdrop
// on a large screen is scaled up from it, which its soft shapes allow.
constexpr int kLargest = 1600;

// The numbers of an attribute of the root element, e.g. viewBox="0 0 100 100".
bool attribute(const std::string& svg, const char* name, float* out, int count) {
    size_t root = svg.find("<svg");
    if (root == std::string::npos) return false;
    size_t end = svg.find('>', root);
    // The leading space keeps width from matching the end of stroke-width, and the check against
    // `end` keeps an attribute of an inner shape from being taken for the root's.
    std::string key = std::string(" ") + name + "=\"";
    size_t at = svg.find(key, root);
    if (at == std::string::npos || at > end) return false;
    const char* p = svg.c_str() + at + key.size();
    for (int i = 0; i < count; ++i) {
        char* next = nullptr;
        out[i] = std::strtof(p, &next);
        if (next == p) return false;
        p = next;
        while (*p == ' ' || *p == ',') ++p;
    }
    return true;
}

}  // namespace

Drawings::~Drawings() {
    for (auto& [k, r] : rasters_) {
        if (r.texture) SDL_DestroyTexture(r.texture);
        if (r.surface) SDL_FreeSurface(r.surface);
    }
}

bool Drawings::readSource(const std::string& file, Source& out, std::string& why) {
    std::string refused;
    const std::string path = insideFolder(folder_, file, refused);
    if (path.empty()) {
        why = "refused drawing in " + folder_ + ": " + refused;
        return false;
    }
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) return false;
    Sint64 size = SDL_RWsize(rw);
    out.svg.assign(size > 0 ? size_t(size) : 0, '\0');
    size_t got = size > 0 ? SDL_RWread(rw, out.svg.data(), 1, size_t(size)) : 0;
    SDL_RWclose(rw);
    out.svg.resize(got);
    out.path = path;
    float box[4];
    if (attribute(out.svg, "viewBox", box, 4)) {
        out.width = box[2];
        out.height = box[3];
    } else if (attribute(out.svg, "width", box, 1) && attribute(out.svg, "height", box + 1, 1)) {
        out.width = box[0];
        out.height = box[1];
    }
    return true;
}

const Drawings::Source& Drawings::source(const std::string& look, const std::string& name) {
    std::string key = look + "|" + name;
    auto it = sources_.find(key);
    if (it != sources_.end()) return it->second;
    Source s;
    std::string lookWhy, why;
    // `lookWhy` is filled only for a refused path, so a look without its own version falls back to
    // the common drawing silently.
    if (look.empty() || !readSource(look + "/" + name + ".svg", s, lookWhy)) {
        if (!lookWhy.empty() && reported_.insert(key).second) problems_ += "Art: " + lookWhy + "\n";
        if (!readSource(name + ".svg", s, why) && reported_.insert(name).second)
            problems_ += "Art: " + (why.empty() ? "no drawing " + folder_ + "/" + name + ".svg" : why) + "\n";
    }
    if (!s.path.empty() && (s.width <= 0 || s.height <= 0) && reported_.insert(name).second)
        problems_ += "Art: " + s.path + " has no viewBox (or width and height)\n";
    // A failure is stored too, so the disk is not asked again. Map entries do not move, so the
    // returned reference stays valid.
    return sources_.emplace(key, std::move(s)).first->second;
}

float Drawings::aspect(const std::string& look, const std::string& name) {
    const Source& s = source(look, name);
    return s.width > 0 && s.height > 0 ? s.width / s.height : 0;
}

SDL_Texture* Drawings::texture(SDL_Renderer* renderer, const std::string& look, const std::string& name, int w, int h,
                               bool large) {
    const Source& s = source(look, name);
    if (s.path.empty() || s.width <= 0 || s.height <= 0 || w < 1 || h < 1) return nullptr;
    // Cover the box, then cap the size: the rasteriser keeps the drawing's aspect.
    float k = std::max(float(w) / s.width, float(h) / s.height);
    // A 400x100 drawing in a 200x100 box has k = max(0.5, 1) = 1 and stays 400x100; a 100x100 one
    // asked for at 2000x1000 would need 20, is capped at 16 and becomes 1600x1600.
    k = std::min(k, float(kLargest) / std::max(s.width, s.height));
    int rw = std::max(1, int(std::ceil(s.width * k))), rh = std::max(1, int(std::ceil(s.height * k)));
    // Keyed by the file, not the look, so looks that fall back to one drawing share its raster.
    std::string key = s.path + "@" + std::to_string(rw) + "x" + std::to_string(rh);
    // Asked before rasters_[key] below, which would create the entry. 256x256 is still rasterised
    // now, 300x300 is not.
    if (!large && rw * rh > kQuickPixels && !rasters_.count(key)) return nullptr;
    Raster& r = rasters_[key];
    r.lastUsed = sweeps_;
    if (r.texture) return r.texture;
    if (!r.surface) {
        std::string why;
        r.surface = rasteriseSvg(s.svg, rw, rh, why);
        ++rasterised_;
        if (!r.surface) {
            if (reported_.insert(key).second) problems_ += "Art: cannot draw " + s.path + ": " + why + "\n";
            rasters_.erase(key);
            return nullptr;
        }
    }
    if (!renderer) return nullptr;
    r.texture = SDL_CreateTextureFromSurface(renderer, r.surface);
    // The texture has its own copy of the pixels. If making it failed, the next call rasterises
    // again from the SVG text.
    SDL_FreeSurface(r.surface);
    r.surface = nullptr;
    if (r.texture) {
        SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(r.texture, SDL_ScaleModeLinear);
    }
    return r.texture;
}

void Drawings::sweep(int frames) {
    ++sweeps_;
    for (auto i = rasters_.begin(); i != rasters_.end();) {
        // With 300 frames, a raster last used at sweep 10 goes at sweep 311.
        if (sweeps_ - i->second.lastUsed > frames) {
            if (i->second.texture) SDL_DestroyTexture(i->second.texture);
            if (i->second.surface) SDL_FreeSurface(i->second.surface);
            i = rasters_.erase(i);
        } else {
            ++i;
        }
    }
}

std::string Drawings::takeProblems() {
    std::string out;
    out.swap(problems_);
    return out;
}

}  // namespace zubo::sdl
