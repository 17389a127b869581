// The device's advertising service and the consent service that goes with it.
//
// Both deliver every callback and event on the main thread, between frames:
// a desktop or test implementation has no threads and calls back from its own
// tick (see ad_simulator.h, test_ads.h); a phone implementation queues what its
// SDK reports on other threads and hands it over from the host's frame once
// setEventsOnMainThread(true) was asked. No callback ever runs inside the call
// that started the operation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zubo {

// Why a load, a show or a form failed.
struct AdError {
    int code = 0;
    std::string domain;
    std::string message;
    // What the log shows: "Code: 3, Domain: <domain>, Message: <message>".
    std::string text() const {
        return "Code: " + std::to_string(code) + ", Domain: " + domain + ", Message: " + message;
    }
};

// A paid event: the value in micros of the currency.
struct AdValue {
    int64_t value = 0;
    std::string currencyCode;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// Targeting and extras of a load; the game always sends the default one.
struct AdRequest {};

// Event handlers of one loaded ad; set by the game, called by the service.
struct AdEvents {
    std::function<void(const AdValue&)> paid;
    std::function<void()> impressionRecorded;
    std::function<void()> clicked;
    std::function<void()> fullScreenContentOpened;
    std::function<void()> fullScreenContentClosed;
    std::function<void(const AdError&)> fullScreenContentFailed;
};

class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    // False once shown, or when the ad expired.
    virtual bool canShowAd() const = 0;
    // The service's description of the response that filled this ad.
    virtual std::string responseInfo() const = 0;

    AdEvents events;
};

class RewardedAd : public FullScreenAd {
public:
    // `onReward` is called once, when the player has earned the reward.
    virtual void show(std::function<void(const AdReward&)> onReward) = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void show() = 0;
    // Releases the ad; it raises no events afterwards.
    virtual void destroy() = 0;
};

class Advertising {
public:
    virtual ~Advertising() = default;
    template <class Ad>
    using LoadDone = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

    virtual void setEventsOnMainThread(bool onMainThread) = 0;
    virtual void initialize(std::function<void()> done) = 0;
    // `done` gets the ad, or no ad and the error.
    virtual void loadRewardedAd(const std::string& adUnitId, const AdRequest& request, LoadDone<RewardedAd> done) = 0;
    virtual void loadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                    LoadDone<InterstitialAd> done) = 0;
    // Whether the service keeps a banner along the bottom of the screen, for
    // which a level leaves room. The desktop and the browser have no ad
    // network, so their services show none.
    virtual bool showsBanner() const { return false; }
};

enum class PrivacyOptionsRequirement { Unknown = 0, Required = 1, NotRequired = 2 };

// Asks the player for consent to personalised ads where the law requires it.
class Consent {
public:
    virtual ~Consent() = default;
    using Done = std::function<void(std::optional<AdError> error)>;

    // Refreshes what the service knows of the player's region and answer
    // (default parameters).
    virtual void requestInfoUpdate(Done done) = 0;
    // True once consent was given (in this run or an earlier one) or is not needed.
    virtual bool canRequestAds() const = 0;
    // Shows the consent form if the player still has to answer; `dismissed`
    // is called when it closes, or at once when no form was needed.
    virtual void loadAndShowConsentFormIfRequired(Done dismissed) = 0;
    // Lets the player change the answer.
    virtual void showPrivacyOptionsForm(Done dismissed) = 0;
    virtual PrivacyOptionsRequirement privacyOptionsRequirement() const = 0;
};

}  // namespace zubo
