// Device services the game calls: local notifications, vibration, opening a
// URL and quitting, each with a desktop implementation (hosts) and a recording
// test implementation (test_device.h); and the installed app's status, which
// only the browser build has.
#pragma once

#include <string>

#include "platform/clock.h"

namespace zubo {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // Android's scale: 4 is high
};

struct Notification {
    std::string title;
    std::string text;
    DateTime fireTime;
};

class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void registerChannel(const NotificationChannel& channel) = 0;
    // Schedules a notification; returns the identifier the service gives it.
    virtual int send(const Notification& notification, const std::string& channelId) = 0;
    // Withdraws every notification this game scheduled that has not fired yet.
    virtual void cancelAll() = 0;
};

class Vibration {
public:
    virtual ~Vibration() = default;
    // At the device's default strength.
    virtual void vibrate(int milliseconds) = 0;
};

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void open(const std::string& url) = 0;
};

class AppControl {
public:
    virtual ~AppControl() = default;
    // Asks the host to end the application after this frame.
    virtual void quit() = 0;
};

// What an installed app knows about itself (the browser build): whether a
// newer version has been downloaded and starts next time, and whether the
// device may clear the saved data when it runs short of space. Both can turn
// true while the game runs. Hosts that know neither provide none.
class AppStatus {
public:
    virtual ~AppStatus() = default;
    virtual bool updateReady() const = 0;
    virtual bool savedDataMayBeCleared() const = 0;
};

}  // namespace zubo
