// Recording implementations of the device services, for tests and the
// headless host.
#pragma once

#include <string>
#include <vector>

#include "platform/device.h"

namespace zubo {

// Keeps the history of sends apart from what is still pending, so a test can check both after a
// cancelAll. Ids start at 1 and are not reset by cancelAll: two sends give 1 and 2, and a send
// after cancelling gives 3, leaving three entries in sent and one in pending.
class RecordingNotifications final : public Notifications {
public:
    struct Sent {
        Notification notification;
        std::string channelId;
        int id;
    };
    void registerChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    int send(const Notification& n, const std::string& channelId) override {
        sent.push_back({n, channelId, nextId});
        pending.push_back(sent.back());
        // The post-increment returns the id just stored in the record, then moves on to the next.
        return nextId++;
    }
    void cancelAll() override {
        ++cancels;
        pending.clear();
    }

    std::vector<NotificationChannel> channels;
    std::vector<Sent> sent;     // everything ever sent
    std::vector<Sent> pending;  // sent and not withdrawn
    int cancels = 0;
    int nextId = 1;
};

// Only the latest duration is kept: calls with 30 and then 50 leave count at 2 and
// lastMilliseconds at 50.
class RecordingVibration final : public Vibration {
public:
    void vibrate(int milliseconds) override {
        ++count;
        lastMilliseconds = milliseconds;
    }
    int count = 0;
    int lastMilliseconds = 0;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    void open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

class RecordingAppControl final : public AppControl {
public:
    void quit() override { ++quits; }
    int quits = 0;
};

// Answers come straight from the two fields, so a change shows at the next query.
class SettableAppStatus final : public AppStatus {
public:
    bool updateReady() const override { return update; }
    bool savedDataMayBeCleared() const override { return mayClear; }
    bool update = false;
    bool mayClear = false;
};

}  // namespace zubo
