// Every scene of the built-in content, with each of its panels open, on the
// phones and the window the game is made for, in both languages: every
// button is big enough for a thumb, on the screen and not under another
// button; every text fits its box, is drawn big enough to read and stands out
// from what it is drawn on. A failure names the scene, the object and what is
// wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/content_library.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/view.h"
#include "hosts/sdl/draw.h"
#include "hosts/sdl/drawings.h"
#include "hosts/sdl/text.h"
#include "menus/language_script.h"
#include "platform/media.h"
#include "platform/saved_data.h"
#include "platform/text_layout.h"

namespace zubo::sdl {
namespace {

struct Screen {
    int w, h;
};
const Screen kScreens[] = {{360, 640}, {390, 844}, {412, 915}, {768, 1024}, {1280, 800}};
const Screen kContrastScreen{390, 844};

// 48 px for a thumb and 14 px for a letter on a phone 390 px wide; a narrower
// phone scales them down with its width.
float narrow(const Screen& s) { return std::min(1.0f, float(s.w) / 390.0f); }

std::string path(const SceneObject& o) {
    std::string p = o.name();
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
    return p;
}

std::string number(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.0f", double(v));
    return b;
}

bool inside(const SceneObject& o, const SceneObject* scope) {
    if (!scope) return true;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (&t->object() == scope) return true;
    return false;
}

bool holdsInterface(const SceneObject& o) {
    if (o.get<Button>() || o.get<TextLabel>()) return true;
    for (int i = 0; i < o.transform().childCount(); ++i)
        if (holdsInterface(o.transform().child(i)->object())) return true;
    return false;
}

// Waiting to open: hidden, off the design rectangle, or shrunk away.
bool closed(const SceneObject& o) {
    Vec3 p = o.transform().localPosition();
    Vec2 s = o.transform().localScale();
    return !o.activeSelf() || std::abs(p.x) >= 1080 || std::abs(p.y) >= 1920 || s.x == 0 || s.y == 0;
}

struct Undo {
    SceneObject* o;
    bool active;
    Vec3 position;
    Vec2 scale;
};

// Opens `panel` (and every closed panel it sits in) where its animation would
// bring it: shown, at home, full size; the language rule runs as a panel's does.
std::vector<Undo> open(SceneObject& panel) {
    std::vector<Undo> undo;
    for (Transform* t = &panel.transform(); t && !t->object().get<Canvas>(); t = t->parent()) {
        SceneObject& o = t->object();
        if (o.tag() == "english" || o.tag() == "persian") continue;
        if (!closed(o)) continue;
        undo.push_back({&o, o.activeSelf(), t->localPosition(), t->localScale()});
        Vec3 p = t->localPosition();
        if (std::abs(p.x) >= 1080 || std::abs(p.y) >= 1920) t->setLocalPosition({0, 0, p.z});
        Vec2 s = t->localScale();
        if (s.x == 0 || s.y == 0) t->setLocalScale({1, 1});
        if (!o.activeSelf()) o.setActive(true);
    }
    LanguageScript::SetLanguageStatic();
    return undo;
}

void close(std::vector<Undo>& undo) {
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        it->o->transform().setLocalPosition(it->position);
        it->o->transform().setLocalScale(it->scale);
        it->o->setActive(it->active);
    }
}

bool pressable(const SceneObject& o) {
    const Button* b = o.get<Button>();
    return b && !b->onClick.empty();
}

// A label on a button that cannot be pressed now is drawn greyed on purpose.
bool disabled(const SceneObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* b = t->object().get<Button>()) return !b->interactable;
    return false;
}

double luminance(double r, double g, double b) {
    auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

class Checker {
public:
    // One renderer for the whole run: the drawings keep their textures, which
    // belong to the renderer that made them.
    Checker(TextShaper& text, Drawings& art)
        : text_(text),
          art_(art),
          surface_(SDL_CreateRGBSurfaceWithFormat(0, kContrastScreen.w, kContrastScreen.h, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)) {}
    ~Checker() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;

    void check(HeadlessHost& host, const std::string& scene, const Screen& screen, const std::string& language,
               const SceneObject* scope) {
        Engine& e = host.engine();
        View v = View::of(e);
        const std::string where = scene + " [" + language + " " + std::to_string(screen.w) + "x" +
                                  std::to_string(screen.h) + "]: ";
        for (Component* c : e.components()) {
            if (!c->isActiveAndEnabled() || !canvasOf(c->object()) || !inside(c->object(), scope)) continue;
            if (auto* b = dynamic_cast<Button*>(c)) checkButton(e, v, *b, screen, where);
            if (auto* t = dynamic_cast<TextLabel*>(c)) checkLabel(v, *t, screen, where);
        }
        if (screen.w == kContrastScreen.w && screen.h == kContrastScreen.h) checkContrast(e, v, where, scope);
    }

    // An open panel's dim darkens the whole screen, and everything of its
    // scene outside the panel is drawn under it.
    void checkDim(HeadlessHost& host, const std::string& scene, const Screen& screen, const SceneObject& panel) {
        Engine& e = host.engine();
        View v = View::of(e);
        const std::string where = scene + " [" + std::to_string(screen.w) + "x" + std::to_string(screen.h) + "]: ";
        for (Sprite* dim : panel.getAllInChildren<Sprite>()) {
            if (dim->object().name() != "Dim" || !inside(dim->object(), &panel)) continue;
            auto over = drawOrder(*dim);
            if (!over) continue;
            const SceneObject& o = dim->object();
            Vec2 c = designPosition(v, o), sc = o.transform().lossyScale(), st = designStretch(v, o);
            float w = std::abs(dim->size.x * sc.x * st.x), h = std::abs(dim->size.y * sc.y * st.y);
            if (c.x - w / 2 > 1 || c.x + w / 2 < v.design.x - 1 || c.y - h / 2 > 1 || c.y + h / 2 < v.design.y - 1)
                report(where + path(o) + ": the dim leaves part of the screen undimmed");
            for (Component* other : e.components()) {
                if (inside(other->object(), &panel) || waiting(other->object())) continue;
                if (auto at = drawOrder(*other); at && !(*at < *over))
                    report(where + path(other->object()) + " is drawn over " + path(o));
            }
        }
    }

    std::vector<std::string> problems;

private:
    // Inside a panel that is not open: not on the screen.
    static bool waiting(const SceneObject& o) {
        for (const Transform* t = &o.transform(); t && !t->object().get<Canvas>(); t = t->parent())
            if (closed(t->object())) return true;
        return false;
    }

    // The same fault on several screens is told once, with the first screen it was seen on.
    void report(const std::string& what) {
        std::string key = what;
        size_t open = key.find(" ["), close = key.find("]: ");
        if (open != std::string::npos && close != std::string::npos) key.erase(open, close + 1 - open);
        // and the levels that share the level frame share its faults: told for the first level.
        size_t scene = std::min(key.find(" with "), key.find(": "));
        if (key.rfind("Level", 0) == 0)
            for (size_t i = 5; i < scene && i < key.size(); ++i)
                if (key[i] >= '0' && key[i] <= '9') key[i] = '#';
        if (seen_.insert(key).second) problems.push_back(what);
    }

    void checkButton(Engine& e, const View& v, Button& b, const Screen& screen, const std::string& where) {
        // A panel's card takes the taps behind it: it is no button of its own.
        if (!b.interactable || b.onClick.empty()) return;
        const SceneObject& o = b.object();
        Vec2 c = designPosition(v, o), s = o.transform().lossyScale(), st = designStretch(v, o);
        float w = std::abs(b.size.x * s.x * st.x), h = std::abs(b.size.y * s.y * st.y);
        if (w < 1 || h < 1) return;
        // Wholly off the screen: not shown (a panel inside this one, still closed).
        if (c.x + w / 2 < 0 || c.x - w / 2 > v.design.x || c.y + h / 2 < 0 || c.y - h / 2 > v.design.y) return;
        const float slack = 2;
        if (c.x - w / 2 < -slack || c.x + w / 2 > v.design.x + slack || c.y - h / 2 < -slack ||
            c.y + h / 2 > v.design.y + slack)
            report(where + path(o) + ": button reaches past the edge of the screen");
        float side = std::min(w, h) * v.screenPixels, need = 48 * narrow(screen);
        if (side + 0.5f < need)
            report(where + path(o) + ": button is " + number(w * v.screenPixels) + "x" + number(h * v.screenPixels) +
                   " px, a thumb needs " + number(need) + " px");
        Button* top = buttonAt(e, c);
        if (top && top != &b) report(where + path(o) + ": button is under " + path(top->object()));
    }

    void checkLabel(const View& v, const TextLabel& t, const Screen& screen, const std::string& where) {
        if (t.text.empty()) return;
        const SceneObject& o = t.object();
        Vec2 c = designPosition(v, o);
        if (c.x < 0 || c.y < 0 || c.x > v.design.x || c.y > v.design.y) return;
        Vec2 s = o.transform().lossyScale(), st = designStretch(v, o);
        if (std::abs(s.y) < 0.05f) return;
        TextLayout lay = layOutText(t, text_);
        if (!lay.fits) report(where + path(o) + ": \"" + t.text + "\" does not fit its box");
        float px = lay.fontSize * std::abs(s.y * st.y) * v.screenPixels, need = 14 * narrow(screen);
        if (px + 0.25f < need)
            report(where + path(o) + ": \"" + t.text + "\" is drawn " + number(px) + " px high, " + number(need) +
                   " px needed");
    }

    // Drawn without any text, the pixels behind each label's lines are what it stands on.
    void checkContrast(Engine& e, const View& v, const std::string& where, const SceneObject* scope) {
        struct Shown {
            TextLabel* label;
            std::string text;
        };
        std::vector<Shown> labels;
        for (Component* c : e.components())
            if (auto* t = dynamic_cast<TextLabel*>(c))
                if (t->isActiveAndEnabled() && !t->text.empty() && canvasOf(t->object())) labels.push_back({t, t->text});
        for (auto& l : labels) l.label->text.clear();
        const Screen s = kContrastScreen;
        SDL_Surface* surface = surface_;
        {
            SceneDrawer drawer(renderer_, text_, &art_);
            drawer.draw(e, {0, 0, s.w, s.h});
        }
        SDL_RenderPresent(renderer_);
        for (auto& l : labels) l.label->text = l.text;
        for (auto& l : labels) {
            const TextLabel& t = *l.label;
            const SceneObject& o = t.object();
            if (!inside(o, scope) || t.color.a < 0.5f || disabled(o)) continue;
            Vec2 c = designPosition(v, o), sc = o.transform().lossyScale(), st = designStretch(v, o);
            if (std::abs(sc.y) < 0.05f) continue;
            TextLayout lay = layOutText(t, text_);
            float boxW = t.size.x, w = std::min(lay.width, boxW > 0 ? boxW : lay.width), h = lay.height;
            float x0 = c.x - w / 2 * std::abs(sc.x * st.x);
            if (t.align == TextAlign::Left) x0 = c.x - boxW / 2 * std::abs(sc.x * st.x);
            if (t.align == TextAlign::Right) x0 = c.x + (boxW / 2 - w) * std::abs(sc.x * st.x);
            float x1 = x0 + w * std::abs(sc.x * st.x), y0 = c.y - h / 2 * std::abs(sc.y * st.y),
                  y1 = c.y + h / 2 * std::abs(sc.y * st.y);
            double sr = 0, sg = 0, sb = 0;
            int n = 0;
            const Uint32* px = static_cast<const Uint32*>(surface->pixels);
            for (float y = y0; y <= y1; y += 3)
                for (float x = x0; x <= x1; x += 3) {
                    int sx = int(x * v.screenPixels), sy = int((v.design.y - y) * v.screenPixels);
                    if (sx < 0 || sy < 0 || sx >= s.w || sy >= s.h) continue;
                    Uint8 pr, pg, pb;
                    SDL_GetRGB(px[sy * (surface->pitch / 4) + sx], surface->format, &pr, &pg, &pb);
                    sr += pr, sg += pg, sb += pb;
                    ++n;
                }
            if (n == 0) continue;
            double br = sr / n / 255, bg = sg / n / 255, bb = sb / n / 255;
            double ratio = contrast(luminance(t.color.r, t.color.g, t.color.b), luminance(br, bg, bb));
            if (ratio < 4.5) {
                char b[96];
                std::snprintf(b, sizeof b, ": contrast %.1f:1 against what it stands on (#%02x%02x%02x)", ratio,
                              int(br * 255), int(bg * 255), int(bb * 255));
                report(where + path(o) + ": \"" + t.text + "\"" + b);
            }
        }
    }

    TextShaper& text_;
    Drawings& art_;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::set<std::string> seen_;
};

TEST(ScreenLayout, EveryButtonAndTextOfEveryScenePassesOnEveryScreen) {
    TextShaper text;
    if (!text.ready()) GTEST_SKIP() << "no fonts here: " << text.problem();
    const std::string root = std::string(ZUBO_SOURCE_DIR) + "/content";
    content::ContentLibrary lib(root);
    lib.load();
    Drawings art(root + "/art");
    Checker checker(text, art);
    int poses = 0;
    for (const std::string language : {"english", "persian"})
        for (const Screen& screen : kScreens)
            for (size_t i = 0; i < lib.scenes().size(); ++i) {
                HeadlessOptions o;
                o.screen = {screen.w, screen.h};
                HeadlessHost host(o);
                host.store().setString("language", language);
                host.engine().setSceneList(lib.sceneEntries());
                const std::string scene = lib.scenes()[i].name;
                ASSERT_TRUE(host.engine().loadSceneNow(int(i))) << scene;
                host.frames(2);
                checker.check(host, scene, screen, language, nullptr);
                ++poses;
                std::vector<SceneObject*> panels;
                for (SceneObject* obj : host.engine().allObjects())
                    // A button shown in place of another (the language switch) is no panel; a
                    // card that only takes the taps behind it (a boss's pop-up) is one.
                    if (canvasOf(*obj) && !obj->get<Canvas>() && !pressable(*obj) && obj->tag() != "english" &&
                        obj->tag() != "persian" && closed(*obj) && holdsInterface(*obj))
                        panels.push_back(obj);
                // Every dim, with the panel or pop-up it darkens for open.
                for (SceneObject* obj : host.engine().allObjects()) {
                    if (language != "english" || obj->name() != "Dim" || !canvasOf(*obj)) continue;
                    SceneObject* panel = obj->transform().parent() ? &obj->transform().parent()->object() : obj;
                    for (Transform* t = panel->transform().parent(); t && !t->object().get<Canvas>(); t = t->parent())
                        if (closed(t->object())) panel = &t->object();
                    std::vector<Undo> undo = open(*panel);
                    checker.checkDim(host, scene + " with " + path(*panel) + " open", screen, *panel);
                    close(undo);
                }
                for (SceneObject* panel : panels) {
                    std::vector<Undo> undo = open(*panel);
                    checker.check(host, scene + " with " + path(*panel) + " open", screen, language, panel);
                    close(undo);
                    ++poses;
                }
            }
    std::ostringstream out;
    for (size_t k = 0; k < checker.problems.size() && k < 400; ++k) out << "\n  " << checker.problems[k];
    EXPECT_TRUE(checker.problems.empty()) << checker.problems.size() << " problems in " << poses << " views:" << out.str();
    EXPECT_GT(poses, 2000);
}

}  // namespace
}  // namespace zubo::sdl
