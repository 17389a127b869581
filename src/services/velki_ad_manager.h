// Ads of one scene: asks for consent where it is required, keeps one rewarded
// and one interstitial ad loaded, shows a rewarded ad for an offer and grants
// what the offer stands for (20 coins, one wheel spin or one heart), and shows
// an interstitial at most once every 8 seconds of real time. Every event of
// the two services goes to the log.
//
// Its public operations are bound to buttons in the scene content. The
// advertising and consent services come from engine().services(); without
// them the manager logs one error and offers nothing.
//
// All callbacks arrive on the main thread between frames (platform/ads.h).
// They hold only a weak link to the manager, so a callback that arrives after
// its scene was unloaded does nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads.h"
#include "platform/media.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_event.h"
#include "services/wheel_spins.h"

namespace zubo {

class VelkiAdManager : public Component {
public:
    enum class RewardType : int32_t { Coin = 0, FortuneWheel = 1, Heart = 2 };

    // The Persian status the wheel shows after a rewarded spin.
    static constexpr const char* kOneMoreSpinEn = "You Got One More Spin";
    static constexpr const char* kOneMoreSpinFa = "یه چرخش دیگه گرفتی";

    Ref<Button> PrivacyBtn;   // content, may be absent
    WheelLink fortuneWheel;   // content: the wheel a spin reward adds to
    SceneEvent OnRewardWithFortuneWheel;
    SceneEvent OnRewardWithCoin;
    SceneEvent OnRewardWithHeart;

    // Real seconds since start at which the last interstitial was allowed;
    // one for the whole run, never saved.
    static thread_local float timeSinceLastAd;

    VelkiAdManager();
    // Copies the content fields and the units, never a held ad or a load.
    VelkiAdManager(const VelkiAdManager& other);

    void ShowPrivacyOptionsFormButton();
    void LoadRewardedAd();
    void ShowRewardedAd(int32_t rewardTypeIndex);
    void LoadInterstitialAd();
    void ShowInterstitialAd();

    void start() override;

    // For tests and the host.
    bool holdsRewardedAd() const { return rewardedAd != nullptr; }
    bool holdsInterstitialAd() const { return interstitialAd != nullptr; }
    bool rewardedLoading() const { return rewardedLoading_; }
    bool interstitialLoading() const { return interstitialLoading_; }
    const std::string& rewardedUnit() const { return currentRewardedId; }
    const std::string& interstitialUnit() const { return currentInterstitialId; }
    const std::string& rewardedSampleUnit() const { return rewardedTestId; }
    const std::string& interstitialSampleUnit() const { return interstitialTestId; }

private:
    void FillAds();
    void OnConsentInfoUpdated(std::optional<AdError> consentError);
    void RegisterEventHandlers(const std::shared_ptr<RewardedAd>& ad);
    void RegisterEventHandlers(const std::shared_ptr<InterstitialAd>& interstitialAd);
    bool ShouldShowInterstitial();

    void StartAds();
    bool MayRequestAds() const;
    void UpdatePrivacyButton();
    void Grant(int32_t rewardTypeIndex, const AdReward& reward);
    void GrantSpin();
    Routine LoadRewardedLater();
    Routine FillAdsEvery();
    Advertising* ads() const;
    Consent* consent() const;
    // Wraps a callback so that it does nothing once this manager is gone.
    template <class F>
    auto guarded(F f);

    std::shared_ptr<RewardedAd> rewardedAd;
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::string currentRewardedId;
    std::string currentInterstitialId;
    std::string rewardedTestId;
    std::string interstitialTestId;
    std::string rewardedId;
    std::string interstitialId;

    bool rewardedLoading_ = false;
    bool interstitialLoading_ = false;
    bool adsStarted_ = false;  // the advertising service was asked to initialise
};

}  // namespace zubo
