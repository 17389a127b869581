/*
 * Runs the game in an SDL window and supplies the engine with sound, vibration, notifications and
 * the other device services. The start does two jobs side by side: the window and its renderer
 * open while the services, the engine and the first frame are prepared without them, and the two
 * meet before the renderer is attached to the drawer. Each turn() then follows the window's size,
 * hands pending events to the engine, steps it and draws. Sound, gamepads, haptics and sensors
 * open after the first frame is presented. Teardown has a fixed order, because the drawer, the
 * textures and the event filter point into other parts.
 */
#include "hosts/sdl/sdl_host.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>

#include "hosts/headless/view.h"
#include "hosts/sdl/device_overlay.h"
#include "hosts/sdl/draw.h"
#include "hosts/sdl/late_libraries.h"
#include "hosts/sdl/text.h"
#include "platform/alongside.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/log.h"
#include "platform/media.h"
#include "platform/random.h"
#include "platform/saved_data.h"

namespace zubo::sdl {

bool displayAvailable(std::string& why) {
#if defined(__linux__) && !defined(__ANDROID__)
    // Asked first, so a machine without one gets one quiet line, not driver noise.
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as unset. A forced driver passes this check without
    // a display, but the offscreen and dummy drivers are still turned down below.
    if (!(x && *x) && !(w && *w) && !(forced && *forced)) {
        why = "DISPLAY and WAYLAND_DISPLAY are not set";
        return false;
    }
#endif
    // When video is already running its driver is not looked at, so a caller that started one
    // itself gets true.
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = SDL_GetError();
        return false;
    }
    // The name is taken before the subsystem closes, since SDL has no current driver to name
    // afterwards.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        why = "only the " + driver + " video driver is available";
        return false;
    }
    // Kept open: the window comes next, and connecting to the display again
    // would cost the start as much as this did.
    return true;
}

namespace {

// Sounds from recipes, one mixer channel per playing source. The device opens
// after the first frame (open()); what was asked to play before then starts
// at that moment.
class MixerSink final : public AudioSink {
public:
    explicit MixerSink(const SdlOptions& o) : options_(o) {}
    void open() {
        if (opened_) return;
        // Set before the waiting sounds are replayed below, because play() only queues while this
        // is false.
        opened_ = true;
        if (!SDL_WasInit(SDL_INIT_AUDIO)) SDL_InitSubSystem(SDL_INIT_AUDIO);
        std::string why;
        if (!mix_.load(why))
            std::fprintf(stderr, "zubo: no sound: %s\n", why.c_str());
        else
            ok_ = mix_.openAudio(44100, AUDIO_S16SYS, 1, 1024) == 0;
        if (ok_) mix_.allocateChannels(24);
        // Moved out before the loop: play() calls stop(), which erases from pending_ and would
        // break an iteration over it. Without a working device the waiting sounds are dropped.
        auto waiting = std::move(pending_);
        pending_.clear();
        if (ok_)
            for (auto& [source, p] : waiting) play(*source, p.first, p.second);
    }
    ~MixerSink() override {
        // Without a device make() returns null, so there are no chunks to free and no mixer to
        // close.
        if (!ok_) return;
        // Everything is silenced first, so the mixer no longer reads chunks and samples that are
        // about to go.
        mix_.haltChannel(-1);
        for (auto& [p, ch] : playing_) freeChunk(ch);
        mix_.closeAudio();
    }
    // Before open() only the latest request of each source is kept. After it, a source has one
    // sound at a time: the old one is stopped and its chunk freed before the new one is made.
    void play(AudioPlayer& source, const std::string& clip, float from) override {
        if (!opened_) {
            pending_[&source] = {clip, from};
            return;
        }
        stop(source);
        Mix_Chunk* chunk = make(source, clip, from);
        if (!chunk) return;
        bool loop = source.loop || (options_.loops && options_.loops(clip));
        int ch = mix_.playChannelTimed(-1, chunk, loop ? -1 : 0, -1);
        if (ch < 0) {
            // No channel was free. The mixer did not take the chunk, so it is released here and
            // the source stays silent.
            mix_.freeChunk(chunk);
            return;
        }
        // Volume belongs to the channel, which may still have the level of the sound before, so it
        // is set for each new sound. A source volume of 0.5 gives 64 of 128.
        mix_.volume(ch, int(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        playing_[&source] = {ch, chunk};
    }
    // One-shots overlap freely and never loop. They are not queued: before open() `ok_` is false,
    // so make() returns null and the sound is skipped.
    void playOneShot(AudioPlayer& source, const std::string& clip) override {
        Mix_Chunk* chunk = make(source, clip, 0);
        if (!chunk) return;
        int ch = mix_.playChannelTimed(-1, chunk, 0, -1);
        if (ch >= 0) mix_.volume(ch, int(std::clamp(source.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        // Recorded even when no channel was free (ch is -1), as the sweep right after frees such a
        // chunk.
        oneShots_.push_back({ch, chunk});
        sweep();
    }
    // No position is kept here, so going on from the same place takes a new play() with its
    // `from`.
    void pause(AudioPlayer& source) override { stop(source); }
    void stop(AudioPlayer& source) override {
        pending_.erase(&source);
        auto it = playing_.find(&source);
        if (it == playing_.end()) return;
        if (mix_.getChunk(it->second.channel) == it->second.chunk) mix_.haltChannel(it->second.channel);
        freeChunk(it->second);
        playing_.erase(it);
    }

private:
    struct Playing {
        int channel;
        Mix_Chunk* chunk;
    };
    // A channel is reused once its sound ends, so it is halted only while it still has this very
    // chunk; otherwise another source's sound would be cut off.
    void freeChunk(Playing& p) {
        if (p.channel >= 0 && mix_.getChunk(p.channel) == p.chunk) mix_.haltChannel(p.channel);
        mix_.freeChunk(p.chunk);
    }
    // Frees one-shots that have ended, whose channel has gone to another chunk, or that never got
    // one. It runs only when a new one-shot is played, so the last ones wait until then.
    void sweep() {
        for (auto it = oneShots_.begin(); it != oneShots_.end();)
            if (it->channel < 0 || !mix_.playing(it->channel) || mix_.getChunk(it->channel) != it->chunk) {
                mix_.freeChunk(it->chunk);
                it = oneShots_.erase(it);
            } else {
                ++it;
            }
    }
    // Each clip is synthesised once and kept. Chunks point straight into these samples, so entries
    // must not be erased or changed while the sink lives. Null when there is no synthesiser or it
    // returned nothing.
    const std::vector<Sint16>* samples(const std::string& clip) {
        auto it = cache_.find(clip);
        if (it != cache_.end()) return &it->second;
        if (!options_.synthesize) return nullptr;
        std::vector<float> f = options_.synthesize(clip);
        if (f.empty()) return nullptr;
        std::vector<Sint16> s(f.size());
        // Full scale becomes 30000 rather than 32767, which leaves room for samples up to about
        // 1.09 before a Sint16 overflows.
        for (size_t i = 0; i < f.size(); ++i) s[i] = Sint16(std::lround(f[i] * 30000));
        return &cache_.emplace(clip, std::move(s)).first->second;
    }
    Mix_Chunk* make(AudioPlayer& source, const std::string& clip, float from) {
        if (!ok_) return nullptr;
        const auto* s = samples(clip);
        if (!s) return nullptr;
        // 88200 samples are 2 seconds. The rate, the 16-bit format and the single channel must
        // match openAudio(), because a quick-loaded chunk is not converted.
        source.clipLength = float(s->size()) / 44100.0f;
        // A `from` of 0.5 starts at sample 22050. A negative one starts at 0, and one at or past
        // the end starts the clip over.
        size_t start = std::min(s->size(), size_t(std::max(0.0f, from) * 44100));
        if (start >= s->size()) start = 0;
        // A quick-loaded chunk does not copy: the cached samples outlive the chunk.
        return mix_.quickLoadRaw(reinterpret_cast<Uint8*>(const_cast<Sint16*>(s->data() + start)),
                                 Uint32((s->size() - start) * sizeof(Sint16)));
    }
    // Held by reference, so the options must outlive the sink; State passes its own copy, declared
    // before the sink and so destroyed after it.
    const SdlOptions& options_;
    MixerLibrary mix_;
    bool opened_ = false;
    bool ok_ = false;
    // open() dereferences these keys, so a source that goes away before then must be stopped
    // first.
    std::map<AudioPlayer*, std::pair<std::string, float>> pending_;
    std::map<std::string, std::vector<Sint16>> cache_;
    std::map<AudioPlayer*, Playing> playing_;
    std::vector<Playing> oneShots_;
};

class DesktopVibration final : public Vibration {
public:
    // The haptic device is looked for at the first vibration, not at the start, and again at later
    // ones while none is open. One that cannot rumble is closed, and the gamepad is used instead.
    void vibrate(int milliseconds) override {
        if (!haptic_ && SDL_NumHaptics() > 0) {
            haptic_ = SDL_HapticOpen(0);
            if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
                SDL_HapticClose(haptic_);
                haptic_ = nullptr;
            }
        }
        if (haptic_) {
            SDL_HapticRumblePlay(haptic_, 0.6f, Uint32(milliseconds));
            return;
        }
        if (pad) SDL_GameControllerRumble(pad, 0x8000, 0x8000, Uint32(milliseconds));
    }
    ~DesktopVibration() override {
        if (haptic_) SDL_HapticClose(haptic_);
    }
    // Borrowed: turn() opens and closes the pad and keeps this pointer in step with its own.
    SDL_GameController* pad = nullptr;

private:
    SDL_Haptic* haptic_ = nullptr;
};

class DesktopUrls final : public UrlOpener {
public:
    void open(const std::string& url) override { SDL_OpenURL(url.c_str()); }
};

class DesktopApp final : public AppControl {
public:
    void quit() override { quitAsked = true; }
    bool quitAsked = false;
};

// Notifications kept in the data folder; shown on the log and the window
// title when due while the game runs, and at the next start.
class DesktopNotifications final : public Notifications {
public:
    // Reads what save() wrote, two lines for each notification: the fire time in ticks and the
    // title, then the text. Reading ends at the first entry that does not parse.
    DesktopNotifications(std::string file, LocalClock& clock, Log& log) : file_(std::move(file)), clock_(clock), log_(log) {
        std::ifstream in(file_);
        std::string title, text;
        long long when;
        while (in >> when && std::getline(in >> std::ws, title) && std::getline(in, text))
            pending_.push_back({title, text, DateTime{int64_t(when)}});
    }
    void registerChannel(const NotificationChannel&) override {}
    int send(const Notification& n, const std::string&) override {
        pending_.push_back(n);
        save();
        return int(pending_.size());
    }
    void cancelAll() override {
        pending_.clear();
        save();
    }
    // Shows what is due; the title text for the window, or "".
    std::string due() {
        // When several are due at once each is logged, but only the last one's text is returned
        // for the window title.
        std::string shown;
        DateTime now = clock_.now();
        for (auto it = pending_.begin(); it != pending_.end();)
            if (it->fireTime.ticks <= now.ticks) {
                log_.info("Notification: " + it->title + ": " + it->text);
                shown = it->title + ": " + it->text;
                it = pending_.erase(it);
                // Saved at each removal, so a notification already shown does not come back at the
                // next start.
                save();
            } else {
                ++it;
            }
        return shown;
    }

private:
    void save() {
        std::ofstream out(file_, std::ios::trunc);
        for (auto& n : pending_) out << n.fireTime.ticks << ' ' << n.title << '\n' << n.text << '\n';
    }
    std::string file_;
    LocalClock& clock_;
    Log& log_;
    std::vector<Notification> pending_;
};

// What the event filter is given as its data. It must stay at one address and outlive the filter,
// which State ensures by living on the heap and removing the filter first in its destructor.
struct BackgroundWatch {
    Engine* engine = nullptr;
};

// Runs inside the event pump: a phone may stop the process right after it.
int SDLCALL backgroundFilter(void* data, SDL_Event* e) {
    auto* w = static_cast<BackgroundWatch*>(data);
    if (!w->engine) return 1;
    // The engine is paused here rather than in turn(), which may not run again in time. Returning
    // 0 drops the event from the queue as dealt with; 1 leaves it for turn() to poll.
    if (e->type == SDL_APP_WILLENTERBACKGROUND || e->type == SDL_APP_DIDENTERBACKGROUND) {
        w->engine->pause(true);
        return 0;
    }
    if (e->type == SDL_APP_DIDENTERFOREGROUND) {
        w->engine->pause(false);
        return 0;
    }
    if (e->type == SDL_APP_TERMINATING) {
        w->engine->quit();
        return 0;
    }
    return 1;
}

// Leaves `out` untouched and returns false for a key the game does not use. A phone's back button
// arrives as SDLK_AC_BACK and acts as Escape.
bool keyOf(SDL_Keycode k, Key& out) {
    switch (k) {
        case SDLK_RIGHT: out = Key::Right; return true;
        case SDLK_LEFT: out = Key::Left; return true;
        case SDLK_UP: out = Key::Up; return true;
        case SDLK_DOWN: out = Key::Down; return true;
        case SDLK_w: out = Key::W; return true;
        case SDLK_a: out = Key::A; return true;
        case SDLK_s: out = Key::S; return true;
        case SDLK_d: out = Key::D; return true;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: out = Key::Escape; return true;
        case SDLK_SPACE: out = Key::Space; return true;
        case SDLK_RETURN: out = Key::Enter; return true;
        case SDLK_z: out = Key::Z; return true;
        case SDLK_BACKSPACE: out = Key::Backspace; return true;
        default: return false;
    }
}

// Shrinks width x height, keeping its shape, to the part of the first display
// a window may use (leaving room for the title bar); unchanged when it fits
// or the display cannot tell.
void fitInsideDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const double roomW = usable.w * 0.95, roomH = usable.h * 0.92;
    // A 1080x1920 window on a usable area of 1920x1040 has room for 1824x956.8, so the scale is
    // min(1, 1.69, 0.498) and the window becomes 538x956. The 1.0 keeps a small window from being
    // enlarged.
    const double scale = std::min({1.0, roomW / width, roomH / height});
    width = std::max(16, int(width * scale));
    height = std::max(16, int(height * scale));
}

}  // namespace

// Everything a running window holds, on the heap, so that the browser can
// call turn() once per animation frame after the caller's stack is gone.
struct WindowRun::State {
    // Members are initialised in their declared order, not the order of this list, so moving a
    // declaration can break the start: SDL and the log's sink must be ready before what follows
    // uses them.
    explicit State(const SdlOptions& o)
        : options(o),
          sdlStarted(startSdl()),
          logReady((log.setSink([](const LogLine& l) {
                        std::fprintf(l.level == LogLevel::Error ? stderr : stdout, "%s\n", l.text.c_str());
                    }),
                    true)),
          random{uint64_t(SDL_GetPerformanceCounter())},
          notifications(options.dataDir + "/notifications.txt", clock, log),
          audio(options),
          device(options.dataDir + "/consent.txt", log),
          viewport{0, 0, options.windowWidth, options.windowHeight} {
        // Leaves `ok` false and the engine and store empty; the destructor checks for both.
        if (!sdlStarted) return;
        // The game gets ready beside the window: making the GL renderer is
        // most of a start, and none of the game's own work needs it.
        auto rasteriser = alongside([] { openSvgRasteriser(); });
        // Until game.get() returns, the members prepareGame() fills belong to it, and the window
        // and renderer belong to this side. Neither may touch the other's.
        auto game = alongside([this] { prepareGame(); });
        int width = options.windowWidth, height = options.windowHeight;
        if (options.shrinkToDisplay) fitInsideDisplay(width, height);
        window = SDL_CreateWindow("Zubo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Falls back to whatever renderer SDL can offer, perhaps without vsync, when the
        // accelerated one fails.
        if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, 0);
        // Copied at once, as later SDL calls may replace the message before it is printed.
        std::string windowProblem = !window ? SDL_GetError() : !renderer ? SDL_GetError() : "";
        try {
            // Waits for the game to be ready and rethrows what its start threw. The destructor
            // does not run for an object whose constructor throws, so the window and renderer are
            // released by hand.
            game.get();
        } catch (...) {
            // The game could not start (its content is broken): the caller reports why.
            if (renderer) SDL_DestroyRenderer(renderer);
            if (window) SDL_DestroyWindow(window);
            renderer = nullptr;
            window = nullptr;
            throw;
        }
        if (!window || !renderer) {
            std::fprintf(stderr, "zubo: cannot open a window: %s\n", windowProblem.c_str());
            return;
        }
        drawer->attach(renderer);
        watch.engine = enginePtr.get();
        // Installed only now, when the engine is complete, so a background event cannot reach one
        // that is half made.
        SDL_SetEventFilter(backgroundFilter, &watch);
        last = SDL_GetPerformanceCounter();
        ok = true;
    }

    // All of the start that needs no window: the services, the engine, the
    // first scene and its first frame, and the texts that frame shows.
    void prepareGame() {
        store.emplace(options.dataDir + "/zubo.db", log);
        const auto tell = [](SaveTrouble t) {
            if (t != SaveTrouble::None) std::fprintf(stderr, "zubo: %s\n", saveTroubleText(t, false).c_str());
        };
        // Trouble from opening the store came before there was a listener, so it is told here
        // once; the listener hears of later changes.
        tell(store->trouble());
        store->setTroubleListener(tell);
        services.emplace(*store, clock, random, log);
        services->provide<Notifications>(notifications);
        services->provide<Vibration>(vibration);
        services->provide<UrlOpener>(urls);
        services->provide<AppControl>(app);
        services->provide<AudioSink>(audio);
        device.provide(*services);
        if (options.provide) options.provide(*services);
        text = std::make_unique<TextShaper>(options.dataDir.empty() ? std::string() : options.dataDir + "/fonts.txt");
        if (!text->problem().empty()) log.error("Text: " + text->problem());
        art = std::make_unique<Drawings>(options.artFolder);
        // Made without a renderer, so drawing below only prepares texts and pictures. The
        // constructor attaches the real one after game.get().
        drawer = std::make_unique<SceneDrawer>(nullptr, *text, art.get());
        drawer->quickStart(true);
        enginePtr = std::make_unique<Engine>(*services);
        Engine& engine = *enginePtr;
        engine.setScreen({options.windowWidth, options.windowHeight});
        engine.setBackKey([](Engine& e) { pressBack(e); });
        // Out and in, with a frame or two of a slow phone between, within 0.3 s.
        engine.setSceneFade(0.1f);
        if (options.start) options.start(engine);
        notifications.due();
        // Taken again just before the step, so the first frame gets a time close to zero and not
        // the time spent loading.
        last = SDL_GetPerformanceCounter();
        step(double(SDL_GetPerformanceCounter() - last) / double(SDL_GetPerformanceFrequency()));
        // Tells the first turn() to draw this frame instead of stepping again.
        steppedAhead = true;
        // The window is expected at the size asked for; if it opens otherwise,
        // the texts are shaped again at their real size.
        viewport = {0, 0, options.windowWidth, options.windowHeight};
        drawer->draw(engine, viewport);
        device.draw(*drawer, viewport);
        drawSaveTrouble();
    }

    // While progress cannot be saved, one line over everything says why.
    void drawSaveTrouble() {
        // Asked anew at each draw, so the line goes away once saving works again.
        const SaveTrouble trouble = store->trouble();
        if (trouble == SaveTrouble::None) return;
        const bool persian = store->getString("language") == "persian";  // the game's language setting
        // In design pixels with y up, the box reaches from 10 to 1070 across and from 1862 to 1918
        // in height, with the text centred in it.
        drawer->box(viewport, 540, 1890, 1060, 56, SDL_Color{48, 24, 24, 230}, 0.3f);
        drawer->line(viewport, saveTroubleText(trouble, persian), 540, 1890, 28, SDL_Color{255, 255, 255, 255},
                     persian);
    }

    // One step of the game: the device's own screens, then an engine frame.
    void step(double dt) {
        // The device's forms go on while the engine is paused, so they can still be answered.
        device.advance(*services, dt);
        if (!enginePtr->paused()) enginePtr->frame(dt);
        // A quit asked for by the game is only noted by DesktopApp and carried out here, after the
        // frame, so the engine is not ended in the middle of one.
        if (app.quitAsked) enginePtr->quit();
    }

    ~State() {
        if (enginePtr) {
            // The filter goes first, since it points at the engine destroyed just below. The
            // engine in turn goes while the services and the store it uses still exist.
            SDL_SetEventFilter(nullptr, nullptr);
            if (pad) SDL_GameControllerClose(pad);
            enginePtr.reset();
        }
        if (gyro) SDL_SensorClose(gyro);
        // The drawer refers to the drawings and the text shaper, and textures must be destroyed
        // before their renderer, so the order is drawer, drawings, text, renderer, window.
        drawer.reset();
        art.reset();
        text.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        // Committed after the engine is gone, so anything written while it closed is included.
        if (store) store->commit();
        if (sdlStarted) SDL_Quit();
    }

    static bool startSdl() {
        // Fingers are handled by their own events in turn(). With SDL's made-up mouse events as
        // well, one touch would press twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        // Sound, gamepads, haptics and sensors wait for the first frame (see
        // turn()): opening and enumerating devices would hold the window back.
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "zubo: cannot start SDL: %s\n", SDL_GetError());
            return false;
        }
        return true;
    }

    // Mouse positions come in window pixels, the screen size the engine holds.
    Vec2 toDesign(float wx, float wy) const { return View::of(enginePtr->screen(), nullptr).fromScreen(wx, wy); }
    // The device's own forms are laid out in the reference rectangle, centred.
    Vec2 toReference(Vec2 design) const {
        // Takes off half of what the screen's design area has beyond the reference. With a
        // reference of 1080x1920 and a design area of 1080x2340, the shift is (0, 210) and (540,
        // 1170) becomes (540, 960).
        return design - (View::of(enginePtr->screen(), nullptr).design - View::reference) / 2;
    }
    // The screen follows the window; the safe-area insets are the page's to set.
    void followWindow() {
        // On a high-density screen the two sizes differ: a window of 800x600 may have an output of
        // 1600x1200. The engine gets the first, which mouse positions use, and the viewport the
        // second, which drawing uses.
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        if (ww <= 0 || wh <= 0) ww = ow, wh = oh;
        // Changed from a copy of the current screen, so fields not set here, such as the insets,
        // are kept.
        ScreenSize s = enginePtr->screen();
        s.width = ww;
        s.height = wh;
        // A touch screen may be found after the window opened.
        s.touch = options.touchScreen ? options.touchScreen() : SDL_GetNumTouchDevices() > 0;
        enginePtr->setScreen(s);
        viewport = {0, 0, ow, oh};
    }

    // One turn of the loop: events, one engine frame, drawing. False once the game has quit.
    bool turn() {
        Engine& engine = *enginePtr;
        if (engine.hasQuit()) return false;
        // Before the events, so their positions are converted with the window's present size.
        followWindow();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: engine.quit(); break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) engine.pause(true);
                    if (e.window.event == SDL_WINDOWEVENT_RESTORED) engine.pause(false);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (device.showing()) break;  // the device's own screen takes the pointer
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        pointer.press(engine, toDesign(float(e.button.x), float(e.button.y)));
                    break;
                case SDL_MOUSEBUTTONUP:
                    // A form is answered on release, and the game does not see that release.
                    if (device.showing()) {
                        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                            device.tap(toReference(toDesign(float(e.button.x), float(e.button.y))));
                        break;
                    }
                    if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                        pointer.release(engine, toDesign(float(e.button.x), float(e.button.y)));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID)
                        pointer.move(engine, toDesign(float(e.motion.x), float(e.motion.y)));
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERUP:
                case SDL_FINGERMOTION: {
                    const View v = View::of(engine.screen(), nullptr);
                    // Finger positions run from 0 to 1 with y down. In a 1080x1920 design area,
                    // (0.25, 0.25) becomes (270, 1440).
                    Vec2 p{e.tfinger.x * v.design.x, (1 - e.tfinger.y) * v.design.y};
                    if (device.showing()) {
                        if (e.type == SDL_FINGERUP) device.tap(toReference(p));
                        break;
                    }
                    if (e.type == SDL_FINGERDOWN) pointer.press(engine, p);
                    else if (e.type == SDL_FINGERUP) pointer.release(engine, p);
                    else pointer.move(engine, p);
                    break;
                }
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    Key k;
                    // Repeats of a held key are skipped, so the engine sees one press and one
                    // release.
                    if (e.key.repeat || !keyOf(e.key.keysym.sym, k)) break;
                    if (e.type == SDL_KEYDOWN) engine.input().pressKey(k);
                    else engine.input().releaseKey(k);
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED:
                    // Only one pad is used at a time; others are ignored while it is open. Here
                    // `which` is a device index, but in the removal event it is an instance id,
                    // hence the different lookup there.
                    if (!pad) vibration.pad = pad = SDL_GameControllerOpen(e.cdevice.which);
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == e.cdevice.which) {
                        SDL_GameControllerClose(pad);
                        vibration.pad = pad = nullptr;
                    }
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP: {
                    Key k;
                    bool known = true;
                    switch (e.cbutton.button) {
                        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: k = Key::Right; break;
                        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: k = Key::Left; break;
                        case SDL_CONTROLLER_BUTTON_DPAD_UP: k = Key::Up; break;
                        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: k = Key::Down; break;
                        case SDL_CONTROLLER_BUTTON_B: k = Key::Escape; break;
                        case SDL_CONTROLLER_BUTTON_A: k = Key::Enter; break;
                        case SDL_CONTROLLER_BUTTON_X: k = Key::PadX; break;
                        default: known = false; k = Key::Space;
                    }
                    if (!known) break;
                    if (e.type == SDL_CONTROLLERBUTTONDOWN) engine.input().pressKey(k);
                    else engine.input().releaseKey(k);
                    break;
                }
                case SDL_CONTROLLERAXISMOTION: {
                    // The left stick past half way is an arrow key, pressed once.
                    const float v = float(e.caxis.value) / 32767.0f;
                    // The axis reports again and again while the stick moves, so only a change of
                    // state is passed on: 20000 (0.61) presses Right once, and 15000 (0.46)
                    // releases it. Each event updates both directions of its axis, so swinging
                    // across also releases the old key.
                    auto set = [&](int i, Key k, bool on) {
                        if (on == stickKey[i]) return;
                        stickKey[i] = on;
                        if (on) engine.input().pressKey(k);
                        else engine.input().releaseKey(k);
                    };
                    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                        set(0, Key::Right, v > 0.5f);
                        set(1, Key::Left, v < -0.5f);
                    } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                        set(2, Key::Down, v > 0.5f);
                        set(3, Key::Up, v < -0.5f);
                    }
                    break;
                }
                default: break;
            }
        }
        if (engine.hasQuit()) return false;
        if (gyro && engine.input().gyro.enabled) {
            float d[3] = {0, 0, 0};
            SDL_SensorGetData(gyro, d, 3);
            engine.input().gyro.rotationRate = {d[0], d[1], d[2]};
        }
        // Asked again because the events just handled may have resized the window, and the step
        // and drawing need the new size.
        followWindow();

        Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - last) / double(SDL_GetPerformanceFrequency());
        // Moved on even when the step is skipped, so the time the window took to open is not
        // played as one long step in the next turn.
        last = now;
        if (steppedAhead)
            steppedAhead = false;  // the first frame ran while the window opened
        else
            step(dt);
        if (engine.hasQuit()) return false;
        std::string shown = notifications.due();
        // The title keeps this text until another notification comes due.
        if (!shown.empty()) SDL_SetWindowTitle(window, ("Zubo - " + shown).c_str());

        SDL_SetRenderDrawColor(renderer, 12, 14, 24, 255);
        SDL_RenderClear(renderer);
        drawer->draw(engine, viewport);
        device.draw(*drawer, viewport);
        drawSaveTrouble();
        SDL_RenderPresent(renderer);
        if (!devicesStarted) {
            devicesStarted = true;
            // The first frame has been drawn at the real size, so texts shaped ahead and still
            // unused were meant for another one.
            drawer->dropShaped();
            drawer->quickStart(false);
            if (options.frames >= 0) {  // benchmarks time the start to this line
                std::fputs("zubo: first frame\n", stdout);
                std::fflush(stdout);
            }
            audio.open();
            // Gamepads already plugged in arrive as device-added events.
            SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC | SDL_INIT_SENSOR);
            // Stops at the first gyroscope that opens; one that fails leaves `gyro` null and the
            // search goes on.
            for (int i = 0; i < SDL_NumSensors() && !gyro; ++i)
                if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_GYRO) gyro = SDL_SensorOpen(i);
        }
        // A negative limit means none. Both 0 and 1 end the game after its first frame, since the
        // count is raised before it is compared.
        if (options.frames >= 0 && ++frames >= options.frames) engine.quit();
        return !engine.hasQuit();
    }

    // A copy, so the caller's options may be gone while the window still runs.
    SdlOptions options;
    bool sdlStarted;
    Log log;
    // Exists for its initialiser, which sets the log's sink as soon as the log is made and before
    // the members below are given it.
    bool logReady;
    SystemClock clock;
    Random random;
    std::optional<SavedData> store;  // opened beside the window, with everything else of the game
    std::optional<Services> services;
    DesktopNotifications notifications;
    DesktopVibration vibration;
    DesktopUrls urls;
    DesktopApp app;
    MixerSink audio;
    DeviceOverlay device;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextShaper> text;
    std::unique_ptr<Drawings> art;  // its textures go before the renderer
    std::unique_ptr<SceneDrawer> drawer;
    SDL_Sensor* gyro = nullptr;
    std::unique_ptr<Engine> enginePtr;
    BackgroundWatch watch;
    PointerButtons pointer;
    SDL_GameController* pad = nullptr;
    Uint64 last = 0;
    // Whether the stick holds Right, Left, Down and Up, in that order.
    bool stickKey[4] = {false, false, false, false};
    int frames = 0;
    bool devicesStarted = false;
    bool steppedAhead = false;
    SDL_Rect viewport;
    // Set on the constructor's last line; while false, turn() must not run, as the window or the
    // engine may be missing.
    bool ok = false;
};

WindowRun::WindowRun(const SdlOptions& options) : state_(std::make_unique<State>(options)) {}
// Defined here, where State is a complete type, as the unique_ptr needs to destroy it.
WindowRun::~WindowRun() = default;
bool WindowRun::ok() const { return state_->ok; }
bool WindowRun::turn() { return state_->ok && state_->turn(); }
// Not to be called after SDL failed to start: the engine is then never made. The same goes for
// store().
Engine& WindowRun::engine() { return *state_->enginePtr; }
SavedData& WindowRun::store() { return *state_->store; }
bool WindowRun::deviceScreenShowing() const { return state_->device.showing(); }

// Returns 1 when no window could be opened. An exception from the game's own start passes through
// to the caller.
int runWindow(const SdlOptions& options) {
    WindowRun run(options);
    if (!run.ok()) return 1;
    // Nothing sleeps here: presenting the frame sets the pace when the renderer has vsync.
    while (run.turn()) {
    }
    return 0;
}

}  // namespace zubo::sdl
