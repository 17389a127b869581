// Draws a scene with an SDL renderer: the camera's background, sprites from
// shapes in drawing order, text labels, button feedback, particle bursts and
// the drawn chapter intros, all in design pixels mapped into `viewport`
// (the letterboxed area of the window or the screenshot).
#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "hosts/sdl/text.h"
#include "platform/engine.h"

namespace zubo::sdl {

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, TextShaper& text) : renderer_(renderer), text_(text) {}
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;

    void draw(Engine& engine, SDL_Rect viewport);

private:
    SDL_Texture* textTexture(const std::string& text, int px, SDL_Color c, bool rtl, int& w, int& h);
    SDL_Renderer* renderer_;
    TextShaper& text_;
    struct Cached {
        SDL_Texture* texture;
        int w, h;
        long lastUsed;
    };
    std::map<std::string, Cached> cache_;
    long frame_ = 0;
};

// Renders `frames` frames' last picture of the engine's scene with the
// software renderer into a PNG; false with `why` on failure.
bool saveScreenshot(Engine& engine, TextShaper& text, const std::string& png, int width, int height,
                    std::string& why);

}  // namespace zubo::sdl
