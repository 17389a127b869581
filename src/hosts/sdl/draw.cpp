/*
 * Draws a frame of the scene through SDL: collects the visible components, sorts them, and turns
 * shapes, pictures, texts, particles and the intro video into tinted textures and triangles.
 * Positions go from design pixels (y up) to window pixels (y down) through a Mapper, and shapes
 * end up in fill(). Text passes through two caches, line layouts and rendered textures. Without a
 * renderer the same walk draws nothing but still shapes the texts, and a later draw with a
 * renderer picks those surfaces up. The box, cover and line helpers serve the device's forms, and
 * saveScreenshot() runs one draw into an image.
 */
#include "hosts/sdl/draw.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "hosts/headless/view.h"
#include "hosts/sdl/late_libraries.h"
#include "platform/log.h"
#include "platform/media.h"

namespace zubo::sdl {

namespace {

// Clamped before scaling, so an over-bright channel stays at 255 instead of wrapping in the 8-bit
// cast; 0.5 gives 128.
SDL_Color toSdl(Color c) {
    auto b = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

struct Mapper {
    SDL_Rect vp;
    Vec2 design;
    float k;  // window pixels per design pixel
    // Flips y: with a design height of 1920 and k = 0.5, the point (0, 1920) lands on the
    // viewport's top-left corner and (0, 0) lands 960 pixels below it.
    SDL_FPoint map(Vec2 d) const { return {float(vp.x) + d.x * k, float(vp.y) + (design.y - d.y) * k}; }
};

// The device's own forms are laid out in the reference rectangle, centred on the screen.
Mapper referenceMapper(SDL_Rect vp) {
    // The smaller ratio keeps the whole reference rectangle visible. In a 1080 x 2400 viewport k
    // is 1 and the rectangle starts 240 pixels down.
    float k = std::min(float(vp.w) / View::reference.x, float(vp.h) / View::reference.y);
    SDL_Rect inner{vp.x + int((float(vp.w) - View::reference.x * k) / 2), vp.y + int((float(vp.h) - View::reference.y * k) / 2),
                   int(View::reference.x * k), int(View::reference.y * k)};
    return {inner, View::reference, k};
}

// Outline of a shape in local units (before scale and rotation).
std::vector<Vec2> outline(const Sprite& s) {
    std::vector<Vec2> pts;
    float w = s.size.x, h = s.size.y;
    switch (s.shape) {
        case Shape::Circle:
            for (int i = 0; i < 40; ++i) {
                float a = float(i) / 40 * 6.2831853f;
                pts.push_back({std::cos(a) * w / 2, std::sin(a) * h / 2});
            }
            break;
        case Shape::RoundedRectangle: {
            // The radius is a share of the shorter side, capped at half of it: a 100 x 40 box at
            // 0.5 gets a radius of 20 and fully round ends.
            float rr = std::min(w, h) * std::clamp(s.cornerRadius, 0.0f, 0.5f);
            Vec2 cs[4] = {{w / 2 - rr, h / 2 - rr}, {-w / 2 + rr, h / 2 - rr}, {-w / 2 + rr, -h / 2 + rr}, {w / 2 - rr, -h / 2 + rr}};
            for (int q = 0; q < 4; ++q)
                for (int i = 0; i <= 6; ++i) {
                    // Corner q sweeps 90 degrees from q * 90 in steps of 15. The corners in `cs`
                    // run counter-clockwise from the upper right, so each arc ends where the next
                    // edge begins; reordering them would cross the outline.
                    float a = (float(q) * 90 + float(i) * 15) * 3.14159265f / 180;
                    pts.push_back({cs[q].x + std::cos(a) * rr, cs[q].y + std::sin(a) * rr});
                }
            break;
        }
        case Shape::Polygon: pts = s.points; break;
        default: pts = {{w / 2, h / 2}, {-w / 2, h / 2}, {-w / 2, -h / 2}, {w / 2, -h / 2}}; break;
    }
    if (s.flipX)
        for (auto& p : pts) p.x = -p.x;
    return pts;
}

struct Item {
    int layer;  // 0 world, 1 canvases
    int order;
    size_t index;
    Component* c;
};

}  // namespace

// Decides whether a component is drawn and where it sorts. No value means there is nothing to
// draw: inactive, hidden, empty text, not playing, or a kind that has no picture.
std::optional<DrawOrder> drawOrder(const Component& c) {
    if (!c.isActiveAndEnabled()) return std::nullopt;
    int order = 0;
    if (auto* s = dynamic_cast<const Sprite*>(&c)) {
        if (!s->shown) return std::nullopt;
        order = s->sortingOrder;
    } else if (auto* t = dynamic_cast<const TextLabel*>(&c)) {
        if (t->text.empty()) return std::nullopt;
        order = t->sortingOrder;
    } else if (auto* p = dynamic_cast<const ParticleEffect*>(&c)) {
        if (!p->isPlaying()) return std::nullopt;
        // Particles and video have no sorting order of their own here: particles go above sprites
        // and texts ordered below 5000, and video far above those.
        order = 5000;
    } else if (auto* v = dynamic_cast<const VideoPlayer*>(&c)) {
        if (!v->playing()) return std::nullopt;
        order = 1000000;
    } else {
        return std::nullopt;
    }
    Canvas* cv = canvasOf(c.object());
    // Canvases sort after the whole world, and each canvas order gets a band of 100000: a label of
    // order 7 on a canvas of order 2 sorts at 200007. Bands stay apart while the orders inside
    // them are smaller than that.
    return DrawOrder{cv ? 1 : 0, cv ? cv->sortingOrder * 100000 + order : order};
}

namespace {

// Tints by the state of a button on the same object. Not interactable wins over pressed, and
// pressed over hovered. The hover factor can pass 1, so channels are capped: 0.95 * 1.1 becomes 1.
// Alpha is kept.
Color feedback(Color c, const SceneObject& o) {
    if (auto* b = o.get<Button>()) {
        float f = !b->interactable ? 0.6f : b->pressed ? 0.82f : b->hovered ? 1.1f : 1.0f;
        return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
    }
    return c;
}

// Scrambles neighbouring inputs into unrelated values, yet the same input gives the same result,
// which lets particles be recomputed each frame without storing them.
uint32_t hash32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352d;
    x ^= x >> 15;
    x *= 0x846ca68b;
    x ^= x >> 16;
    return x;
}

}  // namespace

// These textures belong to the renderer, so a drawer has to be destroyed before its renderer is.
SceneDrawer::~SceneDrawer() {
    for (auto& [k, c] : cache_) SDL_DestroyTexture(c.texture);
    if (white_) SDL_DestroyTexture(white_);
    dropShaped();
}

// Shapes are drawn as a white texture tinted by vertex colour: the texts'
// pipeline, so that a software GL compiles one shader for both (some 5 ms of
// the first frame under llvmpipe).
void SceneDrawer::fill(const std::vector<SDL_FPoint>& pts, SDL_Color c) {
    if (!renderer_ || pts.size() < 3) return;
    if (!white_) {
        white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
        if (!white_) return;
        const Uint32 pixel = 0xFFFFFFFF;
        SDL_UpdateTexture(white_, nullptr, &pixel, 4);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    vertices_.clear();
    indices_.clear();
    SDL_FPoint centre{0, 0};
    // The triangles fan out from the average of the points, so an outline fills correctly when
    // each edge can be seen from that point; a deeply concave polygon may not qualify.
    for (auto& p : pts) centre.x += p.x / float(pts.size()), centre.y += p.y / float(pts.size());
    vertices_.push_back({centre, c, {0.5f, 0.5f}});
    for (auto& p : pts) vertices_.push_back({p, c, {0.5f, 0.5f}});
    for (size_t i = 0; i < pts.size(); ++i) {
        indices_.push_back(0);
        indices_.push_back(int(i + 1));
        // Vertex 0 is the centre and the outline starts at 1. The modulo closes the ring: with 4
        // points the last triangle is 0, 4, 1.
        indices_.push_back(int((i + 1) % pts.size() + 1));
    }
    SDL_RenderGeometry(renderer_, white_, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
}

void SceneDrawer::fill(SDL_FRect r, SDL_Color c) {
    fill({{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}}, c);
}

SDL_Texture* SceneDrawer::textTexture(const std::string& text, int px, SDL_Color c, bool rtl, int& w, int& h) {
    // Alpha is left out of the key and the text is rendered opaque. Callers set alpha on the
    // texture before each copy, so a fading label reuses one texture instead of making one per
    // step.
    std::string key = std::to_string(px) + "|" + std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                      std::to_string(c.b) + "," + std::to_string(rtl) + "|" + text;
    // With no renderer the surface is kept in shaped_ for later. The null result tells callers to
    // copy nothing, and w and h are left as they were.
    if (!renderer_) {
        if (!shaped_.count(key))
            if (SDL_Surface* s = text_.render(text, px, {c.r, c.g, c.b, 255}, rtl)) shaped_[key] = s;
        return nullptr;
    }
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        SDL_Surface* s = nullptr;
        if (auto ready = shaped_.find(key); ready != shaped_.end()) {
            s = ready->second;
            // Ownership moves to this call, which frees the surface below; leaving the entry would
            // make dropShaped() free it a second time.
            shaped_.erase(ready);
        } else {
            s = text_.render(text, px, {c.r, c.g, c.b, 255}, rtl);
        }
        // A failure is not cached, so the next draw of the same text tries again.
        if (!s) return nullptr;
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        int sw = s->w, sh = s->h;
        SDL_FreeSurface(s);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        it = cache_.emplace(key, Cached{t, sw, sh, frame_}).first;
    }
    it->second.lastUsed = frame_;
    w = it->second.w;
    h = it->second.h;
    return it->second.texture;
}

// Labels with equal font size, box, direction and text share one layout. The reference can be
// dropped by a later call that clears the cache, so use it before asking for another.
const TextLayout& SceneDrawer::layout(const TextLabel& t) {
    std::string key = std::to_string(t.fontSize) + "|" + std::to_string(t.size.x) + "x" + std::to_string(t.size.y) +
                      "|" + std::to_string(t.rightToLeft) + "|" + t.text;
    auto it = layouts_.find(key);
    if (it == layouts_.end()) {
        if (layouts_.size() > 2000) layouts_.clear();  // a changing text (a timer) leaves its old layouts behind
        it = layouts_.emplace(std::move(key), layOutText(t, text_)).first;
    }
    return it->second;
}

// Frees the surfaces that no texture has claimed; the claimed ones have already left the map.
void SceneDrawer::dropShaped() {
    for (auto& [k, s] : shaped_) SDL_FreeSurface(s);
    shaped_.clear();
}

void SceneDrawer::draw(Engine& engine, SDL_Rect vp) {
    ++frame_;
    View view = View::drawnOf(engine);
    // The scale comes from the width alone, which relies on the design area having the same shape
    // as the viewport.
    Mapper m{vp, view.design, float(vp.w) / view.design.x};
    Camera* cam = Camera::main();
    SDL_Color bg = toSdl(cam ? cam->background : Color{0.55f, 0.8f, 0.95f, 1});
    const SDL_FRect area{float(vp.x), float(vp.y), float(vp.w), float(vp.h)};
    // The world stops at the screen's edge: a shaking camera or a wide level
    // does not spill past it.
    if (renderer_) SDL_RenderSetClipRect(renderer_, &vp);
    fill(area, {bg.r, bg.g, bg.b, 255});
    const std::string look = cam ? cam->look : std::string();
    if (cam && !cam->backdrop.empty()) backdrop(look, cam->backdrop, vp);

    std::vector<Item> items;
    size_t index = 0;
    for (Component* c : engine.components()) {
        // Counts skipped components too, so the index reflects the engine's own order; it settles
        // ties in layer and order.
        ++index;
        if (auto at = drawOrder(*c)) items.push_back({at->layer, at->order, index, c});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });

    double now = engine.time().realtimeSinceStartup;
    for (const Item& it : items) {
        const SceneObject& o = it.c->object();
        Vec2 centre = designPosition(view, o);
        float k = designScale(view, o);
        Vec2 stretch = designStretch(view, o);
        Vec2 scale = o.transform().lossyScale();
        scale = {scale.x * stretch.x, scale.y * stretch.y};
        float rot = o.transform().rotation();
        // Off the screen (a panel waiting outside it): nothing to draw, and no
        // text to shape for it.
        auto* sp = dynamic_cast<Sprite*>(it.c);
        auto* tl = sp ? nullptr : dynamic_cast<TextLabel*>(it.c);
        if (sp || tl) {
            Vec2 extent = sp ? sp->size : tl->size;
            // A polygon's points may lie outside its size. The extent is measured as a full width
            // around the origin, hence twice the farthest coordinate.
            if (sp && sp->shape == Shape::Polygon)
                for (auto& q : sp->points) extent = {std::max(extent.x, 2 * std::abs(q.x)), std::max(extent.y, 2 * std::abs(q.y))};
            // A scale of 2 or more is taken as pixels per world unit, with 100 text units to the
            // unit: 192 gives 1.92, while a scale of 1 stays 1. The text and particle code below
            // splits at the same threshold.
            float unit = sp ? k : (k >= 2 ? k / 100 : k);  // texts are sized in design pixels
            // Width plus height is at least twice the half diagonal, so the bound holds at any
            // rotation and errs towards drawing.
            float reach = (std::abs(extent.x) + std::abs(extent.y)) * std::max(std::abs(scale.x), std::abs(scale.y)) * unit;
            if (centre.x + reach < 0 || centre.x - reach > view.design.x || centre.y + reach < 0 ||
                centre.y - reach > view.design.y)
                continue;
        }
        if (auto* s = dynamic_cast<Sprite*>(it.c)) {
            if (!s->image.empty()) {
                float px = k * m.k;  // window pixels per local unit
                // Rasterised for the object's scale in quarter steps, so a
                // blink or a pop-in does not rasterise again every frame.
                float steps = std::max(0.5f, std::ceil(std::max(std::abs(scale.x), std::abs(scale.y)) * 4) / 4);
                // The drawn size follows the exact scale while the raster size uses the stepped
                // one: scale 1.1 asks for a 1.25 raster, and scales under 0.5 use 0.5. A flip
                // travels as a negative width.
                picture(look, s->image, m.map(centre), s->size.x * scale.x * px * (s->flipX ? -1.0f : 1.0f),
                        s->size.y * scale.y * px, s->size.x * px * steps, s->size.y * px * steps, rot,
                        toSdl(feedback(s->color, o)));
                continue;
            }
            std::vector<Vec2> local = outline(*s);
            std::vector<SDL_FPoint> pts;
            // Scale comes first, then rotation, then the step to design pixels; rotating before an
            // uneven scale would skew the shape.
            for (auto& p : local) pts.push_back(m.map(centre + rotate({p.x * scale.x, p.y * scale.y}, rot) * k));
            if (s->outlineWidth > 0 && s->outlineColor.a > 0) {
                std::vector<SDL_FPoint> outer;
                float grow = s->outlineWidth;  // local units
                // The border is a larger copy drawn under the shape: each point moves outlineWidth
                // away from the origin, and the fill then covers the middle.
                for (auto& p : local) {
                    Vec2 d = p.normalized();
                    Vec2 q = p + d * grow;
                    outer.push_back(m.map(centre + rotate({q.x * scale.x, q.y * scale.y}, rot) * k));
                }
                fill(outer, toSdl(s->outlineColor));
            }
            fill(pts, toSdl(feedback(s->color, o)));
        } else if (auto* t = dynamic_cast<TextLabel*>(it.c)) {
            // Window pixels per font-size unit: texts are sized in design pixels.
            const float unitX = (k >= 2 ? k / 100 : k) * m.k * std::abs(scale.x);
            const float unitY = (k >= 2 ? k / 100 : k) * m.k * std::abs(scale.y);
            const TextLayout& lay = layout(*t);
            int px = int(std::lround(lay.fontSize * unitY));
            // Text under 4 pixels is skipped as unreadable. The cap below limits the texture's
            // size, while line spacing still follows the uncapped size.
            if (px < 4 || lay.lines.empty()) continue;
            px = std::min(px, 400);
            const float boxW = t->size.x * unitX;
            const float pitch = kLinePitch * lay.fontSize * unitY;
            SDL_FPoint c = m.map(centre);
            // Centres the block on the object: three lines at a pitch of 50 start 50 pixels above
            // the centre. Empty lines draw nothing but still take up their pitch.
            float y = c.y - pitch * float(lay.lines.size() - 1) / 2;
            for (const std::string& line : lay.lines) {
                int w = 0, h = 0;
                SDL_Texture* tex = line.empty() ? nullptr : textTexture(line, px, toSdl(t->color), t->rightToLeft, w, h);
                if (tex) {
                    SDL_SetTextureAlphaMod(tex, toSdl(t->color).a);
                    // The fonts' hinting at this size may still overrun the box by a little.
                    float fit = (boxW > 0 && float(w) > boxW) ? boxW / float(w) : 1.0f;
                    float dw = float(w) * fit, dh = float(h) * fit;
                    float x = c.x - dw / 2;
                    if (t->align == TextAlign::Left) x = c.x - boxW / 2;
                    if (t->align == TextAlign::Right) x = c.x + boxW / 2 - dw;
                    SDL_FRect dst{x, y - dh / 2, dw, dh};
                    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
                }
                y += pitch;
            }
        } else if (auto* p = dynamic_cast<ParticleEffect*>(it.c)) {
            // Age is the share of the lifetime gone by, 0 to 1. The floor of 0.05 s avoids
            // dividing by zero.
            float age = float(now - p->startedAt) / std::max(0.05f, p->lifetime);
            if (age < 0 || age > 1) continue;
            SDL_Color col = toSdl(p->color);
            col.a = Uint8(float(col.a) * (1 - age));
            Color pal[4] = {p->color, {1, 0.4f, 0.5f, 1}, {0.4f, 0.8f, 1, 1}, {0.6f, 1, 0.5f, 1}};
            for (int i = 0; i < p->count; ++i) {
                // Seeded by particle number and play count, so a particle keeps its path from
                // frame to frame and a new play gives a different burst.
                uint32_t h = hash32(uint32_t(i) * 2654435761u + uint32_t(p->plays));
                // The angle runs from 0 to just under a full turn in thousandths of a radian; the
                // speed factor runs from 0.4 to 0.999.
                float a = float(h % 6283) / 1000.0f, sp = p->speed * (0.4f + float((h >> 13) % 600) / 1000.0f);
                float d = sp * age * (k >= 2 ? k : 100.0f);
                // The fall grows with the square of the age: a quarter of the life in, it is 0.125
                // units, and 2 units at the end.
                Vec2 q = centre + Vec2{std::cos(a), std::sin(a)} * d + Vec2{0, -age * age * 2 * (k >= 2 ? k : 100.0f)};
                SDL_FPoint sq = m.map(q);
                float r = (k >= 2 ? k * 0.08f : 8.0f) * m.k;
                SDL_Color cc = toSdl(pal[h % 4]);
                cc.a = col.a;
                std::vector<SDL_FPoint> quad = {{sq.x - r, sq.y - r}, {sq.x + r, sq.y - r * 0.4f}, {sq.x + r * 0.6f, sq.y + r}, {sq.x - r, sq.y + r * 0.5f}};
                fill(quad, cc);
            }
        } else if (auto* v = dynamic_cast<VideoPlayer*>(it.c)) {
            intro(*v, vp, m.k);
        }
    }
    // A scene change fades through black.
    if (float veil = engine.sceneFade(); veil > 0) fill(area, {0, 0, 0, Uint8(std::lround(veil * 255))});
    // The clip stays set on the renderer, so it is lifted for whatever is drawn after the scene.
    if (renderer_) SDL_RenderSetClipRect(renderer_, nullptr);
    if (art_) {
        art_->sweep();
        std::string problems = art_->takeProblems();
        for (size_t at = 0, end; (end = problems.find('\n', at)) != std::string::npos; at = end + 1)
            engine.services().log().error(problems.substr(at, end - at));
    }
    // Texts not drawn for a while are let go.
    if (cache_.size() > 400) {
        // Runs only past 400 textures, and drops those unused for more than 120 frames. erase()
        // returns the next entry, so the loop steps forward itself only when it keeps one.
        for (auto i = cache_.begin(); i != cache_.end();) {
            if (frame_ - i->second.lastUsed > 120) {
                SDL_DestroyTexture(i->second.texture);
                i = cache_.erase(i);
            } else {
                ++i;
            }
        }
    }
}

// Draws a picture centred on `c`. A negative w or h mirrors it, and the raster size is separate so
// that a picture changing size can keep its texture.
void SceneDrawer::picture(const std::string& look, const std::string& name, SDL_FPoint c, float w, float h,
                          float rasterW, float rasterH, float degrees, SDL_Color tint) {
    if (!art_) return;
    SDL_Texture* t = art_->texture(renderer_, look, name, int(std::lround(std::abs(rasterW))),
                                   int(std::lround(std::abs(rasterH))), !quick_);
    if (!t || std::abs(w) < 0.5f || std::abs(h) < 0.5f) return;
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
    SDL_FRect dst{c.x - std::abs(w) / 2, c.y - std::abs(h) / 2, std::abs(w), std::abs(h)};
    int flip = (w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (h < 0 ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise on a y-down screen while scene rotation is counter-clockwise, hence the
    // minus.
    SDL_RenderCopyExF(renderer_, t, nullptr, &dst, -double(degrees), nullptr, SDL_RendererFlip(flip));
}

void SceneDrawer::backdrop(const std::string& look, const std::string& name, SDL_Rect area) {
    if (!art_) return;
    float aspect = art_->aspect(look, name);
    if (aspect <= 0) return;
    float w = float(area.w), h = w / aspect;
    // Fits the width first, then grows to cover the height: a square drawing over a 1000 x 2000
    // area becomes 2000 x 2000 and loses its sides to the clip.
    if (h < float(area.h)) h = float(area.h), w = h * aspect;
    // A view wider than the drawing cuts three quarters of what is left over
    // from the top and a quarter from the bottom: the ground and the horizon
    // stay, and some of the sky.
    float top = float(area.y) - (h - float(area.h)) * 0.75f;
    picture(look, name, {float(area.x) + float(area.w) / 2, top + h / 2}, w, h, w, h, 0, {255, 255, 255, 255});
}

// A chapter's intro, drawn from its look (the video's clip names it): its
// backdrop settles from close up, its foreground rises, the three friends
// slide in and hop; the title is the scene's own label above the video.
void SceneDrawer::intro(const VideoPlayer& v, SDL_Rect vp, float k) {
    // Progress through the clip from 0 to 1, and everything below depends on it alone, so a given
    // moment looks the same at any frame rate.
    const float u = std::clamp(v.playedSeconds() / std::max(0.1f, v.length), 0.0f, 1.0f);
    auto ease = [](float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        // Starts fast and settles: halfway in time it is already at 0.875.
        return 1 - (1 - t) * (1 - t) * (1 - t);
    };
    std::string look = v.clip;
    for (char& c : look) c = char(std::tolower(static_cast<unsigned char>(c)));
    const float w = float(vp.w), h = float(vp.h);
    fill(SDL_FRect{float(vp.x), float(vp.y), w, h}, {24, 28, 60, 255});
    // A layer as wide as the screen (and, `covering`, as tall), standing on its bottom edge.
    auto layer = [&](const std::string& name, float zoom, float lift, bool covering) {
        float aspect = art_ ? art_->aspect(look, name) : 0;
        if (aspect <= 0) return;
        float dw = w * zoom, dh = dw / aspect;
        if (covering && dh < h * zoom) dh = h * zoom, dw = dh * aspect;
        picture(look, name, {float(vp.x) + w / 2, float(vp.y) + h - dh / 2 + lift}, dw, dh, dw, dh, 0,
                {255, 255, 255, 255});
    };
    // The zoom goes from 1.25 to 1 and is done at u = 0.625; the front layer starts 0.45 of the
    // height lower and is in place at about 0.45.
    layer("backdrop", 1.25f - 0.25f * ease(u * 1.6f), 0, true);
    layer("intro/front", 1, h * 0.45f * (1 - ease(u * 2.2f)), false);
    if (float aspect = art_ ? art_->aspect(look, "intro/heroes") : 0; aspect > 0) {
        // The slide runs from u = 0.2 to about 0.56, moving the centre from -0.4 to 0.5 of the
        // width. At 0.7 wide, the picture starts wholly off the left edge. Hops begin at u = 0.5
        // and rise up to 4% of the height.
        float t = ease((u - 0.2f) * 2.8f), hop = std::abs(std::sin(std::max(0.0f, u - 0.5f) * 18.0f)) * 0.04f * h;
        float hw = w * 0.7f, hh = hw / aspect;
        picture(look, "intro/heroes", {float(vp.x) + w * (-0.4f + 0.9f * t), float(vp.y) + h * 0.7f - hop}, hw, hh, hw,
                hh, 0, {255, 255, 255, 255});
    }
    // Opens from black over the first 12%: at u = 0.06 the cover is about half opaque.
    if (u < 0.12f) fill(SDL_FRect{float(vp.x), float(vp.y), w, h}, {0, 0, 0, Uint8(255 * (1 - u / 0.12f))});
    SDL_FRect bar{float(vp.x) + 0.1f * w, float(vp.y) + 0.92f * h, 0.8f * w * u, 12 * k};
    fill(bar, {255, 255, 255, 200});
}

// Takes a centre and size in reference pixels, and borrows a temporary Sprite so that outline()
// builds the rounded corners.
void SceneDrawer::box(SDL_Rect vp, float x, float y, float w, float h, SDL_Color c, float radius) {
    Mapper m = referenceMapper(vp);
    Sprite s;
    s.shape = Shape::RoundedRectangle;
    s.size = {w, h};
    s.cornerRadius = radius;
    std::vector<SDL_FPoint> pts;
    for (auto& p : outline(s)) pts.push_back(m.map(Vec2{x, y} + p));
    fill(pts, c);
}

// Fills the whole viewport, not just the reference rectangle, so the margins around a form are
// covered as well.
void SceneDrawer::cover(SDL_Rect vp, SDL_Color c) {
    fill(SDL_FRect{float(vp.x), float(vp.y), float(vp.w), float(vp.h)}, c);
}

void SceneDrawer::line(SDL_Rect vp, const std::string& text, float x, float y, float size, SDL_Color c,
                       bool rightToLeft) {
    Mapper m = referenceMapper(vp);
    int w = 0, h = 0;
    // Rendered at its final pixel size and copied one to one, centred on the point. Nothing
    // shrinks it to fit, so the caller's text has to suit the space.
    SDL_Texture* tex = textTexture(text, std::max(4, int(size * m.k)), c, rightToLeft, w, h);
    if (!tex) return;
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_FPoint p = m.map({x, y});
    SDL_FRect dst{p.x - float(w) / 2, p.y - float(h) / 2, float(w), float(h)};
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
}

bool saveScreenshot(Engine& engine, TextShaper& text, const std::string& artFolder, const std::string& png, int width,
                    int height, std::string& why) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        why = SDL_GetError();
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        why = SDL_GetError();
        SDL_FreeSurface(surface);
        return false;
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    {
        // The inner block ends the drawer and the drawings before the renderer is destroyed, while
        // their textures can still be released.
        Drawings art(artFolder);
        SceneDrawer drawer(r, text, &art);
        ScreenSize screen = engine.screen();
        screen.width = width;
        screen.height = height;
        // The view is worked out from the engine's screen, so it has to match the image before
        // drawing. The new size stays set after the call.
        engine.setScreen(screen);
        drawer.draw(engine, {0, 0, width, height});
    }
    // SDL may hold draw commands back; presenting carries them out, so the surface is complete
    // when savePng() reads it.
    SDL_RenderPresent(r);
    bool ok = savePng(surface, png, why);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace zubo::sdl
