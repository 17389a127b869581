#include "hosts/web/web_page.h"

#include <emscripten.h>

#include <memory>
#include <utility>

#include "hosts/headless/view.h"
#include "platform/engine.h"
#include "platform/saved_data.h"

namespace zubo::web {
namespace {

Log* folderLog = nullptr;
std::function<void(const std::string&)> folderReady;
std::function<bool()> frameTurn;
std::function<void(bool)> visibilityChanged;
bool syncFailureLogged = false;
bool firstFrameSent = false;
bool stopped = false;
std::string folderError;

void frameStep() {
    if (stopped || !frameTurn) return;
    // kept, not destroyed, when done: it is the caller of this very line
    if (!frameTurn()) {
        emscripten_cancel_main_loop();
        stopped = true;
    }
}

}  // namespace
}  // namespace zubo::web

extern "C" {

EMSCRIPTEN_KEEPALIVE void zubo_web_folder_ready(const char* error) {
    using namespace zubo::web;
    auto ready = std::move(folderReady);
    folderReady = nullptr;
    if (ready) ready(error ? std::string(error) : std::string());
}

EMSCRIPTEN_KEEPALIVE void zubo_web_sync_failed(const char* error) {
    using namespace zubo::web;
    // once: a browser that refuses one write usually refuses them all
    if (syncFailureLogged || !folderLog) return;
    syncFailureLogged = true;
    folderLog->error(std::string("Saved data: the browser did not keep the saved data (") + error + ")");
}

EMSCRIPTEN_KEEPALIVE void zubo_web_visibility(int visible) {
    using namespace zubo::web;
    if (visibilityChanged) visibilityChanged(visible != 0);
    if (!visible) syncDataFolder();
}

}  // extern "C"

// clang-format off
EM_JS(void, zubo_js_mount, (const char* folder), {
    var path = UTF8ToString(folder);
    var report = function (err) {
        if (!err) { _zubo_web_folder_ready(0); return; }
        var text = String((err && err.message) || err || 'unknown error');
        var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
        stringToUTF8(text, p, n);
        _zubo_web_folder_ready(p);
        _free(p);
    };
    try { FS.mkdirTree(path); } catch (e) {}
    // IDBFS aborts the whole page where there is no IndexedDB: ask first, and
    // keep the folder in memory then
    var idb = null;
    try { idb = window.indexedDB || null; } catch (e) {}
    if (!idb) { Module.zuboNoStorage = true; report('this browser keeps no IndexedDB here'); return; }
    try {
        FS.mount(IDBFS, {}, path);
    } catch (e) { Module.zuboNoStorage = true; report(e); return; }
    FS.syncfs(true, report);
});

EM_JS(void, zubo_js_sync, (), {
    if (Module.zuboNoStorage) return;
    if (!Module.zuboSync) Module.zuboSync = { running: false, again: false };
    var s = Module.zuboSync;
    if (s.running) { s.again = true; return; }
    s.running = true;
    var run = function () {
        s.again = false;
        FS.syncfs(false, function (err) {
            if (err) {
                var text = String((err && err.message) || err);
                var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
                stringToUTF8(text, p, n);
                _zubo_web_sync_failed(p);
                _free(p);
            }
            if (s.again) run(); else s.running = false;
        });
    };
    run();
});

EM_JS(void, zubo_js_watch_visibility, (), {
    var last = document.visibilityState !== 'hidden';
    var tell = function (visible) {
        if (visible === last) return;
        last = visible;
        _zubo_web_visibility(visible ? 1 : 0);
    };
    document.addEventListener('visibilitychange', function () { tell(document.visibilityState !== 'hidden'); });
    window.addEventListener('pagehide', function () { tell(false); });
    window.addEventListener('pageshow', function () { tell(document.visibilityState !== 'hidden'); });
});

EM_JS(void, zubo_js_first_frame, (), {
    if (Module.zuboFirstFrame) Module.zuboFirstFrame();
});

EM_JS(void, zubo_js_ask_notifications, (), {
    if (!window.Notification || Notification.permission !== 'default' || Module.zuboAsking) return;
    Module.zuboAsking = true;
    // browsers grant the question only inside a gesture
    var ask = function () {
        document.removeEventListener('pointerup', ask, true);
        document.removeEventListener('keyup', ask, true);
        try { Notification.requestPermission(); } catch (e) {}
    };
    document.addEventListener('pointerup', ask, true);
    document.addEventListener('keyup', ask, true);
});

EM_JS(void, zubo_js_notify, (int id, const char* title, const char* text, double ms), {
    if (!Module.zuboNotes) Module.zuboNotes = {};
    var t = UTF8ToString(title), b = UTF8ToString(text);
    Module.zuboNotes[id] = setTimeout(function () {
        delete Module.zuboNotes[id];
        // the player with the page in front sees the game itself
        if (window.Notification && Notification.permission === 'granted' && document.visibilityState === 'hidden') {
            try { new Notification(t, { body: b, tag: 'zubo-' + id }); } catch (e) {}
        }
    }, Math.min(Math.max(ms, 0), 2147483647));
});

EM_JS(void, zubo_js_cancel_notes, (), {
    var n = Module.zuboNotes || {};
    for (var id in n) clearTimeout(n[id]);
    Module.zuboNotes = {};
});

EM_JS(void, zubo_js_vibrate, (int ms), {
    if (navigator.vibrate) { try { navigator.vibrate(ms); } catch (e) {} }
});

EM_JS(void, zubo_js_open, (const char* url), {
    var w = window.open(UTF8ToString(url), '_blank', 'noopener');
    if (w) w.opener = null;
});

EM_JS(void, zubo_js_ended, (), {
    var f = document.getElementById('failed');
    if (f) { f.textContent = 'Zubo has ended. Reload the page to play again.'; f.style.display = 'block'; }
});
// clang-format on

namespace zubo::web {

void openDataFolder(const std::string& folder, std::function<void(const std::string& error)> ready) {
    folderReady = std::move(ready);
    zubo_js_mount(folder.c_str());
}

void reportTo(Log& log) { folderLog = &log; }

void syncDataFolder() { zubo_js_sync(); }

void runFrames(std::function<bool()> turn) {
    frameTurn = std::move(turn);
    stopped = false;
    emscripten_set_main_loop(frameStep, 0, 0);
}

void onPageVisibility(std::function<void(bool visible)> changed) {
    const bool first = !visibilityChanged;
    visibilityChanged = std::move(changed);
    if (first) zubo_js_watch_visibility();
}

void firstFrameDrawn() {
    if (firstFrameSent) return;
    firstFrameSent = true;
    zubo_js_first_frame();
}

void BrowserNotifications::registerChannel(const NotificationChannel&) { zubo_js_ask_notifications(); }

int BrowserNotifications::send(const Notification& n, const std::string&) {
    const double seconds = n.fireTime.secondsSince(clock_.now());
    const int id = next_++;
    zubo_js_notify(id, n.title.c_str(), n.text.c_str(), seconds * 1000.0);
    return id;
}

void BrowserNotifications::cancelAll() { zubo_js_cancel_notes(); }

void BrowserVibration::vibrate(int milliseconds) { zubo_js_vibrate(milliseconds); }

void BrowserUrlOpener::open(const std::string& url) { zubo_js_open(url.c_str()); }

void BrowserAppControl::quit() {
    if (quit_) quit_();
    zubo_js_ended();
}

namespace {

// What the page keeps for as long as it is open.
struct Page {
    std::unique_ptr<BrowserNotifications> notifications;
    BrowserVibration vibration;
    BrowserUrlOpener urls;
    std::unique_ptr<BrowserAppControl> app;
    std::unique_ptr<sdl::WindowRun> run;
    Engine* engine = nullptr;
    double turnMs = 0;  // time spent in the host's turns since the test last asked
    int turns = 0;
};

Page page;

}  // namespace

void runInPage(sdl::SdlOptions options) {
    options.dataDir = "/data";
    openDataFolder(options.dataDir, [options](const std::string& error) mutable {
        options.provide = [](Services& services) {
            page.notifications = std::make_unique<BrowserNotifications>(services.clock());
            page.app = std::make_unique<BrowserAppControl>([] {
                if (page.engine) page.engine->quit();
            });
            services.provide<Notifications>(*page.notifications);
            services.provide<Vibration>(page.vibration);
            services.provide<UrlOpener>(page.urls);
            services.provide<AppControl>(*page.app);
            reportTo(services.log());
            if (!folderError.empty())
                services.log().error("Saved data: the browser's storage cannot be used (" + folderError +
                                     "); playing from defaults, and progress will not outlast the page");
            services.store().setCommitListener([] { syncDataFolder(); });
        };
        auto start = std::move(options.start);
        options.start = [start](Engine& engine) {
            page.engine = &engine;
            if (start) start(engine);
        };
        folderError = error;
        page.run = std::make_unique<sdl::WindowRun>(options);
        if (!page.run->ok()) return;
        // hidden: paused, which commits the store, then the folder is synced
        onPageVisibility([](bool visible) {
            if (page.engine) page.engine->pause(!visible);
        });
        runFrames([] {
            const double start = emscripten_get_now();
            const bool more = page.run->turn();
            page.turnMs += emscripten_get_now() - start;
            ++page.turns;
            firstFrameDrawn();
            return more;
        });
    });
}

}  // namespace zubo::web

// What the page's browser test reads: the active scene and the saved data,
// and where an object is on the screen.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zubo_web_state() {
    static std::string text;
    using zubo::web::page;
    if (!page.engine || !page.run) return "{}";
    // the mean time of a turn (events, engine frame, drawing) since the last call
    const double turnMs = page.turns ? page.turnMs / page.turns : 0;
    page.turnMs = 0;
    page.turns = 0;
    text = "{\"scene\": " + std::to_string(page.engine->activeSceneIndex()) + ", \"turnMs\": " + std::to_string(turnMs) +
           ", \"deviceScreen\": " + (page.run->deviceScreenShowing() ? "true" : "false") +
           ", \"store\": " + page.run->store().dumpJson() + "}";
    return text.c_str();
}

// Loads a scene by build index at the end of the frame (the test's frame-time
// figure of a busy level).
EMSCRIPTEN_KEEPALIVE void zubo_web_load(int index) {
    using zubo::web::page;
    if (page.engine) page.engine->loadScene(index);
}

// The design-pixel centre (x right, y up, 1080 x 1920) of the active object
// `name`, as "x y"; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* zubo_web_where(const char* name) {
    static std::string text;
    using zubo::web::page;
    text.clear();
    if (!page.engine) return "";
    zubo::SceneObject* o = page.engine->find(name);
    if (!o || !o->activeInHierarchy()) return "";
    const zubo::Vec2 p = zubo::designPosition(zubo::View::of(*page.engine), *o);
    text = std::to_string(p.x) + " " + std::to_string(p.y);
    return text.c_str();
}

}  // extern "C"
