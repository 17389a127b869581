// The game's drawings: SVG files under the content's art folder, named by the
// sprites that show them ("characters/blue" is art/characters/blue.svg). A
// scene's look (a folder such as "alaska") is tried first, so a chapter can
// redraw anything under the same name. SDL2_image rasterises a drawing at the
// pixel size it is shown at; the texture is kept, and made again only for a
// new size.
#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>

namespace zubo::sdl {

class Drawings {
public:
    explicit Drawings(std::string artFolder) : folder_(std::move(artFolder)) {}
    ~Drawings();
    Drawings(const Drawings&) = delete;
    Drawings& operator=(const Drawings&) = delete;

    // The width over the height of a drawing (its viewBox); 0 when there is none.
    float aspect(const std::string& look, const std::string& name);

    // The drawing rasterised to cover w x h pixels (its own aspect kept), or
    // null. Without a renderer it is rasterised into a surface kept for the
    // first call with one, so the work can be done while a window opens.
    // Without `large`, a drawing of more than kQuickPixels that is not
    // rasterised yet is left out (null) rather than rasterised now.
    SDL_Texture* texture(SDL_Renderer* renderer, const std::string& look, const std::string& name, int w, int h,
                         bool large = true);
    static constexpr int kQuickPixels = 256 * 256;

    // Textures not drawn in the last `frames` calls of sweep() are let go.
    void sweep(int frames = 300);
    // What went wrong, once per drawing: a missing file, a rasteriser failure.
    std::string takeProblems();
    int rasterised() const { return rasterised_; }  // drawings rasterised so far

private:
    struct Source {
        std::string path, svg;  // path empty: no such drawing
        float width = 0, height = 0;
    };
    struct Raster {
        SDL_Texture* texture = nullptr;
        SDL_Surface* surface = nullptr;  // rasterised ahead, before a renderer
        long lastUsed = 0;
    };
    const Source& source(const std::string& look, const std::string& name);
    // Reads `file` of the art folder; one that resolves outside it is never
    // opened (`why` says so), so a content name cannot reach the rest of the disk.
    bool readSource(const std::string& file, Source& out, std::string& why);

    std::string folder_;
    std::map<std::string, Source> sources_;   // look|name -> the file it resolves to
    std::map<std::string, Raster> rasters_;   // path@WxH
    std::set<std::string> reported_;
    std::string problems_;
    long sweeps_ = 0;
    int rasterised_ = 0;
};

}  // namespace zubo::sdl
