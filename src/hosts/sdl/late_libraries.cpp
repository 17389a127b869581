/*
 * Finds the SDL2_mixer and SDL2_image functions the game needs and hands them out as plain
 * pointers: looked up by name in a shared library at run time, or taken from the linked-in code in
 * a browser build. Outside the browser a request goes through openOnce(), which opens the library
 * or recalls its failure, and then find(), which looks up one name. Each failure travels back as
 * text in `why`, with the library's name put in front. The rasterising pointer is looked up once
 * per process, while savePng() asks for its function at each call.
 */
#include "hosts/sdl/late_libraries.h"

#include <SDL_image.h>

namespace zubo::sdl {

namespace {

#ifndef __EMSCRIPTEN__
// A library opened once and kept: the functions found in it are used until
// the exit, and one that failed to open is not tried again.
struct Opened {
    explicit Opened(const char* f) : file(f) {}
    const char* file;
    void* handle = nullptr;
    std::string failed;
};

// SDL_GetError() is copied at the first failure because later SDL calls may overwrite it. Every
// later request gets that same kept text.
void* openOnce(Opened& lib, std::string& why) {
    if (!lib.handle && lib.failed.empty()) {
        lib.handle = SDL_LoadObject(lib.file);
        if (!lib.handle) lib.failed = SDL_GetError();
    }
    if (!lib.handle) why = lib.failed;
    return lib.handle;
}

// On failure `out` is left null, so a caller may test either the result or the pointer. F must
// match the real signature, since the cast cannot check it; the callers take it from the header
// with decltype or from the linked function.
template <class F>
bool find(void* library, const char* name, F& out, std::string& why) {
    out = reinterpret_cast<F>(SDL_LoadFunction(library, name));
    if (!out) why = std::string("no ") + name + " in it";
    return out != nullptr;
}
#endif

}  // namespace

bool MixerLibrary::load(std::string& why) {
#ifdef __EMSCRIPTEN__
    openAudio = &Mix_OpenAudio;
    allocateChannels = &Mix_AllocateChannels;
    closeAudio = &Mix_CloseAudio;
    quickLoadRaw = &Mix_QuickLoad_RAW;
    freeChunk = &Mix_FreeChunk;
    playChannelTimed = &Mix_PlayChannelTimed;
    haltChannel = &Mix_HaltChannel;
    volume = &Mix_Volume;
    getChunk = &Mix_GetChunk;
    playing = &Mix_Playing;
    return true;
#else
    static Opened mixer("libSDL2_mixer-2.0.so.0");
    void* lib = openOnce(mixer, why);
    // The chain stops at the first missing name, so `why` tells of that one and the pointers after
    // it keep their old value. A caller must not use the table after false.
    bool ok = lib && find(lib, "Mix_OpenAudio", openAudio, why) &&
              find(lib, "Mix_AllocateChannels", allocateChannels, why) &&
              find(lib, "Mix_CloseAudio", closeAudio, why) &&
              find(lib, "Mix_QuickLoad_RAW", quickLoadRaw, why) &&
              find(lib, "Mix_FreeChunk", freeChunk, why) &&
              find(lib, "Mix_PlayChannelTimed", playChannelTimed, why) &&
              find(lib, "Mix_HaltChannel", haltChannel, why) && find(lib, "Mix_Volume", volume, why) &&
              find(lib, "Mix_GetChunk", getChunk, why) && find(lib, "Mix_Playing", playing, why);
    if (!ok) why = "SDL2_mixer: " + why;
    return ok;
#endif
}

namespace {

#ifndef __EMSCRIPTEN__
Opened& imageLibrary() {
    static Opened image("libSDL2_image-2.0.so.0");
    return image;
}
#endif

// A function of SDL2_image, or null with `why`.
template <class F>
F imageFunction([[maybe_unused]] const char* name, [[maybe_unused]] F linked, [[maybe_unused]] std::string& why) {
#ifdef __EMSCRIPTEN__
    return linked;
#else
    F out = nullptr;
    // When the library opens but lacks the name, find() has left `out` null, so both kinds of
    // failure return null.
    void* lib = openOnce(imageLibrary(), why);
    if (!lib || !find(lib, name, out, why)) why = "SDL2_image: " + why;
    return lib ? out : nullptr;
#endif
}

}  // namespace

namespace {

struct SvgLoader {
    decltype(&IMG_LoadSizedSVG_RW) load = nullptr;
    std::string missing;
};

// Opened once, whichever thread asks first; a second one waits for it.
const SvgLoader& svgLoader() {
    static const SvgLoader loader = [] {
        SvgLoader l;
        l.load = imageFunction("IMG_LoadSizedSVG_RW", &IMG_LoadSizedSVG_RW, l.missing);
        return l;
    }();
    return loader;
}

}  // namespace

void openSvgRasteriser() { svgLoader(); }

SDL_Surface* rasteriseSvg(const std::string& svg, int width, int height, std::string& why) {
    auto load = svgLoader().load;
    if (!load) {
        why = svgLoader().missing;
        return nullptr;
    }
    // The stream reads straight from the string's memory without copying it, so `svg` must stay
    // unchanged until the load is over. The loader leaves the stream open, which is why it is
    // closed here on success and failure alike.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* s = rw ? load(rw, width, height) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) why = SDL_GetError();
    return s;
}

bool savePng(SDL_Surface* surface, const std::string& path, std::string& why) {
    std::string problem;
    auto save = imageFunction("IMG_SavePNG", &IMG_SavePNG, problem);
    if (!save) {
        why = "cannot write " + path + ": " + problem;
        return false;
    }
    if (save(surface, path.c_str()) == 0) return true;
    why = "cannot write " + path + ": " + SDL_GetError();
    return false;
}

}  // namespace zubo::sdl
