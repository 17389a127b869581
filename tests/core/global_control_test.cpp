/*
 * Tests how GlobalControl counts the player's hearts: credit for time away, the refill countdown,
 * the save on pause or quit, the notice of full hearts and the labels showing them. State passes
 * through the harness's store, so a test writes saved keys first, then creates the component in a
 * scene, runs a frame and reads the result from the static GlobalControl::Instance. Loops build a
 * new Harness for each case, which keeps one case's store, clock and notifications out of the
 * next.
 */
#include "core/global_control.h"

#include <gtest/gtest.h>

#include "core/saved_keys.h"
#include "harness.h"

using namespace zubo;
using zubo::testing::Harness;

namespace {

class Hearts : public ::testing::Test {
protected:
    // A store as the last save left it, `away` seconds ago.
    void saved(int life, int t, int need, double away) {
        h.store().setInt(keys::kLife, life);
        h.store().setInt(keys::kHeartCountdown, t);
        h.store().setInt(keys::kTimeNeededToFill, need);
        // The date comes from the harness clock, so the absence the game measures is exactly
        // `away` seconds and the expected values need no tolerance for it.
        h.store().setString(keys::kDateQuit, toCultureText(h.clock().now().plusSeconds(-away)));
    }
    // Call this after seeding the store, because the saved values are taken up when the component
    // starts. Its frame also moves the countdown of a game below full hearts, so tests that need
    // an untouched t use frame(0) instead.
    GlobalControl& startGame() {
        h.scene([](Engine& e) { e.create("GlobalControl").add<GlobalControl>(); });
        h.frame();
        return *GlobalControl::Instance;
    }
    Harness h;
};

TEST_F(Hearts, CreditForTheTimeAway) {
    struct Case {
        int life, t, need;
        double away;
        int wantLife;
        float wantT;
    };
    // A heart takes 300 seconds and 10 is full. For 1000 seconds away, the first 120 finish the
    // running heart, the other 880 give two more with 280 left over: life is 5 + 3 = 8 and t is
    // 300 - 280 = 20. An absence of exactly `need`, 1320, already fills up, and then t goes back
    // to 300.
    const Case cases[] = {
        {5, 120, 1320, 1000, 8, 20}, {5, 120, 1320, 420, 7, 300},  {5, 120, 1320, 1320, 10, 300},
        {5, 120, 1320, 5000, 10, 300}, {5, 120, 1320, 100, 5, 20}, {3, 50, 1850, 200, 4, 150},
    };
    for (const auto& c : cases) {
        Harness fresh;
        fresh.store().setInt(keys::kLife, c.life);
        fresh.store().setInt(keys::kHeartCountdown, c.t);
        fresh.store().setInt(keys::kTimeNeededToFill, c.need);
        fresh.store().setString(keys::kDateQuit, toCultureText(fresh.clock().now().plusSeconds(-c.away)));
        fresh.scene([](Engine& e) { e.create("GlobalControl").add<GlobalControl>(); });
        fresh.engine().frame(0);  // start-up without a frame of refill
        GlobalControl& g = *GlobalControl::Instance;
        EXPECT_EQ(g.life, c.wantLife) << "away " << c.away;
        EXPECT_FLOAT_EQ(g.t, c.wantT) << "away " << c.away;
    }
}

TEST_F(Hearts, NoCreditWithoutAReadableEarlierSave) {
    // Text that does not parse and a date one hour ahead of the clock must both count as zero
    // seconds away, leaving the saved hearts and countdown as they were.
    const std::string dates[] = {"", "not a date", toCultureText(h.clock().now().plusSeconds(3600))};
    for (const auto& d : dates) {
        Harness fresh;
        fresh.store().setInt(keys::kLife, 4);
        fresh.store().setInt(keys::kHeartCountdown, 100);
        fresh.store().setInt(keys::kTimeNeededToFill, 1900);
        fresh.store().setString(keys::kDateQuit, d);
        fresh.scene([](Engine& e) { e.create("GlobalControl").add<GlobalControl>(); });
        fresh.engine().frame(0);
        EXPECT_EQ(GlobalControl::Instance->life, 4) << d;
        EXPECT_FLOAT_EQ(GlobalControl::Instance->t, 100) << d;
        EXPECT_EQ(GlobalControl::Instance->awaySeconds(), 0) << d;
    }
}

TEST_F(Hearts, FirstStartIsFullWithEverythingOnAndNoNotice) {
    GlobalControl& g = startGame();
    EXPECT_EQ(g.life, 10);
    EXPECT_FLOAT_EQ(g.t, 300);
    EXPECT_EQ(g.sound + g.music + g.vibration + g.notification, 0);
    h.quit();
    ASSERT_EQ(h.notifications().channels.size(), 1u);
    EXPECT_TRUE(h.notifications().sent.empty());
    // With full hearts nothing is left to wait for, so the stored need is 0 although t still holds
    // 300.
    EXPECT_EQ(h.store().getInt(keys::kTimeNeededToFill, -1), 0);
}

TEST_F(Hearts, QuitSchedulesTheNoticeOnlyBeyondTenSeconds) {
    // The two values fall on either side of the limit once cut to whole seconds: 10.6 becomes 10
    // and sends nothing, 11.2 becomes 11 and sends a notice due 11 seconds after quitting. At 9
    // hearts only the running countdown is missing, so the saved need equals the saved countdown.
    for (float left : {10.6f, 11.2f}) {
        Harness fresh;
        fresh.scene([](Engine& e) { e.create("GlobalControl").add<GlobalControl>(); });
        fresh.frame();
        GlobalControl& g = *GlobalControl::Instance;
        g.life = 9;
        g.t = left;
        DateTime quitAt = fresh.clock().now();
        fresh.quit();
        const int whole = int(left);
        EXPECT_EQ(fresh.store().getInt(keys::kHeartCountdown, -1), whole);
        EXPECT_EQ(fresh.store().getInt(keys::kTimeNeededToFill, -1), whole);
        const auto& ch = fresh.notifications().channels;
        ASSERT_EQ(ch.size(), 1u);
        EXPECT_EQ(ch[0].id, "zubo");
        EXPECT_EQ(ch[0].name, "Default Channel");
        EXPECT_EQ(ch[0].description, "Generic notifications");
        EXPECT_EQ(ch[0].importance, 4);
        if (whole <= 10) {
            EXPECT_TRUE(fresh.notifications().sent.empty());
        } else {
            ASSERT_EQ(fresh.notifications().sent.size(), 1u);
            const auto& s = fresh.notifications().sent[0];
            EXPECT_EQ(s.channelId, "zubo");
            EXPECT_EQ(s.notification.title, "Zubo");
            EXPECT_EQ(s.notification.text, "Your Hearts are Full!");
            EXPECT_NEAR(s.notification.fireTime.secondsSince(quitAt), 11, 1e-6);
        }
    }
}

TEST_F(Hearts, NoticeOffStillRegistersTheChannel) {
    h.store().setInt(keys::kNotification, 1);
    GlobalControl& g = startGame();
    // Two hearts leave far more than ten seconds to fill, so only the switched-off flag, stored as
    // 1, can hold the notice back.
    g.life = 2;
    h.quit();
    EXPECT_EQ(h.notifications().channels.size(), 1u);
    EXPECT_TRUE(h.notifications().sent.empty());
    EXPECT_EQ(h.store().getInt(keys::kNotification, 0), 1);
}

TEST_F(Hearts, RestartWithdrawsTheOldNotice) {
    saved(3, 100, 2000, 10);
    h.notifications().send({"Zubo", "Your Hearts are Full!", h.clock().now()}, "zubo");
    startGame();
    EXPECT_TRUE(h.notifications().pending.empty());
}

TEST_F(Hearts, RefillCountsRealTimeWhileTheGameIsFrozen) {
    GlobalControl& g = startGame();
    g.LoseHeart();
    EXPECT_EQ(g.life, 9);
    h.engine().setTimeScale(0);
    h.seconds(299);
    EXPECT_EQ(g.life, 9);
    // The total is now 300.1 seconds, just past one full wait. The heart that reaches the maximum
    // sets t to exactly 300, with no carry of the extra 0.1.
    h.seconds(1.1);
    EXPECT_EQ(g.life, 10);
    EXPECT_FLOAT_EQ(g.t, 300);
}

TEST_F(Hearts, CountdownLeftAtZeroGivesItsHeartAtOnce) {
    saved(5, 120, 1320, 120);  // the credit leaves t at exactly 0
    GlobalControl& g = startGame();
    EXPECT_EQ(g.life, 6);
    EXPECT_FLOAT_EQ(g.t, 300);
}

TEST_F(Hearts, GetHeartAtFullResetsTheCountdown) {
    GlobalControl& g = startGame();
    g.t = 120;
    g.GetHeart();
    EXPECT_EQ(g.life, 10);
    EXPECT_FLOAT_EQ(g.t, 300);
    g.life = 8;
    g.t = 120;
    g.GetHeart();
    EXPECT_EQ(g.life, 9);
    EXPECT_FLOAT_EQ(g.t, 120) << "a heart below full leaves the countdown";
}

TEST_F(Hearts, OneLongFrameCreditsAllItsTimeAsAStartThatLongAwayWould) {
    struct Case {
        float t;
        double frame;
        int wantLife;
        float wantT;
    };
    const Case cases[] = {
        {100, 1000, 9, 300},  // 900 past the first heart: three more
        {120, 1000, 8, 20},   // as the start-up example
        {120, 5000, 10, 300},
        {120, 100, 5, 20},  // shorter than the wait: the countdown only
    };
    // The long frame must pay out everything by itself. Three ordinary frames follow to show that
    // no further heart arrives, and the small time they take off t is why the check allows 0.1.
    for (const auto& c : cases) {
        Harness fresh;
        fresh.scene([](Engine& e) { e.create("GlobalControl").add<GlobalControl>(); });
        fresh.frame();
        GlobalControl& g = *GlobalControl::Instance;
        g.life = 5;
        g.t = c.t;
        fresh.frame(c.frame);  // a stall, or a tab the browser held back
        fresh.frames(3);
        EXPECT_EQ(g.life, c.wantLife) << c.frame << " s";
        EXPECT_NEAR(g.t, c.wantT, 0.1) << c.frame << " s";
    }
}

TEST_F(Hearts, BackgroundTimeIsCreditedOnceAsAtStartUp) {
    GlobalControl& g = startGame();
    g.life = 8;
    g.t = 100.5f;
    // The 250 seconds use up the saved 100 and run 150 into the next heart, giving life 9 and t
    // 150. Were the absence also counted as a long frame, 500 seconds would exceed the need of 400
    // and fill the hearts.
    h.background(250);  // saved: t 100, need 400
    h.frame();
    EXPECT_EQ(g.life, 9);
    EXPECT_NEAR(g.t, 150, 0.1);
    h.background(10000);
    EXPECT_EQ(g.life, 10);
    EXPECT_FLOAT_EQ(g.t, 300);
}

TEST_F(Hearts, PauseSavesHeartsAndFlags) {
    GlobalControl& g = startGame();
    g.life = 7;
    g.t = 42.9f;
    g.music = 1;
    h.engine().pause(true);
    EXPECT_EQ(h.store().getInt(keys::kLife, -1), 7);
    EXPECT_EQ(h.store().getInt(keys::kHeartCountdown, -1), 42);
    // The need is the running countdown plus 300 for each heart after it: at 7 of 10 that is two
    // more, so 42 + 600 = 642, the number the log check below looks for.
    EXPECT_EQ(h.store().getInt(keys::kTimeNeededToFill, -1), 42 + 300 * 2);
    EXPECT_EQ(h.store().getInt(keys::kMusic, -1), 1);
    EXPECT_EQ(parseCultureText(h.store().getString(keys::kDateQuit)).has_value(), true);
    EXPECT_TRUE(h.log().contains("642"));
}

TEST_F(Hearts, LaterCopiesDestroyThemselves) {
    GlobalControl& g = startGame();
    h.engine().setSceneList({{"Menu", [](Engine& e) { e.create("GlobalControl").add<GlobalControl>(); }}});
    // Freezing time before the load gives the last check its meaning: the scale must be back at 1
    // afterwards, while the first instance outlives the scene change.
    h.engine().setTimeScale(0);
    h.engine().loadScene(0);
    h.frames(2);
    EXPECT_EQ(GlobalControl::Instance.get(), &g);
    EXPECT_EQ(h.engine().findObjectsOfType<GlobalControl>().size(), 1u);
    EXPECT_FLOAT_EQ(h.time().timeScale, 1);
}

TEST_F(Hearts, BadContentValuesAreReported) {
    h.scene([](Engine& e) {
        auto& g = e.create("GlobalControl").add<GlobalControl>();
        // Set before the first frame, the zero fill time must be logged as an error and replaced
        // by 300.
        g.fillTime = 0;
    });
    h.frame();
    EXPECT_EQ(h.log().lines().front().level, LogLevel::Error);
    EXPECT_EQ(GlobalControl::Instance->fillTime, 300);
}

TEST(LifeText, ShowsCountAndCountdown) {
    EXPECT_EQ(LifeTextScript::countdownText(299), "04:59");
    // Minutes are not split into hours: 7500 / 60 gives 125.
    EXPECT_EQ(LifeTextScript::countdownText(7500), "125:00");
    EXPECT_EQ(LifeTextScript::countdownText(300), "05:00");
    Harness h;
    h.scene([](Engine& e) {
        e.create("GlobalControl").add<GlobalControl>();
        auto& ui = e.create("Hearts");
        auto& en = e.create("en", &ui).add<TextLabel>();
        auto& fa = e.create("fa", &ui).add<TextLabel>();
        auto& ten = e.create("ten", &ui).add<TextLabel>();
        auto& tfa = e.create("tfa", &ui).add<TextLabel>();
        auto& l = ui.add<LifeTextScript>();
        l.lifesEnglish = {&en};
        l.lifesFarsi = {&fa};
        l.lifeTimeEnglish = &ten;
        l.lifeTimeFarsi = &tfa;
    });
    h.frame();
    GlobalControl::Instance->life = 5;
    GlobalControl::Instance->t = 299.5f;
    // A frame of zero length refreshes the labels without moving the countdown, so 299.5 is shown
    // cut down to 299 seconds, as 04:59.
    h.engine().frame(0);
    EXPECT_EQ(h.object("en").get<TextLabel>()->text, "5");
    EXPECT_EQ(h.object("fa").get<TextLabel>()->text, "۵");
    EXPECT_EQ(h.object("ten").get<TextLabel>()->text, "04:59");
    EXPECT_EQ(h.object("tfa").get<TextLabel>()->text, "۰۴:۵۹");

    // Full hearts: no countdown to a heart that will not come.
    GlobalControl::Instance->life = GlobalControl::Instance->maxLife;
    h.engine().frame(0);
    EXPECT_EQ(h.object("ten").get<TextLabel>()->text, "Full");
    EXPECT_EQ(h.object("tfa").get<TextLabel>()->text, "پر");
    GlobalControl::Instance->LoseHeart();
    h.engine().frame(0);
    EXPECT_NE(h.object("ten").get<TextLabel>()->text.find(':'), std::string::npos) << "counting again";
}

}  // namespace
