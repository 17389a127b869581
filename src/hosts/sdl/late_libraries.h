// Libraries opened when first needed instead of at start. Sound waits for the
// first frame, and drawings are rasterised beside the window's start or
// later, while loading SDL2_mixer (synthesisers, decoders, sound servers) and
// SDL2_image (image codecs) with all they pull in would hold a window's start
// back by milliseconds. The browser build links both in.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace zubo::sdl {

// The SDL2_mixer functions the game plays its sounds with.
struct MixerLibrary {
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_GetChunk) getChunk = nullptr;
    decltype(&Mix_Playing) playing = nullptr;

    // Finds every function (the library is opened once per process); false
    // with `why` when the library or one of them is missing.
    bool load(std::string& why);
};

// Writes `surface` as a PNG file; false with `why` on failure.
bool savePng(SDL_Surface* surface, const std::string& path, std::string& why);

// Opens SDL2_image for rasteriseSvg (some 20 ms of loading its codecs'
// libraries), so that a thread can do it while others start.
void openSvgRasteriser();

// Rasterises an SVG text to fit `width` x `height` pixels, keeping its
// aspect (a surface owned by the caller); null with `why` on failure.
SDL_Surface* rasteriseSvg(const std::string& svg, int width, int height, std::string& why);

}  // namespace zubo::sdl
