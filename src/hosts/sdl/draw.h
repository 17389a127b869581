// Draws a scene with an SDL renderer: the camera's background and backdrop,
// sprites from their drawings (or shapes) in drawing order, text labels, button feedback, particle bursts and
// the drawn chapter intros, all in design pixels mapped into `viewport`
// (the letterboxed area of the window or the screenshot).
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "hosts/sdl/drawings.h"
#include "hosts/sdl/text.h"
#include "platform/engine.h"
#include "platform/media.h"
#include "platform/text_layout.h"

namespace zubo::sdl {

// Where a component comes in the drawing of its scene: canvases over the
// world, then by drawing order (a canvas's own order first), then by creation.
// Empty for what draws nothing now (hidden, inactive, no text, not playing).
struct DrawOrder {
    int layer = 0;  // 0 world, 1 canvases
    int order = 0;
    bool operator<(const DrawOrder& o) const { return layer != o.layer ? layer < o.layer : order < o.order; }
};
std::optional<DrawOrder> drawOrder(const Component& c);

class SceneDrawer {
public:
    // Without a renderer, draw() only shapes the texts and rasterises the
    // drawings it would show, so that this can be done while the renderer is
    // being made; attach() gives it one. Without `art`, sprites that name a
    // drawing are not drawn.
    SceneDrawer(SDL_Renderer* renderer, TextShaper& text, Drawings* art = nullptr)
        : renderer_(renderer), text_(text), art_(art) {}
    ~SceneDrawer();
    SceneDrawer(const SceneDrawer&) = delete;
    SceneDrawer& operator=(const SceneDrawer&) = delete;
    void attach(SDL_Renderer* renderer) { renderer_ = renderer; }
    // Lets go of texts shaped ahead that were not drawn (shaped for another window size).
    void dropShaped();
    bool hasShaped() const { return !shaped_.empty(); }
    // While on, large drawings not rasterised yet (a backdrop) are left out
    // and the camera's colour shows: a window's first frame does not wait
    // for them, and the frames after it rasterise them.
    void quickStart(bool on) { quick_ = on; }

    void draw(Engine& engine, SDL_Rect viewport);

    // Drawing over the scene in design pixels (y up), for the device's own
    // forms: a rounded box centred at (x, y), and a line of text centred there.
    void box(SDL_Rect viewport, float x, float y, float w, float h, SDL_Color c, float radius = 0.2f);
    // The whole viewport, whatever its shape (a form's dim, an ad's backing).
    void cover(SDL_Rect viewport, SDL_Color c);
    void line(SDL_Rect viewport, const std::string& text, float x, float y, float size, SDL_Color c,
              bool rightToLeft = false);

private:
    const TextLayout& layout(const TextLabel& label);
    SDL_Texture* textTexture(const std::string& text, int px, SDL_Color c, bool rtl, int& w, int& h);
    void fill(const std::vector<SDL_FPoint>& pts, SDL_Color c);
    void fill(SDL_FRect r, SDL_Color c);
    // A drawing over the box of `w` x `h` pixels centred at `c`, turned by
    // `degrees` (counter-clockwise), mirrored where a size is negative.
    void picture(const std::string& look, const std::string& name, SDL_FPoint c, float w, float h, float rasterW,
                 float rasterH, float degrees, SDL_Color tint);
    void backdrop(const std::string& look, const std::string& name, SDL_Rect area);
    void intro(const VideoPlayer& video, SDL_Rect viewport, float pixelsPerDesignPixel);
    SDL_Renderer* renderer_;
    SDL_Texture* white_ = nullptr;  // made with the first shape
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    TextShaper& text_;
    Drawings* art_;
    struct Cached {
        SDL_Texture* texture;
        int w, h;
        long lastUsed;
    };
    std::map<std::string, Cached> cache_;
    std::map<std::string, TextLayout> layouts_;
    std::map<std::string, SDL_Surface*> shaped_;  // shaped before a renderer was attached
    long frame_ = 0;
    bool quick_ = false;
};

// Renders the engine's scene with the software renderer into a PNG, its
// drawings from `artFolder`; false with `why` on failure.
bool saveScreenshot(Engine& engine, TextShaper& text, const std::string& artFolder, const std::string& png, int width,
                    int height, std::string& why);

}  // namespace zubo::sdl
