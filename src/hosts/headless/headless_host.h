// The deterministic host: fixed frame time, scripted input, a virtual real-time
// clock and local date-time, recording device services. Tests, tools and the
// headless run of the executable all drive the engine through it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/gui.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/saved_data.h"
#include "platform/test_device.h"

namespace zubo {

struct HeadlessOptions {
    std::string storePath;          // empty: the store lives in memory
    double frameSeconds = 1.0 / 60;  // real time per frame
    uint64_t seed = 2026;
    ScreenSize screen{1080, 1920};
    DateTime start = DateTime::fromParts(2026, 12, 23, 12, 0, 0);
};

class HeadlessHost {
public:
    explicit HeadlessHost(const HeadlessOptions& options = {});
    ~HeadlessHost();

    Engine& engine() { return *engine_; }
    Log& log() { return log_; }
    ManualClock& clock() { return clock_; }
    SavedData& store() { return *store_; }
    Random& random() { return random_; }
    Gui& gui() { return gui_; }
    RecordingNotifications& notifications() { return notifications_; }
    RecordingVibration& vibration() { return vibration_; }
    RecordingUrlOpener& urls() { return urls_; }
    RecordingAppControl& app() { return app_; }

    // One frame; the local clock moves with real time.
    void frame(double realSeconds);
    void frame() { frame(frameSeconds_); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until `seconds` of real time have passed.
    void run(double seconds);

    // The application in the background for `seconds` (clock moves on, no frames).
    void background(double seconds);
    void quit() { engine_->quit(); }

    double frameSeconds() const { return frameSeconds_; }

    // Called before each frame with its real time: simulated device services
    // (ads, consent, review) tick here as they do in the window.
    std::function<void(double realSeconds)> onFrame;

private:
    HeadlessOptions options_;
    double frameSeconds_;
    Log log_;
    ManualClock clock_;
    Random random_;
    std::unique_ptr<SavedData> store_;
    RecordingNotifications notifications_;
    RecordingVibration vibration_;
    RecordingUrlOpener urls_;
    RecordingAppControl app_;
    Gui gui_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace zubo
