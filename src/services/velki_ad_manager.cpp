/*
 * Takes ads from consent to reward. start() asks for consent information; once consent allows,
 * StartAds initialises the advertising service one time, and from then on a timer, button presses
 * and ad events call the load methods to keep the two slots filled. The slot pointers and loading
 * flags are the shared state: a flag is set before a request and cleared first in its callback, so
 * each slot has at most one request in flight. When a rewarded ad pays out, Grant gives what the
 * pressed offer stands for. Callbacks capture a raw this, so they are wrapped by guarded.
 */
#include "services/velki_ad_manager.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/coins.h"
#include "core/global_control.h"
#include "core/saved_keys.h"
#include "platform/ad_simulator.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/numerals.h"
#include "platform/registry.h"
#include "platform/saved_data.h"
#include "services/ad_units.h"

namespace zubo {

// Holds a time stamp, not an elapsed time. Starting from 0, it also holds back the first
// interstitial until 8 seconds after start-up.
thread_local float VelkiAdManager::timeSinceLastAd = 0;

namespace {

// Paid whatever amount the ad itself reports; that amount is only logged.
constexpr int32_t kCoinReward = 20;
constexpr int32_t kNewPlayerSpins = 1;  // the wheel's own default for "chancesFW"
constexpr float kInterstitialGap = 8;   // real seconds between interstitials
constexpr float kFirstRewardedLoad = 1;
// Also the retry delay: a failed load is not repeated by its callback but by the next fill.
constexpr float kFillPeriod = 4;

// The shortest text that reads back as the same double ("20", "1.5").
std::string amountText(double v) {
    // Room for the longest result: sign, 17 digits, point and exponent take under 30 characters.
    char buf[40];
    // 15 digits keep 0.1 as "0.1"; 0.1 + 0.2 needs all 17, "0.30000000000000004". 17 digits are
    // enough for any finite double, so the last pass needs no check of its own.
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

}  // namespace

// The units are copied here, so a settings file has to be loaded into production() before a
// manager is built; a later change does not reach this one.
VelkiAdManager::VelkiAdManager()
    : currentRewardedId(AdUnitIds::production().rewarded),
      currentInterstitialId(AdUnitIds::production().interstitial),
      rewardedTestId(AdSimulator::kSampleRewardedUnit),
      interstitialTestId(AdSimulator::kSampleInterstitialUnit),
      rewardedId(AdUnitIds::production().rewarded),
      interstitialId(AdUnitIds::production().interstitial) {}

// Members not listed take their defaults, adsStarted_ among them, so a copy goes through its own
// start(). A new content field has to be added to this list by hand.
VelkiAdManager::VelkiAdManager(const VelkiAdManager& o)
    : Component(o),
      PrivacyBtn(o.PrivacyBtn),
      fortuneWheel(o.fortuneWheel),
      OnRewardWithFortuneWheel(o.OnRewardWithFortuneWheel),
      OnRewardWithCoin(o.OnRewardWithCoin),
      OnRewardWithHeart(o.OnRewardWithHeart),
      currentRewardedId(o.currentRewardedId),
      currentInterstitialId(o.currentInterstitialId),
      rewardedTestId(o.rewardedTestId),
      interstitialTestId(o.interstitialTestId),
      rewardedId(o.rewardedId),
      interstitialId(o.interstitialId) {}

template <class F>
auto VelkiAdManager::guarded(F f) {
    // The weak pointer does not extend the manager's life. It expires with the life token, and f,
    // which usually holds a raw this, is then not called.
    return [alive = std::weak_ptr<const bool>(lifeToken()), f = std::move(f)](auto&&... args) {
        if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
    };
}

// Looked up at each use and null when the service is absent, so callers test the result.
Advertising* VelkiAdManager::ads() const { return engine().services().get<Advertising>(); }
Consent* VelkiAdManager::consent() const { return engine().services().get<Consent>(); }

void VelkiAdManager::start() {
    Log& log = engine().services().log();
    Advertising* ad = ads();
    Consent* cs = consent();
    if (!ad || !cs) {
        log.error(std::string("VelkiAdManager on \"") + object().name() + "\": no " +
                  (!ad ? "advertising" : "consent") + " service; this scene offers no ads");
        // Without a consent service this disables the button; if only advertising is missing, the
        // button still follows the consent requirement.
        UpdatePrivacyButton();
        return;
    }
    // Set before the first request, so that no ad callback can arrive on another thread.
    ad->setEventsOnMainThread(true);
    cs->requestInfoUpdate(guarded([this](std::optional<AdError> e) { OnConsentInfoUpdated(std::move(e)); }));
    // Consent given in an earlier run: no need to wait for the update.
    if (cs->canRequestAds()) StartAds();
    // Both routines start even while consent is still open: the load methods return quietly until
    // MayRequestAds allows them, and a later fill picks up from there.
    startRoutine(LoadRewardedLater());
    startRoutine(FillAdsEvery());
    UpdatePrivacyButton();
}

// Real time, so that a frozen game (a pop-up at time scale 0) keeps its offers filled.
Routine VelkiAdManager::LoadRewardedLater() {
    co_await waitRealSeconds(kFirstRewardedLoad);
    LoadRewardedAd();
}

Routine VelkiAdManager::FillAdsEvery() {
    for (;;) {
        // Waiting comes first, so the fills run about 4, 8 and 12 seconds after start.
        co_await waitRealSeconds(kFillPeriod);
        FillAds();
    }
}

void VelkiAdManager::StartAds() {
    if (adsStarted_) return;
    // Set before the call, so that a second request for a start returns at once, even if it comes
    // while initialize is still running.
    adsStarted_ = true;
    ads()->initialize(guarded([this] { FillAds(); }));
}

// Consent is asked again for each load, so withdrawing it stops new requests. An ad already held
// stays.
bool VelkiAdManager::MayRequestAds() const {
    Consent* cs = consent();
    return adsStarted_ && ads() && cs && cs->canRequestAds();
}

void VelkiAdManager::UpdatePrivacyButton() {
    Button* b = PrivacyBtn.get();
    if (!b) return;
    Consent* cs = consent();
    // No consent service counts as nothing to choose, which leaves the button disabled.
    b->interactable = cs && cs->privacyOptionsRequirement() == PrivacyOptionsRequirement::Required;
}

void VelkiAdManager::OnConsentInfoUpdated(std::optional<AdError> consentError) {
    Log& log = engine().services().log();
    // A failed update shows no form. Ads can still run if start() found consent from an earlier
    // run.
    if (consentError) {
        log.error(consentError->text());
        return;
    }
    // A form error is logged but does not decide anything: canRequestAds() has the last word on
    // whether ads start.
    consent()->loadAndShowConsentFormIfRequired(guarded([this](std::optional<AdError> formError) {
        if (formError) engine().services().log().error(formError->text());
        // The answer (or its absence) is known now: start ads without a restart.
        if (!adsStarted_ && consent()->canRequestAds()) StartAds();
        UpdatePrivacyButton();
    }));
    // The requirement is known once the update completed.
    UpdatePrivacyButton();
}

void VelkiAdManager::ShowPrivacyOptionsFormButton() {
    Log& log = engine().services().log();
    log.info("Showing privacy options form.");
    Consent* cs = consent();
    if (!cs) {
        log.error("VelkiAdManager: no consent service; the privacy options form cannot be shown");
        return;
    }
    // The player may give the first consent here, so the steps after the form match those of the
    // start-up form.
    cs->showPrivacyOptionsForm(guarded([this](std::optional<AdError> e) {
        if (e) engine().services().log().error("Error showing privacy options form with error: " + e->message);
        if (!adsStarted_ && consent()->canRequestAds()) StartAds();
        UpdatePrivacyButton();
    }));
}

// The test on interstitialAd matters: LoadInterstitialAd replaces a held ad, so calling it
// unconditionally would throw away a good one every period.
void VelkiAdManager::FillAds() {
    if (!rewardedAd) LoadRewardedAd();
    if (!interstitialAd) LoadInterstitialAd();
}

void VelkiAdManager::LoadRewardedAd() {
    // A held ad is kept, which makes this harmless to call at any time, from the timer, a button
    // or an ad event.
    if (rewardedAd || rewardedLoading_) return;
    if (!MayRequestAds()) return;
    engine().services().log().info("Loading the rewarded ad.");
    rewardedLoading_ = true;
    ads()->loadRewardedAd(currentRewardedId, AdRequest{},
                          guarded([this](std::shared_ptr<RewardedAd> ad, std::optional<AdError> error) {
                              // Cleared before the result is looked at, so that a failure leaves
                              // the slot open for the next fill.
                              rewardedLoading_ = false;
                              Log& log = engine().services().log();
                              if (error || !ad) {
                                  log.error("Rewarded ad failed to load an ad with error : " +
                                            (error ? error->text() : std::string("no ad")));
                                  return;
                              }
                              log.info("Rewarded ad loaded with response : " + ad->responseInfo());
                              rewardedAd = ad;
                              RegisterEventHandlers(ad);
                          }));
}

void VelkiAdManager::LoadInterstitialAd() {
    if (interstitialLoading_) return;
    // Unlike the rewarded load, this one destroys what is held. The close and failure handlers
    // rely on that to swap a spent ad for a fresh one.
    if (interstitialAd) {
        interstitialAd->destroy();
        interstitialAd.reset();
    }
    if (!MayRequestAds()) return;
    engine().services().log().info("Loading the interstitial ad.");
    interstitialLoading_ = true;
    ads()->loadInterstitialAd(currentInterstitialId, AdRequest{},
                              guarded([this](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                                  interstitialLoading_ = false;
                                  Log& log = engine().services().log();
                                  if (error || !ad) {
                                      log.error("interstitial ad failed to load an ad with error : " +
                                                (error ? error->text() : std::string("no ad")));
                                      return;
                                  }
                                  log.info("Interstitial ad loaded with response : " + ad->responseInfo());
                                  interstitialAd = ad;
                                  RegisterEventHandlers(ad);
                              }));
}

// The index comes from the button in the content and is captured by value, so the reward matches
// the offer that was pressed.
void VelkiAdManager::ShowRewardedAd(int32_t rewardTypeIndex) {
    if (rewardedAd && rewardedAd->canShowAd()) {
        // A second owner for the length of show(): a close or failure handler may reset the member
        // meanwhile.
        std::shared_ptr<RewardedAd> ad = rewardedAd;
        ad->show(guarded([this, rewardTypeIndex](const AdReward& reward) { Grant(rewardTypeIndex, reward); }));
    } else if (rewardedAd) {
        // Held but spent or expired: release it so the load below brings a fresh one.
        rewardedAd.reset();
    }
    // Does nothing while the ad just shown is still held; its close handler reloads. With an empty
    // slot this press shows no ad, it only starts a load unless one is running.
    LoadRewardedAd();
}

void VelkiAdManager::Grant(int32_t rewardTypeIndex, const AdReward& reward) {
    // An index outside 0 to 2 grants nothing, but the ad's own reward is still logged below.
    switch (rewardTypeIndex) {
        case int32_t(RewardType::Coin):
            // In each case the scene's event runs before the reward itself is given.
            OnRewardWithCoin.invoke();
            coins::add(engine().services().store(), kCoinReward);
            break;
        case int32_t(RewardType::FortuneWheel):
            OnRewardWithFortuneWheel.invoke();
            GrantSpin();
            break;
        case int32_t(RewardType::Heart):
            OnRewardWithHeart.invoke();
            if (GlobalControl* g = GlobalControl::Instance.get())
                g->GetHeart();
            else
                engine().services().log().error("VelkiAdManager: no GlobalControl; the heart reward was not granted");
            break;
        default: break;
    }
    engine().services().log().info("Rewarded ad rewarded the user. Type: " + reward.type +
                                   ", amount: " + amountText(reward.amount) + ".");
}

void VelkiAdManager::GrantSpin() {
    // Without a wheel the stored count is left alone too, so the spin is not added at all.
    WheelSpins* wheel = fortuneWheel.get();
    if (!wheel) {
        engine().services().log().error("VelkiAdManager on \"" + object().name() +
                                        "\": no fortuneWheel; the spin reward was not granted");
        return;
    }
    SavedData& store = engine().services().store();
    // Parts holds chances by reference, so assigning w.chances changes the wheel's own counter.
    // With 3 stored and 1 on the wheel, both end at 4; with nothing stored, the result is 1 + 1 =
    // 2.
    WheelSpins::Parts w = wheel->wheelParts();
    // The stored count is the true one: the daily reward may have added spins the wheel has not read.
    w.chances = store.getInt(keys::kWheelChances, kNewPlayerSpins) + 1;
    if (w.chancesTextFa) w.chancesTextFa->text = numberText(w.chances, Language::Persian);
    if (w.chancesTextEn) w.chancesTextEn->text = numberText(w.chances, Language::English);
    if (w.statusEn) w.statusEn->text = kOneMoreSpinEn;
    if (w.statusFa) w.statusFa->text = kOneMoreSpinFa;
    // Saved from the same value the wheel now holds, so the two agree again.
    store.setInt(keys::kWheelChances, w.chances);
}

void VelkiAdManager::ShowInterstitialAd() {
    Log& log = engine().services().log();
    // The order counts: ShouldShowInterstitial restarts the gap when it agrees, so it is asked
    // last, and an ad that is absent or cannot be shown does not use up the turn.
    if (interstitialAd && interstitialAd->canShowAd() && ShouldShowInterstitial()) {
        log.info("Showing interstitial ad.");
        interstitialAd->show();
        // No load here: the close or failure handler brings the next ad.
        return;
    }
    LoadInterstitialAd();
    log.error("Interstitial ad is not ready yet.");
}

// Answers and records in one step. After a yes at 20 s, calls before 28 s are refused and leave
// the stamp alone, so repeated asking does not push the next ad back.
bool VelkiAdManager::ShouldShowInterstitial() {
    const float now = float(time().realtimeSinceStartup);
    if (now >= timeSinceLastAd + kInterstitialGap) {
        timeSinceLastAd = now;
        return true;
    }
    return false;
}

void VelkiAdManager::RegisterEventHandlers(const std::shared_ptr<RewardedAd>& ad) {
    // A raw pointer: the ad must not keep itself alive through its own handlers.
    RewardedAd* self = ad.get();
    // The handlers are stored in the ad itself, so they belong to this one ad and are set again
    // for each newly loaded one.
    AdEvents& ev = ad->events;
    ev.paid = guarded([this](const AdValue& v) {
        engine().services().log().info("Rewarded ad paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
    });
    ev.impressionRecorded = guarded([this] { engine().services().log().info("Rewarded ad recorded an impression."); });
    ev.clicked = guarded([this] { engine().services().log().info("Rewarded ad was clicked."); });
    ev.fullScreenContentOpened =
        guarded([this] { engine().services().log().info("Rewarded ad full screen content opened."); });
    // A shown ad is spent: release it so the reload brings a fresh one and the
    // scene's next offer works.
    ev.fullScreenContentClosed = guarded([this, self] {
        engine().services().log().info("Rewarded ad full screen content closed.");
        if (rewardedAd.get() == self) rewardedAd.reset();
        LoadRewardedAd();
    });
    // Handled like a close. self is only compared, never dereferenced: if the slot already holds a
    // newer ad, that one stays and the load returns at once.
    ev.fullScreenContentFailed = guarded([this, self](const AdError& e) {
        engine().services().log().error("Rewarded ad failed to open full screen content with error : " + e.text());
        if (rewardedAd.get() == self) rewardedAd.reset();
        LoadRewardedAd();
    });
}

// No pointer to the ad is needed here, since LoadInterstitialAd releases whatever the slot holds.
void VelkiAdManager::RegisterEventHandlers(const std::shared_ptr<InterstitialAd>& interstitial) {
    AdEvents& ev = interstitial->events;
    ev.paid = guarded([this](const AdValue& v) {
        engine().services().log().info("Interstitial ad paid " + std::to_string(v.value) + " " + v.currencyCode +
                                       ".");
    });
    ev.impressionRecorded =
        guarded([this] { engine().services().log().info("Interstitial ad recorded an impression."); });
    ev.clicked = guarded([this] { engine().services().log().info("Interstitial ad was clicked."); });
    ev.fullScreenContentOpened =
        guarded([this] { engine().services().log().info("Interstitial ad full screen content opened."); });
    ev.fullScreenContentClosed = guarded([this] {
        engine().services().log().info("Interstitial ad full screen content closed.");
        LoadInterstitialAd();
    });
    ev.fullScreenContentFailed = guarded([this](const AdError& e) {
        engine().services().log().error("Interstitial ad failed to open full screen content with error : " +
                                        e.text());
        LoadInterstitialAd();
    });
}

}  // namespace zubo

using zubo::VelkiAdManager;

// These names are what scene content refers to, so renaming one breaks the scenes that use it. The
// ad units are not registered; they come from the constructors alone.
ZUBO_COMPONENT(VelkiAdManager,
               reg.field("PrivacyBtn", &VelkiAdManager::PrivacyBtn);
               reg.field("fortuneWheel", &VelkiAdManager::fortuneWheel);
               reg.field("OnRewardWithFortuneWheel", &VelkiAdManager::OnRewardWithFortuneWheel);
               reg.field("OnRewardWithCoin", &VelkiAdManager::OnRewardWithCoin);
               reg.field("OnRewardWithHeart", &VelkiAdManager::OnRewardWithHeart);
               reg.op("ShowPrivacyOptionsFormButton", &VelkiAdManager::ShowPrivacyOptionsFormButton);
               reg.op("LoadRewardedAd", &VelkiAdManager::LoadRewardedAd);
               reg.op("ShowRewardedAd", &VelkiAdManager::ShowRewardedAd);
               reg.op("LoadInterstitialAd", &VelkiAdManager::LoadInterstitialAd);
               reg.op("ShowInterstitialAd", &VelkiAdManager::ShowInterstitialAd))
