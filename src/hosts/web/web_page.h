// The browser page around the SDL host: frames driven by the browser's
// animation frames, the data folder kept in IndexedDB, the page's hide and
// close, the phone's safe area, back gesture and wake lock, and the browser
// forms of the device services.
#pragma once

#include <functional>
#include <string>

#include "hosts/sdl/sdl_host.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/log.h"

namespace zubo::web {

// Where the page's packed content is (the build packs it there).
inline constexpr const char* kContentFolder = "/content";

// Plays the game in the page: the data folder comes from the browser's
// storage first, then the SDL host runs one turn per animation frame with the
// browser's device services. The screen stays awake while a scene that
// `isLevel` is played. Returns at once; the page plays on.
void runInPage(sdl::SdlOptions options, std::function<bool(int sceneIndex)> isLevel);

// Mounts the browser's persistent storage at `folder` and loads what earlier
// visits left there, then calls `ready` with "" or, when the browser refuses
// its storage (private mode, quota), what went wrong: the folder is then
// empty and in memory only.
void openDataFolder(const std::string& folder, std::function<void(const std::string& error)> ready);

// Where a failed write of the data folder is reported (once).
void reportTo(Log& log);

// Writes the data folder back to the browser's storage in one transaction,
// started before this returns: a page closed right after still keeps it.
// Transactions land in the order they were started, so the last one wins.
void syncDataFolder();

// Calls `turn` once per animation frame until it returns false. Returns at
// once: the caller's stack is gone when the frames run, so `turn` must own
// (or point to heap-held) state.
void runFrames(std::function<bool()> turn);

// `changed(false)` runs when the page is hidden or about to close (pause the
// engine there, which commits the store), `changed(true)` when it shows
// again; after a hide the data folder is synced.
void onPageVisibility(std::function<void(bool visible)> changed);

// The first frame is on screen: the page drops its loading bar.
void firstFrameDrawn();

// Local notifications while the page stays open in the background, after the
// player allowed them (asked at the first tap after a channel is registered,
// as browsers want a gesture); nothing when refused or unsupported.
class BrowserNotifications final : public Notifications {
public:
    explicit BrowserNotifications(const LocalClock& clock) : clock_(clock) {}
    void registerChannel(const NotificationChannel& channel) override;
    int send(const Notification& notification, const std::string& channelId) override;
    void cancelAll() override;

private:
    const LocalClock& clock_;
    int next_ = 1;
};

// navigator.vibrate where the browser has it; nothing elsewhere.
class BrowserVibration final : public Vibration {
public:
    void vibrate(int milliseconds) override;
};

// What the page's script knows of the installed app: a new version
// downloaded by the service worker, and the browser's answer to the request
// for persistent storage (refused, or no way to ask: the saves may go).
class BrowserAppStatus final : public AppStatus {
public:
    bool updateReady() const override;
    bool savedDataMayBeCleared() const override;
};

// Opens links in a new tab.
class BrowserUrlOpener final : public UrlOpener {
public:
    void open(const std::string& url) override;
};

// A page cannot close its tab: quitting ends the frames (the host commits on
// quit) and the page says the game has ended.
class BrowserAppControl final : public AppControl {
public:
    explicit BrowserAppControl(std::function<void()> quit) : quit_(std::move(quit)) {}
    void quit() override;

private:
    std::function<void()> quit_;
};

}  // namespace zubo::web
