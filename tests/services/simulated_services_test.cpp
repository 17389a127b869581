// The desktop simulators behind the ad manager and the review button, ticked
// from the frame as the host ticks them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/saved_keys.h"
#include "harness.h"
#include "platform/ad_simulator.h"
#include "platform/consent_simulator.h"
#include "platform/review_simulator.h"
#include "services/in_app_review.h"
#include "services/velki_ad_manager.h"

using namespace zubo;
using zubo::testing::Harness;

namespace {

// Deletes what an earlier run left under this name, both the file and its .damaged copy, so a test
// starts with no saved answer. Removing a file that does not exist is harmless, and the result is
// ignored.
std::string tempPath(const std::string& name) {
    const std::string p = std::string(ZUBO_BINARY_DIR) + "/" + name;
    std::remove(p.c_str());
    std::remove((p + ".damaged").c_str());
    return p;
}

// Wires the simulators into a real engine. Members are built from top to bottom: serviceLog and
// answerFile come before consent, which takes both, and h comes last so that it is destroyed
// before the simulators.
class Simulated : public ::testing::Test {
protected:
    void SetUp() override {
        VelkiAdManager::timeSinceLastAd = 0;
        h.engine().services().provide<Advertising>(ads);
        h.engine().services().provide<Consent>(consent);
        h.engine().services().provide<ReviewService>(review);
    }
    // One host frame: the engine, then the services' tick.
    void frames(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame. With frames of 1/60 s, 0.1 s is 6 frames,
        // and a quotient of 5.9999 still gives 6 instead of being cut to 5.
        for (long i = 0, n = long(seconds / h.frameSeconds() + 0.5); i < n; ++i) {
            h.frame();
            ads.advance(h.frameSeconds());
            // Goes through the pointer because some tests replace the consent service. A test that
            // provides another one must also point ticking at it, or the new service gets no time
            // and its pending work does not finish.
            ticking->advance(h.frameSeconds());
            review.advance(h.frameSeconds());
        }
    }
    // Builds the scene without running a frame, so the manager has not started when this returns.
    // Call frames() before checking anything that start-up does.
    VelkiAdManager& adScene() {
        VelkiAdManager* m = nullptr;
        h.scene([&](Engine& e) { m = &e.create("Ads").add<VelkiAdManager>(); });
        return *m;
    }

    Log serviceLog;
    // One file per test: ctest runs the tests of this fixture side by side.
    std::string answerFile =
        tempPath(std::string("consent_answer_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                 ".txt");
    AdSimulator ads;
    ConsentSimulator consent{answerFile, serviceLog};
    ConsentSimulator* ticking = &consent;  // the consent service the frames tick
    ReviewSimulator review;
    Harness h;
};

TEST_F(Simulated, ConsentFormThenARewardedAdPlayedToItsEnd) {
    VelkiAdManager& m = adScene();
    frames(0.5);
    ASSERT_EQ(consent.formShowing(), ConsentSimulator::Form::Consent);
    EXPECT_TRUE(ads.eventsOnMainThread());
    EXPECT_EQ(ads.loadsStarted(), 0);  // nothing before the answer
    // False is the non-personalised choice, not a refusal of ads: initialisation and both loads
    // follow all the same.
    consent.answer(false);
    frames(2);  // initialise, then the loads take 1.5 s
    EXPECT_TRUE(ads.initialized());
    ASSERT_TRUE(m.holdsRewardedAd());
    EXPECT_TRUE(m.holdsInterstitialAd());
    EXPECT_TRUE(h.log().contains("Loading the rewarded ad."));

    m.ShowRewardedAd(0);
    ASSERT_TRUE(ads.adShowing());
    EXPECT_TRUE(ads.showing()->rewarded);
    ads.clickAd();
    // Long enough to earn the reward. The next test closes its ad after 2 s and earns nothing, so
    // the point where the reward is due lies between the two.
    frames(5.1);
    EXPECT_TRUE(ads.showing()->rewardEarned);
    ads.closeAd();
    frames(0.1);
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 20);
    for (const char* line : {"Rewarded ad full screen content opened.", "Rewarded ad recorded an impression.",
                             "Rewarded ad paid 12000 USD.", "Rewarded ad was clicked.",
                             "Rewarded ad rewarded the user. Type: Reward, amount: 1.",
                             "Rewarded ad full screen content closed."})
        EXPECT_TRUE(h.log().contains(line)) << line;
    frames(1.6);  // the released ad is replaced
    EXPECT_TRUE(m.holdsRewardedAd());
    // One rewarded and one interstitial load after initialisation, plus the load that replaced the
    // closed rewarded ad.
    EXPECT_EQ(ads.loadsStarted(), 3);
}

TEST_F(Simulated, ClosingBeforeTheEndEarnsNothing) {
    consent.answer(true);  // no form on screen: ignored
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the next simulator is built on the file.
    std::ofstream(answerFile) << "consent = personalised\n";
    ConsentSimulator remembered(answerFile, serviceLog);
    // Takes the place of the fixture's consent service, and has to do so before the scene starts,
    // because start-up is when the manager asks for consent.
    h.engine().services().provide<Consent>(remembered);
    ticking = &remembered;
    VelkiAdManager& m = adScene();
    frames(2);
    EXPECT_EQ(remembered.formShowing(), ConsentSimulator::Form::None);  // answered in an earlier run
    ASSERT_TRUE(m.holdsRewardedAd());
    m.ShowRewardedAd(0);
    frames(2);
    ads.closeAd();
    frames(0.1);
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 0);
    EXPECT_TRUE(h.log().contains("Rewarded ad full screen content closed."));
}

TEST_F(Simulated, FailingLoadsAndShowsAreReported) {
    std::ofstream(answerFile) << "consent = non-personalised\n";
    ConsentSimulator remembered(answerFile, serviceLog);
    h.engine().services().provide<Consent>(remembered);
    ticking = &remembered;
    // Set before the scene exists, so that the very first loads fail.
    ads.setFailLoads(true);
    VelkiAdManager& m = adScene();
    frames(2);
    EXPECT_FALSE(m.holdsRewardedAd());
    EXPECT_FALSE(m.holdsInterstitialAd());
    EXPECT_TRUE(h.log().contains("Rewarded ad failed to load an ad with error : Code: 3, Domain: zubo.ads, Message: No fill."));
    ads.setFailLoads(false);
    // The next fill comes 4 s after the start and a load takes 1.5 s, so the new ads arrive at
    // about 5.5 s, before this wait ends at 6 s.
    frames(4);
    ASSERT_TRUE(m.holdsInterstitialAd());
    frames(4);  // past 8 s
    // The ad is held and the 8 s have passed, so the manager does try to show it; the failure
    // comes from the simulator while opening.
    ads.failNextShow();
    m.ShowInterstitialAd();
    frames(0.1);
    EXPECT_FALSE(ads.adShowing());
    EXPECT_TRUE(h.log().contains("Interstitial ad failed to open full screen content with error : Code: 3, Domain: "
                                 "zubo.ads, Message: The simulated ad failed to open."));
}

TEST_F(Simulated, ConsentAnswerIsRememberedAndADamagedFileIsKeptAside) {
    adScene();
    frames(0.5);
    consent.answer(true);
    EXPECT_EQ(consent.savedAnswer(), ConsentSimulator::Answer::Personalised);
    // A second simulator on the same file stands for the next run of the game. It may request ads
    // straight away, without a form or an update.
    ConsentSimulator next(answerFile, serviceLog);
    EXPECT_TRUE(next.canRequestAds());
    EXPECT_EQ(next.savedAnswer(), ConsentSimulator::Answer::Personalised);

    // The privacy options form changes the answer.
    VelkiAdManager& m = adScene();
    frames(0.5);
    m.ShowPrivacyOptionsFormButton();
    EXPECT_EQ(consent.formShowing(), ConsentSimulator::Form::PrivacyOptions);
    consent.answer(false);
    // Read through a fresh simulator, which shows that the changed answer reached the file and not
    // just the memory of the running one.
    EXPECT_EQ(ConsentSimulator(answerFile, serviceLog).savedAnswer(), ConsentSimulator::Answer::NonPersonalised);

    std::ofstream(answerFile) << "consent = maybe\n";
    ConsentSimulator damaged(answerFile, serviceLog);
    EXPECT_EQ(damaged.savedAnswer(), ConsentSimulator::Answer::None);
    EXPECT_TRUE(serviceLog.contains(answerFile +
                                    ": expected one line \"consent = personalised\" or \"consent = non-personalised\"; "
                                    "moved to " + answerFile + ".damaged and the player will be asked again"));
    // The unreadable text must survive word for word in the copy that was set aside.
    std::ifstream aside(answerFile + ".damaged");
    std::string kept;
    std::getline(aside, kept);
    EXPECT_EQ(kept, "consent = maybe");
}

TEST_F(Simulated, WhereConsentIsNotRequiredAdsStartAfterTheUpdate) {
    ConsentSimulator free("", serviceLog, ConsentSimulator::Options{false, 0.3});
    h.engine().services().provide<Consent>(free);
    ticking = &free;
    VelkiAdManager& m = adScene();
    // Even where no form is needed, ads stay blocked until the consent update has finished.
    EXPECT_FALSE(free.canRequestAds());
    frames(0.5);
    EXPECT_EQ(free.formShowing(), ConsentSimulator::Form::None);
    EXPECT_EQ(free.privacyOptionsRequirement(), PrivacyOptionsRequirement::NotRequired);
    frames(2);
    EXPECT_TRUE(m.holdsRewardedAd());
}

// Goes through four presses: dismissed, rated, already rated, and a failing request. Dismissing
// does not count as rating, so the second press may show the dialog again. The total ends at 10
// because just the first of the four presses pays the bonus.
TEST_F(Simulated, TheRatingDialogShowsUntilThePlayerRates) {
    InAppReview* r = nullptr;
    h.scene([&](Engine& e) { r = &e.create("Review").add<InAppReview>(); });
    frames(0.1);
    r->PopupReview();
    frames(0.5);
    ASSERT_TRUE(review.dialogShowing());
    EXPECT_TRUE(r->flowTokenHeld());
    review.dismiss();
    frames(0.1);
    EXPECT_FALSE(r->flowTokenHeld());
    r->PopupReview();
    frames(0.5);
    review.rate(4);
    EXPECT_EQ(review.rating(), 4);
    r->PopupReview();
    frames(0.5);
    EXPECT_FALSE(review.dialogShowing());  // rated: the store shows it no more
    // A request that fails must also leave no token behind, or the flow would look as if it were
    // still open.
    review.setFailRequests(true);
    r->PopupReview();
    frames(0.5);
    EXPECT_FALSE(r->flowTokenHeld());
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 10);
}

}  // namespace
