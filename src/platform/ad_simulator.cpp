/*
 * Imitates an ad service with countdowns and a queue of callbacks, all held in one State. A load
 * request adds a countdown; when advance runs it out, the callback gets a new ad object or an
 * error. Showing an ad claims the single screen slot and posts its events, and closeAd frees the
 * slot. Ads and queued closures refer to the State weakly, so they do not keep it alive after the
 * simulator is gone. Posted work waits for advance, so nothing is delivered unless the host keeps
 * calling it.
 */
#include "platform/ad_simulator.h"

#include <utility>

namespace zubo {

namespace {
class SimRewarded;
class SimInterstitial;
}  // namespace

struct AdSimulator::State {
    Options options;
    bool mainThread = false;
    bool initialized = false;
    bool failLoads = false;
    bool failNextShow = false;
    int loadsStarted = 0;
    // Shared by both ad kinds and raised at the request, so failed loads use up numbers too.
    int serial = 0;

    struct Load {
        double remaining;
        std::function<void(bool fail)> finish;
    };
    std::vector<Load> loads;
    std::vector<std::function<void()>> queue;  // delivered at the next advance()

    // The ad on screen.
    std::shared_ptr<FullScreenAd> onScreen;
    std::function<void(const AdReward&)> onReward;
    std::optional<Showing> showing;

    void post(std::function<void()> f) { queue.push_back(std::move(f)); }
};

namespace {

using State = AdSimulator::State;

// Calls an event handler of `ad` unless the ad was destroyed; the handler is
// copied first, since it may drop or replace the ad.
template <class Member, class... Args>
void raise(const std::shared_ptr<FullScreenAd>& ad, const bool& destroyed, Member member, Args... args) {
    // The flag comes by reference and is read here at delivery, so destroying an ad also silences
    // events already queued for it.
    if (destroyed) return;
    auto handler = ad->events.*member;
    if (handler) handler(args...);
}

template <class Base>
class SimAd : public Base {
public:
    SimAd(std::weak_ptr<State> state, std::string unit, int serial)
        : state_(std::move(state)), unit_(std::move(unit)), serial_(serial) {}
    bool canShowAd() const override { return !shown_ && !destroyed_ && !state_.expired(); }
    std::string responseInfo() const override {
        return "{ \"adUnitId\": \"" + unit_ + "\", \"responseId\": \"sim-" + std::to_string(serial_) +
               "\", \"adapter\": \"zubo ad simulator\" }";
    }
    bool destroyed_ = false;

protected:
    // Starts the placeholder, or reports why it cannot open.
    void present(bool rewarded, std::function<void(const AdReward&)> onReward) {
        auto st = state_.lock();
        if (!st) return;
        // The queued lambdas hold this pointer so that the ad outlives its own events, even if the
        // game drops it first.
        std::shared_ptr<FullScreenAd> self = selfPtr();
        auto failWith = [&](int code, const std::string& message) {
            AdError e{code, "zubo.ads", message};
            st->post([self, this, e] { raise(self, destroyed_, &AdEvents::fullScreenContentFailed, e); });
        };
        if (destroyed_) return;
        if (shown_) return failWith(1, "The ad has already been shown.");
        if (st->onScreen) return failWith(2, "Another ad is showing.");
        // The one-shot flag is used up only by a show that got past the checks above; a show
        // refused for another reason leaves it armed.
        if (st->failNextShow) {
            st->failNextShow = false;
            return failWith(3, "The simulated ad failed to open.");
        }
        shown_ = true;
        st->onScreen = self;
        st->onReward = std::move(onReward);
        // An interstitial gets 0 reward seconds, and the rewarded test in advance keeps that from
        // counting as earned.
        st->showing = AdSimulator::Showing{rewarded, unit_, 0, rewarded ? st->options.rewardSeconds : 0, false};
        const AdValue value{st->options.paidMicros, st->options.currencyCode};
        // Queue order is delivery order: opened, impression, paid.
        st->post([self, this] { raise(self, destroyed_, &AdEvents::fullScreenContentOpened); });
        st->post([self, this] { raise(self, destroyed_, &AdEvents::impressionRecorded); });
        st->post([self, this, value] { raise(self, destroyed_, &AdEvents::paid, value); });
    }
    virtual std::shared_ptr<FullScreenAd> selfPtr() = 0;

    std::weak_ptr<State> state_;
    std::string unit_;
    int serial_;
    bool shown_ = false;
};

class SimRewarded final : public SimAd<RewardedAd>, public std::enable_shared_from_this<SimRewarded> {
public:
    using SimAd::SimAd;
    void show(std::function<void(const AdReward&)> onReward) override { present(true, std::move(onReward)); }

private:
    std::shared_ptr<FullScreenAd> selfPtr() override { return shared_from_this(); }
};

class SimInterstitial final : public SimAd<InterstitialAd>, public std::enable_shared_from_this<SimInterstitial> {
public:
    using SimAd::SimAd;
    void show() override { present(false, nullptr); }
    void destroy() override { destroyed_ = true; }

private:
    std::shared_ptr<FullScreenAd> selfPtr() override { return shared_from_this(); }
};

// Rewarded ads have no destroy, so false holds for them.
bool destroyedFlag(const std::shared_ptr<FullScreenAd>& ad) {
    if (auto* i = dynamic_cast<SimInterstitial*>(ad.get())) return i->destroyed_;
    return false;
}

}  // namespace

AdSimulator::AdSimulator(Options options) : state_(std::make_shared<State>()) { state_->options = std::move(options); }
AdSimulator::~AdSimulator() = default;

void AdSimulator::setEventsOnMainThread(bool onMainThread) { state_->mainThread = onMainThread; }

void AdSimulator::initialize(std::function<void()> done) {
    // A shared pointer here would make the State own itself through its queue until the closure
    // ran, hence the weak one.
    state_->post([st = std::weak_ptr<State>(state_), done = std::move(done)] {
        if (auto s = st.lock()) s->initialized = true;
        if (done) done();
    });
}

void AdSimulator::loadRewardedAd(const std::string& adUnitId, const AdRequest&, LoadDone<RewardedAd> done) {
    ++state_->loadsStarted;
    const int serial = ++state_->serial;
    std::weak_ptr<State> weak = state_;
    state_->loads.push_back({state_->options.loadSeconds, [weak, adUnitId, serial, done](bool fail) {
                                 if (fail) return done(nullptr, AdError{3, "zubo.ads", "No fill."});
                                 done(std::make_shared<SimRewarded>(weak, adUnitId, serial), std::nullopt);
                             }});
}

void AdSimulator::loadInterstitialAd(const std::string& adUnitId, const AdRequest&, LoadDone<InterstitialAd> done) {
    ++state_->loadsStarted;
    const int serial = ++state_->serial;
    std::weak_ptr<State> weak = state_;
    state_->loads.push_back({state_->options.loadSeconds, [weak, adUnitId, serial, done](bool fail) {
                                 if (fail) return done(nullptr, AdError{3, "zubo.ads", "No fill."});
                                 done(std::make_shared<SimInterstitial>(weak, adUnitId, serial), std::nullopt);
                             }});
}

void AdSimulator::advance(double realSeconds) {
    // Keep the state alive through callbacks that might drop the simulator's users.
    std::shared_ptr<State> st = state_;
    std::vector<std::function<void(bool)>> finished;
    for (auto it = st->loads.begin(); it != st->loads.end();) {
        // With 1.5 seconds to load and steps of 0.5, the remainder goes 1.0, 0.5, 0 and the load
        // finishes on the third call.
        it->remaining -= realSeconds;
        if (it->remaining <= 0) {
            // Callbacks are collected first because one may request another load, which could
            // invalidate the iterator.
            finished.push_back(std::move(it->finish));
            it = st->loads.erase(it);
        } else {
            ++it;
        }
    }
    if (st->showing) {
        Showing& s = *st->showing;
        s.secondsShown += realSeconds;
        // With 5 seconds required and steps of 2, the total reaches 6 on the third call and earns
        // the reward; rewardEarned prevents a second one.
        if (s.rewarded && !s.rewardEarned && s.secondsShown >= s.rewardSeconds) {
            s.rewardEarned = true;
            auto reward = std::move(st->onReward);
            st->onReward = nullptr;
            AdReward r{st->options.rewardType, st->options.rewardAmount};
            // Posted before the swap below, so the reward is delivered in this same call.
            if (reward) st->post([reward, r] { reward(r); });
        }
    }
    std::vector<std::function<void()>> now;
    // Emptying the queue first lets callbacks post freely: their work waits for the next advance,
    // and the loop never walks a growing vector.
    now.swap(st->queue);
    // The failure switch is read at delivery, so it also hits loads requested before it was set.
    // Load results come before queued events.
    for (auto& f : finished) f(st->failLoads);
    for (auto& f : now) f();
}

void AdSimulator::setFailLoads(bool fail) { state_->failLoads = fail; }
void AdSimulator::failNextShow() { state_->failNextShow = true; }

bool AdSimulator::adShowing() const { return state_->showing.has_value(); }
// The pointer refers into the State, so it must not be kept past closeAd, which resets what it
// points to.
const AdSimulator::Showing* AdSimulator::showing() const {
    return state_->showing ? &*state_->showing : nullptr;
}

void AdSimulator::closeAd() {
    if (!state_->onScreen) return;
    // The slot is free at once, so another ad can be shown before the closed event is delivered;
    // the queue still keeps their events in order.
    std::shared_ptr<FullScreenAd> ad = std::move(state_->onScreen);
    state_->onScreen = nullptr;
    state_->onReward = nullptr;  // closed before the reward was earned: no reward
    state_->showing.reset();
    state_->post([ad] {
        const bool destroyed = destroyedFlag(ad);
        raise(ad, destroyed, &AdEvents::fullScreenContentClosed);
    });
}

void AdSimulator::clickAd() {
    if (!state_->onScreen) return;
    std::shared_ptr<FullScreenAd> ad = state_->onScreen;
    state_->post([ad] {
        const bool destroyed = destroyedFlag(ad);
        raise(ad, destroyed, &AdEvents::clicked);
    });
}

bool AdSimulator::initialized() const { return state_->initialized; }
bool AdSimulator::eventsOnMainThread() const { return state_->mainThread; }
int AdSimulator::loadsStarted() const { return state_->loadsStarted; }

}  // namespace zubo
