// The desktop's advertising service: an ad simulator of our own.
//
// Loads complete after a short delay (or fail, when told to); a shown ad is a
// full-screen placeholder that the host draws from showing() and that the
// player closes (closeAd()) or taps (clickAd()). A rewarded placeholder earns
// its reward once it has been on screen for rewardSeconds. Paid, impression,
// clicked, opened, closed and failed-to-open events are reported like a real
// service's.
//
// Time and threads: the simulator has no thread. The host calls
// advance(realSeconds) once per frame, on the main thread, with the frame's
// real time; every load result, event and reward callback runs inside that
// call, never inside the call that asked for it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace zubo {

class AdSimulator final : public Advertising {
public:
    // The simulator's published sample units, for test ads.
    static constexpr const char* kSampleRewardedUnit = "zubo-sim/sample/rewarded";
    static constexpr const char* kSampleInterstitialUnit = "zubo-sim/sample/interstitial";

    struct Options {
        double loadSeconds = 1.5;    // real seconds from a load to its ad
        double rewardSeconds = 5;    // real seconds a rewarded ad must be on screen
        int64_t paidMicros = 12000;  // value of one paid event
        std::string currencyCode = "USD";
        std::string rewardType = "Reward";  // the reward the ad unit is set up with
        double rewardAmount = 1;
    };

    // The placeholder on screen.
    struct Showing {
        bool rewarded = false;
        std::string adUnitId;
        double secondsShown = 0;
        double rewardSeconds = 0;
        bool rewardEarned = false;
    };

    explicit AdSimulator(Options options);
    AdSimulator() : AdSimulator(Options{}) {}
    ~AdSimulator() override;

    void setEventsOnMainThread(bool onMainThread) override;
    void initialize(std::function<void()> done) override;
    void loadRewardedAd(const std::string& adUnitId, const AdRequest& request, LoadDone<RewardedAd> done) override;
    void loadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                            LoadDone<InterstitialAd> done) override;

    // The host's tick: see the top of this file.
    void advance(double realSeconds);

    // Every load from now on fails with "No fill" until told otherwise.
    void setFailLoads(bool fail);
    // The next show fails to open.
    void failNextShow();

    bool adShowing() const;
    const Showing* showing() const;  // null when no ad is on screen
    void closeAd();
    void clickAd();

    bool initialized() const;
    bool eventsOnMainThread() const;
    int loadsStarted() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace zubo
