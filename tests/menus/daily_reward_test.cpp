/*
 * Checks the countdown to the daily reward across visits, pauses and claims. The script saves the
 * seconds left together with the time of leaving, and on the next visit it takes the time away off
 * what was left. When the countdown has ended the button becomes usable, and a claim draws coins
 * or a wheel spin and starts a new day. Tests fill the store first, then open the scene, then step
 * a frame for the labels and the button to follow.
 */
#include "menus/daily_reward_script.h"

#include "menu_fixture.h"
#include "platform/random.h"
#include "platform/saved_data.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

class DailyReward : public MenuTest {
protected:
    // As the last visit left the store: `left` seconds to go, saved `away` seconds ago.
    void leftAgo(float left, double away) {
        h.store().setFloat(keys::kDailyTimer, left);
        h.store().setString(keys::kDailyQuitTime, toCultureText(h.clock().now().plusSeconds(-away)));
    }
    // Call leftAgo first if the visit is to find saved values, as the script takes them up while
    // the scene opens. startValue is the countdown used when nothing usable is stored. The button
    // starts disabled, so ready() can become true just through the script.
    DailyRewardScript& open(float startValue = 86400) {
        h.scene([startValue](Engine& e) {
            auto& d = e.create("Daily").add<DailyRewardScript>();
            d.timer = startValue;
            d.timerTextFa = &labelOn(e, "fa");
            d.timerTextEn = &labelOn(e, "en");
            auto& button = e.create("RewardButton").add<Button>();
            button.interactable = false;
            d.rewardButton = &button;
            d.anim = &playerOn(e, "RewardAnim", controllerOf({{stateOf("Coin", 1), stateOf("Furtune Chance", 1)}}));
        });
        return daily();
    }
    DailyRewardScript& daily() { return *h.object("Daily").get<DailyRewardScript>(); }
    const std::string& en() { return h.object("en").get<TextLabel>()->text; }
    const std::string& fa() { return h.object("fa").get<TextLabel>()->text; }
    bool ready() { return h.object("RewardButton").get<Button>()->interactable; }
    // Seeds the draws so that the next claim draws `outcome` (1 coins, 2 a spin).
    void nextDrawIs(int outcome) {
        // The search has no upper limit, so the outcome must be one the draw can give, 1 or 2.
        // Call this right before the claim, because another draw in between would use up the
        // prepared number.
        for (uint64_t seed = 1;; ++seed) {
            Random probe(seed);
            if (probe.range(1, 3) == outcome) {
                h.random().seed(seed);
                return;
            }
        }
    }
};

TEST_F(DailyReward, ReturningAfterTheCountdownEndedIsReadyAtOnce) {
    leftAgo(3600, 2 * 3600);
    open();
    h.frame();
    EXPECT_TRUE(ready());
    EXPECT_EQ(en(), "Get Your Reward");
    EXPECT_EQ(fa(), "جایزه ات آمادست");
}

// The saved 3600.7 s count as 3600 whole seconds, less 600 away, which gives 3000. The first frame
// takes it just below that, and the text drops the fraction: 2999 s is 49 minutes 59.
TEST_F(DailyReward, ReturningEarlierCountsOnFromWhatWasLeft) {
    leftAgo(3600.7f, 600);
    open();
    EXPECT_FLOAT_EQ(daily().timer, 3000);
    h.frame();
    EXPECT_EQ(en(), "00:49:59");
    EXPECT_EQ(fa(), "۰۰:۴۹:۵۹");
    EXPECT_FALSE(ready());
}

// The stored 10 seconds must not be used without a leaving time to go with them, so in each case
// the timer keeps its 500. In the second case the leaving time lies an hour in the future.
TEST_F(DailyReward, WithoutAReadableLeavingTimeTheStartValueStays) {
    struct Case {
        const char* what;
        std::string quitTime;
    };
    const Case cases[] = {
        {"never saved", ""},
        {"clock set back", toCultureText(h.clock().now().plusSeconds(3600))},
        {"another culture's text", "2026-12-23 11:00:00"},
    };
    for (const auto& c : cases) {
        Harness fresh;
        fresh.store().setFloat(keys::kDailyTimer, 10);
        fresh.store().setString(keys::kDailyQuitTime, c.quitTime);
        fresh.scene([](Engine& e) { e.create("Daily").add<DailyRewardScript>().timer = 500; });
        EXPECT_FLOAT_EQ(fresh.object("Daily").get<DailyRewardScript>()->timer, 500) << c.what;
    }
}

// At 3e30 seconds the countdown would never end, so the script logs one error and falls back to
// the start value. A frame later 499 whole seconds remain, 8 minutes 19.
TEST_F(DailyReward, ADamagedSavedCountdownIsReportedAndNeverHoldsTheRewardForEver) {
    leftAgo(3e30f, 60);
    open(500);
    EXPECT_FLOAT_EQ(daily().timer, 500);
    EXPECT_EQ(errorLines(h.log()), 1);
    EXPECT_NE(h.log().lines().back().text.find("\"timer\" holds"), std::string::npos);
    h.frame();
    EXPECT_EQ(en(), "00:08:19");
}

TEST_F(DailyReward, ClaimingGivesCoinsOrASpinAndStartsADay) {
    // A spin with "chancesFW" never written: 1 + 1.
    leftAgo(0, 10);
    open();
    h.frame();
    ASSERT_TRUE(ready());
    nextDrawIs(2);
    daily().DailyRewardButton();
    EXPECT_EQ(h.store().getInt(keys::kWheelChances, -1), 2);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(h.object("RewardAnim").get<AnimationPlayer>()->isPlaying("Furtune Chance"));
    EXPECT_FALSE(ready());
    // Saved with the claim itself, before any pause or quit.
    EXPECT_FLOAT_EQ(h.store().getFloat(keys::kDailyTimer, -1), 86400);
    EXPECT_EQ(h.store().getString(keys::kDailyQuitTime), toCultureText(h.clock().now()));
    h.frame();
    EXPECT_EQ(en(), "23:59:59");

    daily().DailyRewardButton();  // while the day runs: nothing
    EXPECT_EQ(h.store().getInt(keys::kWheelChances, -1), 2);
}

// 7 coins and a reward of 25 make 32. The wheel's chances are read with a fallback of 1, so the
// last check holds while the claim writes nothing there.
TEST_F(DailyReward, TheCoinOutcomeAddsTheRewardAmount) {
    leftAgo(0, 10);
    setCoins(7);
    open().coinRewardAmount = 25;
    h.frame();
    nextDrawIs(1);
    daily().DailyRewardButton();
    EXPECT_EQ(coins(), 32);
    EXPECT_TRUE(h.object("RewardAnim").get<AnimationPlayer>()->isPlaying("Coin"));
    EXPECT_EQ(h.store().getInt(keys::kWheelChances, 1), 1);
}

TEST_F(DailyReward, PauseSavesAndResumeDoesNot) {
    open(1000);
    h.seconds(10);
    h.engine().pause(true);
    EXPECT_NEAR(h.store().getFloat(keys::kDailyTimer, -1), 990, 0.05);
    EXPECT_EQ(h.store().getString(keys::kDailyQuitTime), toCultureText(h.clock().now()));
    // Overwriting the saved time makes a second save visible: had resuming saved again, the marker
    // would be gone.
    h.store().setString(keys::kDailyQuitTime, "marker");
    h.engine().pause(false);
    EXPECT_EQ(h.store().getString(keys::kDailyQuitTime), "marker");
}

// After 100 s slightly less than 900 remain, so 899 whole seconds are carried over. Less 50 away
// that is 849, and the first frame brings the text to 848, 14 minutes 8.
TEST_F(DailyReward, LeavingTheSceneSavesAndTheNextVisitCountsOn) {
    useSceneList();
    open(1000);
    h.seconds(100);
    h.engine().loadScene(5);
    h.frame();
    EXPECT_NEAR(h.store().getFloat(keys::kDailyTimer, -1), 900, 0.05);
    h.clock().advance(50);
    open(86400);
    h.frame();
    EXPECT_EQ(en(), "00:14:08") << "what was left, in whole seconds, less the whole seconds away";
}

// Near 86400 a float moves in steps of 1/128 s, so rounding the remainder at each frame could add
// up to far more than the 0.01 allowed here after an hour.
TEST_F(DailyReward, ADayOfFramesCountsDownWithoutDrift) {
    open(86400);
    h.seconds(3600);
    EXPECT_NEAR(daily().timer, 82800, 0.01);
}

// Fractions are cut off, not rounded: 59.5 shows 59. A full day reads 24:00:00, as the hours do
// not wrap to zero.
TEST_F(DailyReward, CountdownTextKeepsWholeHours) {
    EXPECT_EQ(DailyRewardScript::countdownText(86399.98), "23:59:59");
    EXPECT_EQ(DailyRewardScript::countdownText(86400), "24:00:00");
    EXPECT_EQ(DailyRewardScript::countdownText(59.5), "00:00:59");
}

}  // namespace
