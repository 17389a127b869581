#include "hosts/web/web_page.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "hosts/headless/view.h"
#include "platform/engine.h"
#include "platform/media.h"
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
std::array<int, 4> safeArea{};  // left, top, right, bottom in window pixels
bool backPressed = false;        // the back gesture, for the next frame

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

EMSCRIPTEN_KEEPALIVE void zubo_web_insets(int left, int top, int right, int bottom) {
    using namespace zubo::web;
    safeArea = {left, top, right, bottom};
}

EMSCRIPTEN_KEEPALIVE void zubo_web_back() { zubo::web::backPressed = true; }

EMSCRIPTEN_KEEPALIVE void zubo_web_visibility(int visible) {
    using namespace zubo::web;
    if (visibilityChanged) visibilityChanged(visible != 0);
    if (!visible) syncDataFolder();
}

}  // extern "C"

// clang-format off
EM_JS(void, zubo_js_mount, (const char* folder), {
    var path = UTF8ToString(folder);
    Module.zuboFolder = path;
    // Every tab of the site shares the folder, and each would write its own
    // copy over the others'. The first tab holds the site's lock for as long
    // as it is open; a tab that does not get it shows what is saved without
    // saving (the store asks Module.zuboOtherTab) and never writes the folder.
    // Where the browser has no locks, every tab writes.
    var decided = new Promise(function (resolve) {
        try {
            navigator.locks.request('zubo saved data ' + path, { ifAvailable: true }, function (lock) {
                if (!lock) Module.zuboOtherTab = true;
                resolve();
                return lock ? new Promise(function () {}) : null;
            }).catch(resolve);
        } catch (e) { resolve(); }
    });
    var ready = function (err) {
        if (!err) {
            // what is stored now: a file gone from the folder later is deleted there too
            var s = Module.zuboSync || (Module.zuboSync = { pending: 0, written: {} });
            IDBFS.getLocalSet(FS.lookupPath(path).node.mount, function (e, set) {
                if (!e) Object.keys(set.entries).forEach(function (name) { s.written[name] = true; });
            });
            _zubo_web_folder_ready(0);
            return;
        }
        var text = String((err && err.message) || err || 'unknown error');
        var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
        stringToUTF8(text, p, n);
        _zubo_web_folder_ready(p);
        _free(p);
    };
    var report = function (err) { decided.then(function () { ready(err); }); };
    try { FS.mkdirTree(path); } catch (e) {}
    // IDBFS aborts the whole page where there is no IndexedDB: ask first, and
    // keep the folder in memory then
    var idb = null;
    try { idb = window.indexedDB || null; } catch (e) {}
    if (!idb) { Module.zuboNoStorage = true; report('this browser keeps no IndexedDB here'); return; }
    try {
        FS.mount(IDBFS, {}, path);
    } catch (e) { Module.zuboNoStorage = true; report(e); return; }
    // The page read the stored files while the game's code loaded (shell.html);
    // they go into the folder as IDBFS itself would put them, parents first.
    // Anything unexpected, and IDBFS reads them itself.
    var early = Module.zuboSavedFiles;
    if (!early) { FS.syncfs(true, report); return; }
    early.then(function (saved) {
        if (saved.db.version !== IDBFS.DB_VERSION || saved.db.name !== path) {
            saved.db.close();
            throw new Error('another layout');
        }
        var order = saved.keys.map(function (key, i) { return i; });
        order.sort(function (a, b) { return saved.keys[a] < saved.keys[b] ? -1 : 1; });
        order.forEach(function (i) {
            IDBFS.storeLocalEntry(saved.keys[i], saved.values[i], function (err) { if (err) throw err; });
        });
        IDBFS.dbs[path] = saved.db;
    }).then(function () { report(null); }, function () { FS.syncfs(true, report); });
});

EM_JS(void, zubo_js_sync, (), {
    if (Module.zuboNoStorage || Module.zuboOtherTab) return;
    var fail = function (err) {
        var text = String((err && (err.message || err.name)) || err || 'unknown error');
        var n = lengthBytesUTF8(text) + 1, p = _malloc(n);
        stringToUTF8(text, p, n);
        _zubo_web_sync_failed(p);
        _free(p);
    };
    var s = Module.zuboSync || (Module.zuboSync = { pending: 0, written: {} });
    var folder = Module.zuboFolder;
    var db = IDBFS.dbs[folder];
    // IDBFS's own sync reads what is stored before it writes, which takes the
    // page a few turns: too late when it is closing. The folder is small, so
    // every file goes in one transaction, issued now, in the layout IDBFS
    // reads back at the next start.
    if (!db) { FS.syncfs(false, function (err) { if (err) fail(err); }); return; }
    var tx = null;
    try {
        var local = null;
        IDBFS.getLocalSet(FS.lookupPath(folder).node.mount, function (err, set) { if (err) throw err; local = set; });
        tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        // SQLite rebuilds its shared-memory index from the log when it opens
        var names = Object.keys(local.entries).filter(function (name) { return !/-shm$/.test(name); });
        names.forEach(function (name) {
            IDBFS.loadLocalEntry(name, function (err, entry) { if (err) throw err; store.put(entry, name); });
        });
        Object.keys(s.written).forEach(function (name) { if (names.indexOf(name) < 0) store.delete(name); });
        s.pending++;
        tx.oncomplete = function () {
            s.pending--;
            s.written = {};
            names.forEach(function (name) { s.written[name] = true; });
        };
        tx.onabort = function () { s.pending--; fail(tx.error || 'the transaction was aborted'); };
        if (tx.commit) tx.commit();
    } catch (e) {
        // never half a folder: the store and its log belong together
        if (tx) { try { tx.abort(); } catch (ignored) {} }
        fail(e);
    }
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

EM_JS(void, zubo_js_watch_insets, (), {
    // env(safe-area-inset-*) is readable only through a style: the page's
    // #insets element is padded by it.
    var probe = document.getElementById('insets');
    if (!probe) return;
    var last = '';
    var read = function () {
        var s = getComputedStyle(probe);
        var v = [s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom].map(function (x) {
            return Math.max(0, Math.round(parseFloat(x) || 0));
        });
        if (v.join(' ') === last) return;
        last = v.join(' ');
        _zubo_web_insets(v[0], v[1], v[2], v[3]);
    };
    read();
    window.addEventListener('resize', read);
    window.addEventListener('orientationchange', read);
});

EM_JS(void, zubo_js_watch_back, (), {
    // An installed app's back gesture walks the page's history. One entry of
    // the game's own, pushed at a player's touch or key (browsers skip
    // entries pushed without one), turns the gesture into the back key; the
    // next touch pushes it again.
    var armed = false;
    var arm = function () {
        if (armed) return;
        armed = true;
        history.pushState({ zuboBack: true }, '');
    };
    window.addEventListener('pointerup', arm, true);
    window.addEventListener('keyup', arm, true);
    window.addEventListener('popstate', function () {
        if (!armed) return;
        armed = false;
        _zubo_web_back();
    });
});

EM_JS(void, zubo_js_keep_awake, (int awake), {
    var w = Module.zuboWake || (Module.zuboWake = { wanted: false, lock: null, asking: false });
    w.wanted = awake !== 0;
    if (!navigator.wakeLock) return;
    var take = function () {
        if (!w.wanted || w.lock || w.asking || document.visibilityState !== 'visible') return;
        w.asking = true;
        navigator.wakeLock.request('screen').then(function (lock) {
            w.asking = false;
            if (!w.wanted) { lock.release(); return; }
            w.lock = lock;
            // the browser lets it go when the page is hidden; taken again on show
            lock.addEventListener('release', function () { if (w.lock === lock) w.lock = null; });
        }, function () { w.asking = false; });
    };
    if (!w.watching) {
        w.watching = true;
        document.addEventListener('visibilitychange', take);
    }
    if (w.wanted) take();
    else if (w.lock) { w.lock.release(); w.lock = null; }
});

EM_JS(int, zubo_js_app_fact, (int which), {
    var a = Module.zuboApp || {};
    return (which === 0 ? a.updateReady : a.savesMayBeCleared) ? 1 : 0;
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

// A phone or a tablet: a screen that takes touch, and a finger for a pointer.
EM_JS(int, zubo_js_touch_screen, (), {
    var coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    return (navigator.maxTouchPoints || 0) > 0 && coarse ? 1 : 0;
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

bool BrowserAppStatus::updateReady() const { return zubo_js_app_fact(0) != 0; }

bool BrowserAppStatus::savedDataMayBeCleared() const { return zubo_js_app_fact(1) != 0; }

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
    BrowserAppStatus appStatus;
    std::unique_ptr<BrowserAppControl> app;
    std::unique_ptr<sdl::WindowRun> run;
    Engine* engine = nullptr;
    double turnMs = 0;  // time spent in the host's turns since the test last asked
    int turns = 0;
    bool backHeld = false;
    bool awake = false;  // the screen is asked to stay on
};

Page page;

// What the page hands the game before a frame: the safe area, and the back
// gesture as a press of the back key (released at the next frame, so the
// engine sees the edge).
void beforeTurn(Engine& engine) {
    ScreenSize screen = engine.screen();
    if (std::array<int, 4>{screen.safeLeft, screen.safeTop, screen.safeRight, screen.safeBottom} != safeArea) {
        screen.safeLeft = safeArea[0];
        screen.safeTop = safeArea[1];
        screen.safeRight = safeArea[2];
        screen.safeBottom = safeArea[3];
        engine.setScreen(screen);
    }
    if (page.backHeld) {
        engine.input().releaseKey(Key::Escape);
        page.backHeld = false;
    }
    if (backPressed) {
        engine.input().pressKey(Key::Escape);
        backPressed = false;
        page.backHeld = true;
    }
}

}  // namespace

void runInPage(sdl::SdlOptions options, std::function<bool(int sceneIndex)> isLevel) {
    options.dataDir = "/data";
    openDataFolder(options.dataDir, [options, isLevel](const std::string& error) mutable {
        const bool touch = zubo_js_touch_screen() != 0;
        options.touchScreen = [touch] { return touch; };
        options.provide = [](Services& services) {
            page.notifications = std::make_unique<BrowserNotifications>(services.clock());
            page.app = std::make_unique<BrowserAppControl>([] {
                if (page.engine) page.engine->quit();
            });
            services.provide<Notifications>(*page.notifications);
            services.provide<Vibration>(page.vibration);
            services.provide<UrlOpener>(page.urls);
            services.provide<AppControl>(*page.app);
            services.provide<AppStatus>(page.appStatus);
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
        zubo_js_watch_insets();
        zubo_js_watch_back();
        runFrames([isLevel] {
            const double start = emscripten_get_now();
            if (page.engine) beforeTurn(*page.engine);
            const bool more = page.run->turn();
            page.turnMs += emscripten_get_now() - start;
            ++page.turns;
            firstFrameDrawn();
            if (page.engine) {
                const bool playing = more && isLevel && isLevel(page.engine->activeSceneIndex());
                if (playing != page.awake) zubo_js_keep_awake(playing ? 1 : 0);
                page.awake = playing;
            }
            return more;
        });
    });
}

}  // namespace zubo::web

namespace zubo::web {
namespace {

// FNV-1a over every packed content file, in path order: each path, a zero,
// its bytes, a zero. The browser test computes the same over a build's
// package to tell which build a start runs.
std::string contentHash() {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(kContentFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    uint64_t h = 14695981039346656037ull;
    const auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (const std::string& f : files) {
        for (char c : f) mix(static_cast<unsigned char>(c));
        mix(0);
        std::ifstream in(f, std::ios::binary);
        for (std::istreambuf_iterator<char> c(in), end; c != end; ++c) mix(static_cast<unsigned char>(*c));
        mix(0);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

}  // namespace
}  // namespace zubo::web

// What the page's browser test reads: the active scene, the saved data, the
// content hash and what the page handed the game, and where an object is on
// the screen and what a label says.
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* zubo_web_state() {
    static std::string text;
    using zubo::web::page;
    if (!page.engine || !page.run) return "{}";
    // the mean time of a turn (events, engine frame, drawing) since the last call
    const double turnMs = page.turns ? page.turnMs / page.turns : 0;
    page.turnMs = 0;
    page.turns = 0;
    static const std::string content = zubo::web::contentHash();
    const zubo::ScreenSize screen = page.engine->screen();
    const zubo::Vec2 design = zubo::View::of(*page.engine).design;
    const auto flag = [](bool b) { return b ? std::string("true") : std::string("false"); };
    text = "{\"scene\": " + std::to_string(page.engine->activeSceneIndex()) + ", \"turnMs\": " + std::to_string(turnMs) +
           ", \"deviceScreen\": " + flag(page.run->deviceScreenShowing()) + ", \"content\": \"" + content +
           "\", \"updateReady\": " + flag(page.appStatus.updateReady()) +
           ", \"savesMayBeCleared\": " + flag(page.appStatus.savedDataMayBeCleared()) +
           ", \"awake\": " + flag(page.awake) + ", \"safe\": [" + std::to_string(screen.safeLeft) + ", " +
           std::to_string(screen.safeTop) + ", " + std::to_string(screen.safeRight) + ", " +
           std::to_string(screen.safeBottom) + "], \"design\": [" + std::to_string(design.x) + ", " +
           std::to_string(design.y) + "], \"saveNote\": \"" +
           zubo::saveTroubleText(page.run->store().trouble(), false) +  // no quote or backslash in it
           "\", \"store\": " + page.run->store().dumpJson() + "}";
    return text.c_str();
}

// Loads a scene by build index at the end of the frame (the test's frame-time
// figure of a busy level).
EMSCRIPTEN_KEEPALIVE void zubo_web_load(int index) {
    using zubo::web::page;
    if (page.engine) page.engine->loadScene(index);
}

// The design-pixel centre (x right, y up, the state's "design" size) of the active object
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

// The text of the active object `name`'s label; "" when there is none.
EMSCRIPTEN_KEEPALIVE const char* zubo_web_text(const char* name) {
    static std::string text;
    using zubo::web::page;
    text.clear();
    if (!page.engine) return "";
    zubo::SceneObject* o = page.engine->find(name);
    if (const zubo::TextLabel* label = o ? o->get<zubo::TextLabel>() : nullptr) text = label->text;
    return text.c_str();
}

}  // extern "C"
