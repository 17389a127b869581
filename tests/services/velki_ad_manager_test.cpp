/*
 * Tests the ad manager with scripted advertising and consent services, whose callbacks run when a
 * test calls a finish, dismiss or ad event method. Control runs from the consent update and form
 * to initialisation, then to loading one rewarded and one interstitial ad, showing them, and
 * replacing them once used. Rewards are checked in the saved store, the wheel, the hearts and the
 * list of raised events. Time matters as well: a periodic fill retries empty slots, and a static
 * clock spaces interstitials 8 s apart, so it is reset before each test.
 */
#include "services/velki_ad_manager.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/global_control.h"
#include "core/saved_keys.h"
#include "harness.h"
#include "platform/media.h"
#include "platform/test_ads.h"
#include "services/ad_units.h"

using namespace zubo;
using zubo::testing::Harness;

namespace {

// The wheel as the menus build it, reduced to what a rewarded spin touches.
class TestWheel : public Component, public WheelSpins {
public:
    // The wheel's own copy of the spin count. It can lag behind the stored one, which is what the
    // test on spins stored elsewhere relies on.
    int32_t chances = 1;
    Ref<TextLabel> chancesTextFa, chancesTextEn, statusFa, statusEn;
    // Gives the manager access to this wheel's count and labels. A reward is expected to show up
    // in chances itself, so the count must not be handed over as a detached copy.
    Parts wheelParts() override {
        return {chances, chancesTextFa.get(), chancesTextEn.get(), statusFa.get(), statusEn.get()};
    }
};

class Ads : public ::testing::Test {
protected:
    void SetUp() override {
        // Static, so its value would carry over from the test before and shift the 8 s limit on
        // interstitials.
        VelkiAdManager::timeSinceLastAd = 0;
        h.engine().services().provide<Advertising>(ads);
        h.engine().services().provide<Consent>(consent);
        // Most tests start with consent already given, so start-up initialises ads without waiting
        // for a form. Tests of the consent path set this back to false before building the scene.
        consent.adsAllowed = true;
    }

    struct Options {
        bool wheel = true;
        bool privacyButton = false;
    };
    // One scene: the manager, the global controller, and a wheel and a privacy button when asked.
    VelkiAdManager& scene(Options o) {
        // Everything is attached before the first frame, so start-up already finds the wheel and
        // the privacy button. The three listeners write to one list, which shows both which reward
        // was raised and that no other was. Building a scene again points manager, wheel and
        // privacy at the new objects where they are created.
        h.scene([&](Engine& e) {
            e.create("GlobalControl").add<GlobalControl>();
            auto& m = e.create("Ads").add<VelkiAdManager>();
            m.OnRewardWithCoin.add([this] { events.push_back("coin"); });
            m.OnRewardWithFortuneWheel.add([this] { events.push_back("wheel"); });
            m.OnRewardWithHeart.add([this] { events.push_back("heart"); });
            if (o.wheel) {
                auto& w = e.create("Wheel").add<TestWheel>();
                auto label = [&](const char* name) { return &e.create(name).add<TextLabel>(); };
                w.chancesTextFa = label("ChancesFa");
                w.chancesTextEn = label("ChancesEn");
                w.statusFa = label("StatusFa");
                w.statusEn = label("StatusEn");
                m.fortuneWheel = &w;
                wheel = &w;
            }
            if (o.privacyButton) {
                privacy = &e.create("Privacy").add<Button>();
                m.PrivacyBtn = privacy;
            }
            manager = &m;
        });
        h.frame();  // start
        return *manager;
    }
    // A separate overload, since a default argument of Options{} would need the member
    // initialisers of Options before the class Ads is complete, which compilers reject. Inside a
    // function body they are available.
    VelkiAdManager& scene() { return scene(Options{}); }

    // Start-up with consent given, initialisation done: both slots filled.
    std::shared_ptr<ScriptedRewardedAd> readyRewarded() {
        // The order matters: finishing initialisation is what starts both loads, and only then is
        // there a load to finish. The shared pointer lets a test fire events on the ad, and read
        // its counters after the manager has let go of it.
        scene();
        ads.finishInitialize();
        ads.finishInterstitialLoad();
        return ads.finishRewardedLoad();
    }

    bool logged(const std::string& line) { return h.log().contains(line); }
    int loggedCount(const std::string& line) {
        int n = 0;
        // Compares the whole line and adds 1 for a match, for messages that must appear an exact
        // number of times.
        for (auto& l : h.log().lines()) n += l.text == line;
        return n;
    }

    ScriptedAdvertising ads;  // outlive the harness: the engine goes first
    ScriptedConsent consent;
    Harness h;
    VelkiAdManager* manager = nullptr;
    TestWheel* wheel = nullptr;
    Button* privacy = nullptr;
    std::vector<std::string> events;
};

// Initialisation is left unfinished on purpose, so the loads seen here come from the schedule
// alone. The waits add up to 0.9, 1.1, 3.9 and 4.1 s, one check just before and one just after
// each due time of 1 s and 4 s.
TEST_F(Ads, StartUpAsksForConsentThenInitialisesAndFillsOnSchedule) {
    scene();
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"setEventsOnMainThread true", "initialize"}));
    EXPECT_EQ(consent.calls, std::vector<std::string>{"requestInfoUpdate"});
    consent.finishUpdate();
    EXPECT_EQ(consent.calls.back(), "loadAndShowConsentFormIfRequired");

    // Initialisation not done yet: the rewarded load comes at 1 s, the interstitial at the first fill (4 s).
    h.seconds(0.9);
    EXPECT_EQ(ads.count("loadRewardedAd"), 0);
    h.seconds(0.2);
    EXPECT_EQ(ads.count("loadRewardedAd " + AdUnitIds::production().rewarded), 1);
    EXPECT_TRUE(logged("Loading the rewarded ad."));
    h.seconds(2.8);
    EXPECT_EQ(ads.count("loadInterstitialAd"), 0);
    h.seconds(0.2);
    EXPECT_EQ(ads.count("loadInterstitialAd " + AdUnitIds::production().interstitial), 1);
    EXPECT_EQ(ads.count("loadRewardedAd"), 1);  // still loading: no second load
}

TEST_F(Ads, InitialisationFillsBothSlots) {
    scene();
    ads.finishInitialize();
    EXPECT_EQ(ads.count("loadRewardedAd"), 1);
    EXPECT_EQ(ads.count("loadInterstitialAd"), 1);
    auto r = ads.finishRewardedLoad();
    // Set after the load callback has already run, so the log line still carries the default text,
    // as checked below.
    r->response = "rewarded fill";
    ads.finishInterstitialLoad();
    EXPECT_TRUE(manager->holdsRewardedAd());
    EXPECT_TRUE(manager->holdsInterstitialAd());
    EXPECT_TRUE(logged("Rewarded ad loaded with response : scripted response"));
    EXPECT_TRUE(logged("Interstitial ad loaded with response : scripted response"));
    h.seconds(9);  // the periodic fill finds both held
    EXPECT_EQ(ads.count("loadRewardedAd"), 1);
    EXPECT_EQ(ads.count("loadInterstitialAd"), 1);
}

TEST_F(Ads, NoAdIsRequestedBeforeConsentAndAdsStartOnceThePlayerAnswers) {
    consent.adsAllowed = false;
    consent.requirement = PrivacyOptionsRequirement::Unknown;  // a first run: nothing known before the update
    scene(Options{true, true});
    EXPECT_FALSE(privacy->interactable);
    h.seconds(10);
    EXPECT_EQ(ads.count("initialize"), 0);
    // Covers both kinds of load, as count also matches on part of a call's text.
    EXPECT_EQ(ads.count("load"), 0);
    EXPECT_FALSE(logged("Loading the rewarded ad."));

    consent.requirement = PrivacyOptionsRequirement::Required;
    consent.finishUpdate();
    EXPECT_TRUE(privacy->interactable);  // known now, not only at the next scene
    // Must be set before the form is dismissed: the manager asks whether ads are allowed inside
    // that callback, and initialize is expected right after it, without another frame.
    consent.adsAllowed = true;  // the player answered the form
    consent.dismissConsentForm();
    EXPECT_EQ(ads.count("initialize"), 1);
    ads.finishInitialize();
    EXPECT_EQ(ads.count("loadRewardedAd"), 1);
    EXPECT_EQ(ads.count("loadInterstitialAd"), 1);
}

// Consent can fail in two places, the update and the form. The first failure ends the sequence
// before a form is shown, so the second needs a start-up of its own in another harness.
TEST_F(Ads, ConsentFailuresAreLoggedAndOtherwiseSilent) {
    consent.adsAllowed = false;
    scene();
    consent.finishUpdate(AdError{7, "consent", "offline"});
    EXPECT_TRUE(logged(AdError{7, "consent", "offline"}.text()));
    EXPECT_EQ(consent.calls, std::vector<std::string>{"requestInfoUpdate"});  // no form after a failed update

    Harness again;
    ScriptedConsent c2;
    ScriptedAdvertising a2;
    again.engine().services().provide<Advertising>(a2);
    again.engine().services().provide<Consent>(c2);
    again.scene([](Engine& e) { e.create("Ads").add<VelkiAdManager>(); });
    again.frame();
    c2.finishUpdate();
    c2.dismissConsentForm(AdError{2, "consent", "form broke"});
    EXPECT_TRUE(again.log().contains(AdError{2, "consent", "form broke"}.text()));
    // The form failed and c2 does not allow ads, so the advertising service stays uninitialised.
    EXPECT_EQ(a2.count("initialize"), 0);
}

TEST_F(Ads, PrivacyOptionsFormAndItsButton) {
    consent.requirement = PrivacyOptionsRequirement::Required;
    scene(Options{true, true});
    EXPECT_TRUE(privacy->interactable);
    manager->ShowPrivacyOptionsFormButton();
    EXPECT_TRUE(logged("Showing privacy options form."));
    // Changed before the form closes, because the manager reads the requirement again in the
    // callback. The button is updated even though the form reports an error.
    consent.requirement = PrivacyOptionsRequirement::NotRequired;
    consent.dismissPrivacyForm(AdError{4, "consent", "no form"});
    // This message carries just the error's message part, unlike the consent failures, which log
    // the full text with code and domain.
    EXPECT_TRUE(logged("Error showing privacy options form with error: no form"));
    EXPECT_FALSE(privacy->interactable);

    // Without a button in the scene, start-up and the form work all the same.
    Harness other;
    ScriptedConsent c2;
    ScriptedAdvertising a2;
    other.engine().services().provide<Advertising>(a2);
    other.engine().services().provide<Consent>(c2);
    VelkiAdManager* m = nullptr;
    other.scene([&](Engine& e) { m = &e.create("Ads").add<VelkiAdManager>(); });
    other.frame();
    m->ShowPrivacyOptionsFormButton();
    EXPECT_TRUE(c2.dismissPrivacyForm());
    EXPECT_TRUE(other.log().contains("Showing privacy options form."));
}

// A refused interstitial is destroyed and loaded anew, not kept for later. Refusals do not restart
// the 8 s: the one refused 5 s after a shown ad is followed by a show 3.1 s later, at 8.1 s.
TEST_F(Ads, InterstitialsAreShownAtMostEveryEightSeconds) {
    scene();
    ads.finishInitialize();
    auto first = ads.finishInterstitialLoad();
    h.seconds(2);
    manager->ShowInterstitialAd();  // within 8 s of the start
    EXPECT_EQ(first->shows, 0);
    EXPECT_TRUE(first->destroyed);
    EXPECT_FALSE(manager->holdsInterstitialAd());
    EXPECT_EQ(ads.count("loadInterstitialAd"), 2);
    EXPECT_EQ(loggedCount("Interstitial ad is not ready yet."), 1);

    auto second = ads.finishInterstitialLoad();
    // Together with the first 2 s this makes 8.2 s since the start.
    h.seconds(6.2);  // past 8 s
    manager->ShowInterstitialAd();
    EXPECT_EQ(second->shows, 1);
    EXPECT_TRUE(logged("Showing interstitial ad."));
    second->open();
    // Closing releases the shown ad and starts the next load at once, without waiting for the
    // periodic fill.
    second->close();  // the close reloads
    EXPECT_TRUE(second->destroyed);
    EXPECT_EQ(ads.count("loadInterstitialAd"), 3);
    auto third = ads.finishInterstitialLoad();

    h.seconds(5);
    manager->ShowInterstitialAd();  // 5 s after the shown one: refused, replaced by a new load
    EXPECT_EQ(third->shows, 0);
    EXPECT_TRUE(third->destroyed);
    EXPECT_EQ(ads.count("loadInterstitialAd"), 4);
    EXPECT_EQ(loggedCount("Interstitial ad is not ready yet."), 2);

    auto fourth = ads.finishInterstitialLoad();
    h.seconds(3.1);  // 8 s after the shown one
    manager->ShowInterstitialAd();
    EXPECT_EQ(fourth->shows, 1);
    EXPECT_EQ(loggedCount("Showing interstitial ad."), 2);
}

TEST_F(Ads, AnInterstitialThatCannotBeShownIsReplaced) {
    scene();
    ads.finishInitialize();
    auto ad = ads.finishInterstitialLoad();
    ad->ready = false;
    // Past 8 s, so the time limit would allow the ad and its not being ready is the only thing
    // that stops it.
    h.seconds(9);
    const float before = VelkiAdManager::timeSinceLastAd;
    manager->ShowInterstitialAd();
    // Exact comparison of floats is right here, as the value must be untouched and not merely
    // close.
    EXPECT_EQ(VelkiAdManager::timeSinceLastAd, before);  // the frequency rule was not consulted
    EXPECT_TRUE(ad->destroyed);
    EXPECT_TRUE(logged("Interstitial ad is not ready yet."));
}

// Offer 0 pays 20 coins, 5 + 20 = 25. The sum belongs to the offer and not to the amount reported
// by the service: the simulated ad reports an amount of 1 and also pays 20.
TEST_F(Ads, RewardsGrantWhatTheOfferStandsFor) {
    auto ad = readyRewarded();
    h.store().setInt(keys::kTotalCoins, 5);
    manager->ShowRewardedAd(0);
    EXPECT_EQ(ad->shows, 1);
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 5);  // nothing before the service reports the reward
    ad->earn("coins", 20);
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 25);
    EXPECT_EQ(events, std::vector<std::string>{"coin"});
    EXPECT_TRUE(logged("Rewarded ad rewarded the user. Type: coins, amount: 20."));
    // Closing after the reward must not pay a second time.
    ad->close();
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 25);
}

// Offer 1 adds one spin whatever amount is reported: 1.5 here still turns 2 into 3. The stored
// count, the wheel's copy and both labels must agree afterwards, the Persian label with Persian
// digits.
TEST_F(Ads, AWheelRewardAddsOneSpinToTheStoredCount) {
    auto ad = readyRewarded();
    h.store().setInt(keys::kWheelChances, 2);
    wheel->chances = 2;
    manager->ShowRewardedAd(1);
    ad->earn("spin", 1.5);
    EXPECT_EQ(wheel->chances, 3);
    EXPECT_EQ(h.store().getInt(keys::kWheelChances), 3);
    EXPECT_EQ(wheel->chancesTextEn->text, "3");
    EXPECT_EQ(wheel->chancesTextFa->text, "۳");
    EXPECT_EQ(wheel->statusEn->text, "You Got One More Spin");
    EXPECT_EQ(wheel->statusFa->text, VelkiAdManager::kOneMoreSpinFa);
    EXPECT_EQ(events, std::vector<std::string>{"wheel"});
    EXPECT_TRUE(logged("Rewarded ad rewarded the user. Type: spin, amount: 1.5."));
}

// The new count is built on the stored value, 4 + 1 = 5, and then copied to the wheel. Counting
// from the wheel's own 0 would save 1 and lose four spins.
TEST_F(Ads, AWheelRewardNeverOverwritesSpinsStoredElsewhere) {
    auto ad = readyRewarded();
    wheel->chances = 0;                              // the wheel's copy from when its panel opened
    h.store().setInt(keys::kWheelChances, 4);        // the daily reward added some since
    manager->ShowRewardedAd(1);
    ad->earn();
    EXPECT_EQ(h.store().getInt(keys::kWheelChances), 5);
    EXPECT_EQ(wheel->chances, 5);
}

TEST_F(Ads, AWheelRewardWithoutAWheelRaisesItsEventOnly) {
    scene(Options{false, false});
    ads.finishInitialize();
    auto ad = ads.finishRewardedLoad();
    manager->ShowRewardedAd(1);
    ad->earn();
    EXPECT_EQ(events, std::vector<std::string>{"wheel"});
    // The fallback of -1 tells a count that was not written from a stored 0.
    EXPECT_EQ(h.store().getInt(keys::kWheelChances, -1), -1);
    EXPECT_TRUE(logged("VelkiAdManager on \"Ads\": no fortuneWheel; the spin reward was not granted"));
}

// Offer 2 raises its event even with full hearts, while life stays capped at maxLife. Listeners
// therefore cannot take the event as proof that a heart was added.
TEST_F(Ads, AHeartRewardGivesAHeartUnlessTheHeartsAreFull) {
    auto ad = readyRewarded();
    GlobalControl& g = *GlobalControl::Instance;
    ASSERT_EQ(g.life, g.maxLife);
    manager->ShowRewardedAd(2);
    ad->earn();
    EXPECT_EQ(events, std::vector<std::string>{"heart"});
    EXPECT_EQ(g.life, g.maxLife);

    // The manager keeps the ad until it closes. Closing frees the slot and starts the load that
    // the next line finishes.
    ad->close();
    auto next = ads.finishRewardedLoad();
    g.life = g.maxLife - 1;
    manager->ShowRewardedAd(2);
    next->earn();
    EXPECT_EQ(g.life, g.maxLife);
}

// Coins, spins and life get known values first, so that a grant of the wrong kind would show;
// falling back to offer 0, for example, would leave 25 coins.
TEST_F(Ads, AnUnknownRewardTypeGrantsNothingButIsLogged) {
    auto ad = readyRewarded();
    h.store().setInt(keys::kTotalCoins, 5);
    wheel->chances = 2;
    GlobalControl::Instance->life = 4;
    manager->ShowRewardedAd(7);
    ad->earn("coins", 10);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 5);
    EXPECT_EQ(h.store().getInt(keys::kWheelChances, -1), -1);
    EXPECT_EQ(wheel->chances, 2);
    EXPECT_EQ(GlobalControl::Instance->life, 4);
    EXPECT_TRUE(logged("Rewarded ad rewarded the user. Type: coins, amount: 10."));
}

// The full life of two ads in one scene. The first has to be released on closing, or the second
// offer would find a used ad; the two rewards add up to 20 + 20 = 40.
TEST_F(Ads, ASecondOfferInTheSameSceneWorksAfterTheFirstAdClosed) {
    auto first = readyRewarded();
    h.store().setInt(keys::kTotalCoins, 0);
    manager->ShowRewardedAd(0);
    EXPECT_EQ(ads.count("loadRewardedAd"), 1);  // held while it shows: no load
    first->open();
    first->earn();
    first->close();
    EXPECT_TRUE(logged("Rewarded ad full screen content closed."));
    EXPECT_FALSE(manager->holdsRewardedAd());
    EXPECT_EQ(ads.count("loadRewardedAd"), 2);

    auto second = ads.finishRewardedLoad();
    manager->ShowRewardedAd(0);
    EXPECT_EQ(second->shows, 1);
    second->earn();
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 40);
}

TEST_F(Ads, ARewardedAdThatFailsToOpenIsReplacedAndGrantsNothing) {
    auto first = readyRewarded();
    manager->ShowRewardedAd(0);
    // No close event follows a failed opening, so the failure itself has to release the ad and
    // start the next load.
    first->failToOpen(AdError{1, "ads", "gone"});
    EXPECT_TRUE(logged("Rewarded ad failed to open full screen content with error : " +
                       AdError{1, "ads", "gone"}.text()));
    EXPECT_EQ(ads.count("loadRewardedAd"), 2);
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 0);
    auto second = ads.finishRewardedLoad();
    manager->ShowRewardedAd(0);
    EXPECT_EQ(second->shows, 1);
}

TEST_F(Ads, AnOfferWithoutAShowableAdShowsNothing) {
    scene();
    ads.finishInitialize();
    // An offer made during loading is neither queued nor allowed to start a second load. When the
    // load finishes the ad is just held, which is why its show count is still 0 below.
    manager->ShowRewardedAd(0);  // still loading
    EXPECT_EQ(ads.count("loadRewardedAd"), 1);

    auto stale = ads.finishRewardedLoad();
    // Holding an ad is not enough to show it: readiness is checked again at the moment of the
    // offer, and an ad that fails the check is replaced.
    stale->ready = false;  // expired while held
    manager->ShowRewardedAd(0);
    EXPECT_EQ(stale->shows, 0);
    EXPECT_EQ(ads.count("loadRewardedAd"), 2);  // a fresh one is on its way
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 0);
}

// A failed load leaves its slot empty instead of holding a broken ad. By 4.1 s, just after the 4 s
// fill, each slot has been asked for exactly once more.
TEST_F(Ads, FailedLoadsAreLoggedAndRetriedByTheNextFill) {
    scene();
    ads.finishInitialize();
    const AdError noFill{3, "ads", "No fill"};
    ads.finishRewardedLoad(noFill);
    ads.finishInterstitialLoad(noFill);
    EXPECT_TRUE(logged("Rewarded ad failed to load an ad with error : " + noFill.text()));
    EXPECT_TRUE(logged("interstitial ad failed to load an ad with error : " + noFill.text()));
    EXPECT_FALSE(manager->holdsRewardedAd());
    h.seconds(4.1);
    EXPECT_EQ(ads.count("loadRewardedAd"), 2);
    EXPECT_EQ(ads.count("loadInterstitialAd"), 2);
}

// The rewarded ad's events are fired without showing it first, so the manager must attach its
// handlers when the load finishes and not when the ad is shown. The same holds for the
// interstitial.
TEST_F(Ads, EveryAdEventIsLogged) {
    auto r = readyRewarded();
    r->pay(1234, "EUR");
    r->impression();
    r->click();
    r->open();
    manager->ShowInterstitialAd();  // refused in the first 8 s: the held one is replaced
    manager->ShowInterstitialAd();  // refused while the slot loads: no second load
    EXPECT_EQ(ads.count("loadInterstitialAd"), 2);
    auto i = ads.finishInterstitialLoad();
    // A negative value has to be logged with its sign, not dropped or clamped to 0.
    i->pay(-5, "USD");
    i->impression();
    i->click();
    i->open();
    i->failToOpen(AdError{9, "ads", "x"});
    for (const char* line :
         {"Rewarded ad paid 1234 EUR.", "Rewarded ad recorded an impression.", "Rewarded ad was clicked.",
          "Rewarded ad full screen content opened.", "Interstitial ad paid -5 USD.",
          "Interstitial ad recorded an impression.", "Interstitial ad was clicked.",
          "Interstitial ad full screen content opened."})
        EXPECT_TRUE(logged(line)) << line;
    EXPECT_TRUE(logged("Interstitial ad failed to open full screen content with error : " +
                       AdError{9, "ads", "x"}.text()));
    EXPECT_TRUE(i->destroyed);  // a failed show reloads
}

// The scripted services keep their callbacks after the scene is gone, as a real ad may report
// late. The manager they were made for no longer exists, so they must not reach into it: no coins
// are paid and no close is logged.
TEST_F(Ads, CallbacksAfterTheSceneWasUnloadedDoNothing) {
    auto ad = readyRewarded();
    manager->ShowRewardedAd(0);
    ads.finishInitialize();
    h.scene([](Engine& e) { e.create("Elsewhere"); });
    h.frame();
    ad->earn();
    ad->close();
    ads.finishRewardedLoad();
    EXPECT_EQ(h.store().getInt(keys::kTotalCoins), 0);
    EXPECT_FALSE(logged("Rewarded ad full screen content closed."));
}

TEST_F(Ads, WithoutTheServicesTheSceneGoesOn) {
    Harness bare;
    // The offer is made while the scene is still being built, before the manager has started.
    bare.scene([](Engine& e) { e.create("Ads").add<VelkiAdManager>().ShowRewardedAd(0); });
    // Runs past the 1 s load and the 4 s fill, so both scheduled loads also meet the absent
    // service.
    bare.seconds(5);
    EXPECT_TRUE(bare.log().contains("VelkiAdManager on \"Ads\": no advertising service; this scene offers no ads"));
}

TEST_F(Ads, UnitsComeFromConfigurationAndTheSimulatorSamples) {
    // Created outside any scene, as the unit names can be read without start-up.
    VelkiAdManager m;
    EXPECT_EQ(m.rewardedUnit(), AdUnitIds::production().rewarded);
    EXPECT_EQ(m.interstitialUnit(), AdUnitIds::production().interstitial);
    EXPECT_EQ(m.rewardedSampleUnit(), "zubo-sim/sample/rewarded");
    EXPECT_EQ(m.interstitialSampleUnit(), "zubo-sim/sample/interstitial");

    const std::string path = std::string(ZUBO_BINARY_DIR) + "/ad_units_test.conf";
    AdUnitIds units;
    // Covers the tolerated forms: a comment line, and blanks before the key, around the value or
    // left out beside the equals sign. An empty string from loadAdUnits means success.
    std::ofstream(path) << "# studio units\nrewarded = studio/rew\n  interstitial=studio/int  \n";
    EXPECT_EQ(loadAdUnits(path, units), "");
    EXPECT_EQ(units.rewarded, "studio/rew");
    EXPECT_EQ(units.interstitial, "studio/int");

    const std::pair<const char*, const char*> bad[] = {
        {"rewarded = a\nbanner = b\n", ":2: unknown setting \"banner\""},
        {"rewarded\n", ":1: expected"},
        {"interstitial = \n", ":1: the unit of \"interstitial\" is empty"},
    };
    for (auto& [text, want] : bad) {
        std::ofstream(path) << text;
        // A fresh copy for each case, so that one bad file cannot affect the check of the next.
        AdUnitIds kept = units;
        const std::string err = loadAdUnits(path, kept);
        EXPECT_NE(err.find(path + want), std::string::npos) << err;
        EXPECT_EQ(kept.rewarded, "studio/rew");  // unchanged on error
    }
    // With the file gone, the last check covers a path that cannot be opened; that message has no
    // line number.
    std::remove(path.c_str());
    EXPECT_NE(loadAdUnits(path, units).find(path + ": cannot be read"), std::string::npos);
}

TEST_F(Ads, ContentSetsTheWheelByItsObject) {
    const TypeInfo* type = Registry::instance().find("VelkiAdManager");
    ASSERT_NE(type, nullptr);
    // Scene content calls these operations by name, so renaming one would break scenes without a
    // compile error.
    for (const char* op : {"ShowPrivacyOptionsFormButton", "LoadRewardedAd", "ShowRewardedAd", "LoadInterstitialAd",
                           "ShowInterstitialAd"})
        EXPECT_NE(type->operation(op), nullptr) << op;
    scene();
    const FieldInfo* f = type->field("fortuneWheel");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->set(*manager, Value(&h.object("Wheel"))), "");
    // Content passes an object, and the field looks for a wheel on it. This object has just a text
    // label, so the value is refused and the returned text says what was expected.
    EXPECT_EQ(f->set(*manager, Value(&h.object("StatusEn"))), "an object with a fortune wheel");
    // No ad has been loaded yet, so nothing is shown. The empty result means that the operation
    // was found and took its one argument, not that an ad appeared.
    EXPECT_EQ(h.engine().call(*manager, "ShowRewardedAd", {Value(1)}), "");
}

}  // namespace
