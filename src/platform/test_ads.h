// Scripted advertising and consent services for tests: nothing happens until
// the test says so. Loads, updates and form dismissals wait in queues that the
// test finishes one by one (between frames, as the main-thread delivery of a
// real service would), and every call is recorded.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads.h"

namespace zubo {

// An ad whose events the test raises. Handlers are copied before they run,
// since a handler may drop or replace the ad.
template <class Base>
class ScriptedAd : public Base {
public:
    bool ready = true;  // what canShowAd() answers before the first show
    bool shown = false;
    bool destroyed = false;
    int shows = 0;
    std::string response = "scripted response";

    bool canShowAd() const override { return ready && !shown && !destroyed; }
    std::string responseInfo() const override { return response; }

    void pay(int64_t value, const std::string& currency) { fire(&AdEvents::paid, AdValue{value, currency}); }
    void impression() { fire(&AdEvents::impressionRecorded); }
    void click() { fire(&AdEvents::clicked); }
    void open() { fire(&AdEvents::fullScreenContentOpened); }
    void close() { fire(&AdEvents::fullScreenContentClosed); }
    void failToOpen(const AdError& e) { fire(&AdEvents::fullScreenContentFailed, e); }

protected:
    template <class Member, class... Args>
    void fire(Member member, Args... args) {
        if (destroyed) return;
        auto handler = this->events.*member;
        if (handler) handler(args...);
    }
};

class ScriptedRewardedAd final : public ScriptedAd<RewardedAd> {
public:
    void show(std::function<void(const AdReward&)> reward) override {
        ++shows;
        shown = true;
        onReward = std::move(reward);
    }
    // The player earned the reward of the last show.
    void earn(const std::string& type = "Reward", double amount = 1) {
        auto f = onReward;
        if (f) f(AdReward{type, amount});
    }
    std::function<void(const AdReward&)> onReward;
};

class ScriptedInterstitialAd final : public ScriptedAd<InterstitialAd> {
public:
    void show() override {
        ++shows;
        shown = true;
    }
    void destroy() override { destroyed = true; }
};

class ScriptedAdvertising final : public Advertising {
public:
    void setEventsOnMainThread(bool onMainThread) override {
        calls.push_back(std::string("setEventsOnMainThread ") + (onMainThread ? "true" : "false"));
    }
    void initialize(std::function<void()> done) override {
        calls.push_back("initialize");
        initializations.push_back(std::move(done));
    }
    void loadRewardedAd(const std::string& adUnitId, const AdRequest&, LoadDone<RewardedAd> done) override {
        calls.push_back("loadRewardedAd " + adUnitId);
        rewardedLoads.push_back(std::move(done));
    }
    void loadInterstitialAd(const std::string& adUnitId, const AdRequest&, LoadDone<InterstitialAd> done) override {
        calls.push_back("loadInterstitialAd " + adUnitId);
        interstitialLoads.push_back(std::move(done));
    }
    bool showsBanner() const override { return banner; }
    bool banner = false;

    // Each finishes the oldest waiting operation; false when none waits.
    bool finishInitialize() {
        if (initializations.empty()) return false;
        auto f = std::move(initializations.front());
        initializations.pop_front();
        if (f) f();
        return true;
    }
    // Fills the oldest rewarded load with a new ad (returned), or fails it with `error`.
    std::shared_ptr<ScriptedRewardedAd> finishRewardedLoad(std::optional<AdError> error = std::nullopt) {
        return finish<ScriptedRewardedAd>(rewardedLoads, std::move(error));
    }
    std::shared_ptr<ScriptedInterstitialAd> finishInterstitialLoad(std::optional<AdError> error = std::nullopt) {
        return finish<ScriptedInterstitialAd>(interstitialLoads, std::move(error));
    }

    int count(const std::string& prefix) const {
        int n = 0;
        for (auto& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    std::vector<std::string> calls;
    std::deque<std::function<void()>> initializations;
    std::deque<LoadDone<RewardedAd>> rewardedLoads;
    std::deque<LoadDone<InterstitialAd>> interstitialLoads;

private:
    template <class Ad, class Queue>
    std::shared_ptr<Ad> finish(Queue& queue, std::optional<AdError> error) {
        if (queue.empty()) return nullptr;
        auto done = std::move(queue.front());
        queue.pop_front();
        std::shared_ptr<Ad> ad = error ? nullptr : std::make_shared<Ad>();
        done(ad, std::move(error));
        return ad;
    }
};

class ScriptedConsent final : public Consent {
public:
    bool adsAllowed = false;  // what canRequestAds() answers
    PrivacyOptionsRequirement requirement = PrivacyOptionsRequirement::NotRequired;

    void requestInfoUpdate(Done done) override {
        calls.push_back("requestInfoUpdate");
        updates.push_back(std::move(done));
    }
    bool canRequestAds() const override { return adsAllowed; }
    void loadAndShowConsentFormIfRequired(Done dismissed) override {
        calls.push_back("loadAndShowConsentFormIfRequired");
        consentForms.push_back(std::move(dismissed));
    }
    void showPrivacyOptionsForm(Done dismissed) override {
        calls.push_back("showPrivacyOptionsForm");
        privacyForms.push_back(std::move(dismissed));
    }
    PrivacyOptionsRequirement privacyOptionsRequirement() const override { return requirement; }

    bool finishUpdate(std::optional<AdError> error = std::nullopt) { return finish(updates, std::move(error)); }
    bool dismissConsentForm(std::optional<AdError> error = std::nullopt) {
        return finish(consentForms, std::move(error));
    }
    bool dismissPrivacyForm(std::optional<AdError> error = std::nullopt) {
        return finish(privacyForms, std::move(error));
    }

    std::vector<std::string> calls;
    std::deque<Done> updates, consentForms, privacyForms;

private:
    static bool finish(std::deque<Done>& queue, std::optional<AdError> error) {
        if (queue.empty()) return false;
        Done f = std::move(queue.front());
        queue.pop_front();
        if (f) f(std::move(error));
        return true;
    }
};

}  // namespace zubo
