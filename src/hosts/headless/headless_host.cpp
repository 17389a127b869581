/*
 * Builds a whole engine on recording services and a manual clock, and moves it only when a caller
 * asks for a frame.
 */
#include "hosts/headless/headless_host.h"

#include "hosts/headless/view.h"

namespace zubo {

HeadlessHost::HeadlessHost(const HeadlessOptions& options)
    : options_(options), frameSeconds_(options.frameSeconds), clock_(options.start), random_(options.seed) {
    store_ = std::make_unique<SavedData>(options.storePath, log_);
    services_ = std::make_unique<Services>(*store_, clock_, random_, log_);
    services_->provide<Notifications>(notifications_);
    services_->provide<Vibration>(vibration_);
    services_->provide<UrlOpener>(urls_);
    services_->provide<AppControl>(app_);
    engine_ = std::make_unique<Engine>(*services_);
    engine_->setScreen(options.screen);
    engine_->setGui(&gui_);
    engine_->setBackKey([](Engine& e) { pressBack(e); });
}

HeadlessHost::~HeadlessHost() {
    // The engine goes first, so anything its teardown writes is in the store before the commit.
    engine_.reset();
    store_->commit();
}

void HeadlessHost::frame(double realSeconds) {
    // The clock moves before the engine's frame, so components read the time at which this frame
    // ends.
    clock_.advance(realSeconds);
    if (onFrame) onFrame(realSeconds);
    engine_->frame(realSeconds);
}

void HeadlessHost::run(double seconds) {
    // Count whole frames so that float sums never add a frame.
    long n = long(seconds / frameSeconds_ + 0.5);
    for (long i = 0; i < n; ++i) frame();
}

void HeadlessHost::background(double seconds) {
    // Pausing before the clock moves makes components save the old time and see the gap on
    // resuming.
    engine_->pause(true);
    clock_.advance(seconds);
    engine_->pause(false);
}

}  // namespace zubo
