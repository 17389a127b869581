/*
 * Checks when a level counts as won and what the win then does. Characters are moved onto goals,
 * time is stepped to just before and just after the confirming delay, and the pop-up, stored
 * stars, next level's key and log are read. A lone character or a pair is confirmed after 0.2 s,
 * three or more after 0.5 s, and the delay runs on game time, so a pause holds it. After the win
 * the time scale is 0, so later steps must change nothing.
 */
#include <gtest/gtest.h>

#include "core/level_attempt.h"
#include "level/few_blues_levels.h"
#include "level/level_ender.h"
#include "level_fixture.h"
#include "movement/moveable_cell.h"
#include "movement/ray_powered_move.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

using LevelCompletion = LevelTest;

TEST_F(LevelCompletion, OneCharacterWinsAfterStayingOnItsGoalForTwoTenths) {
    oneCharacterLevel(5);
    // The extra 0.05 s keeps the test clear of a timer tick. From a budget of 60, 39 are left, one
    // short of the 40 needed for three stars.
    h.seconds(21.05);  // 21 ticks of the timer: 39 left, 2 stars
    arrive("Blue", {2, 0});
    h.seconds(0.19);
    EXPECT_FALSE(won());
    EXPECT_EQ(stored(keys::levelOpen(6)), -99);
    // The next level must still be locked just before the delay ends.
    h.seconds(0.02);
    ASSERT_TRUE(won());
    EXPECT_EQ(h.time().timeScale, 0);
    EXPECT_TRUE(panelAnim().hasPlayed("Pop-Up Animation"));
    EXPECT_EQ(panelAnim().GetInteger("star"), 2);
    // The pop-up shows the time used, 60 - 39 = 21, not the time left.
    EXPECT_EQ(h.object("PopUp").transform().findChild("TimeText")->object().get<TextLabel>()->text, "21");
    EXPECT_EQ(h.object("PopUp").transform().findChild("farsiTime")->object().get<TextLabel>()->text, "۲۱");
    EXPECT_EQ(h.object("PopUp").transform().findChild("CoinText")->object().get<TextLabel>()->text, "0");
    EXPECT_EQ(stored(keys::levelOpen(6)), 1);
    EXPECT_EQ(stored(keys::levelStars(5)), 2);
    EXPECT_EQ(h.engine().find("Banner"), nullptr);
    // The win also clears the character's mark of being on its goal.
    EXPECT_FALSE(ender("Blue").InLevelEnder);
    // Frozen: the timer and the pop-up stay as they are.
    h.seconds(3);
    EXPECT_EQ(timer().LevelTime, 39);
    EXPECT_EQ(panelAnim().played().size(), 1u);
    EXPECT_EQ(errors(h.log()), 0);
}

TEST_F(LevelCompletion, TheWinStopsEveryCameraShake) {
    play(5, [](Engine& e) {
        character(e, "Blue", {0, 0}).add<LevelEnder>().OneTarget = true;
        area(e, "Goal", {2, 0}, "lvlEnder");
        auto& boss = e.create("Angry Boss");
        boss.transform().setLocalPosition({3, 4});
        boss.add<CameraShake>();
    });
    // Far longer than the test runs, so a duration of 0 can only come from the win and not from
    // the shake running out.
    for (auto* shake : h.engine().findObjectsOfType<CameraShake>()) shake->shakeDuration = 400;
    arrive("Blue", {2, 0});
    h.seconds(0.25);
    ASSERT_TRUE(won());
    h.frame();
    for (auto* shake : h.engine().findObjectsOfType<CameraShake>()) EXPECT_EQ(shake->shakeDuration, 0);
    // The shaken object must end exactly at its own place, with no offset left over.
    EXPECT_EQ(h.object("Angry Boss").transform().localPosition(), (Vec3{3, 4}));
}

TEST_F(LevelCompletion, PassingOverTheGoalWinsNothing) {
    oneCharacterLevel(5);
    // Slides across in 0.1 s.
    arrive("Blue", {2, 0});
    h.seconds(0.1);
    moveTo("Blue", {4, 0});
    h.seconds(1);
    EXPECT_FALSE(won());
    // Across and back within the delay, then on it: the win counts from the last arrival.
    arrive("Blue", {2, 0});
    h.seconds(0.1);
    moveTo("Blue", {4, 0});
    h.seconds(0.05);
    arrive("Blue", {2, 0});
    // By now 0.1 + 0.05 + 0.12 = 0.27 s have passed since the first arrival but only 0.12 s since
    // the last, so a delay that was not restarted would already have won. The next 0.1 s brings it
    // to 0.22 s.
    h.seconds(0.12);
    EXPECT_FALSE(won());
    h.seconds(0.1);
    EXPECT_TRUE(won());
}

TEST_F(LevelCompletion, TwoCharacterLevelWinsOnlyWithBothIn) {
    play(8, [](Engine& e) {
        auto& manager = e.create("LevelEndManager").add<fewBluesLevels>();
        for (const char* name : {"Blue", "Red"}) {
            // Blue moves along y = 0 and Red along y = 3, so neither touches the other's goal.
            auto& o = character(e, name, {0, name[0] == 'B' ? 0.0f : 3.0f});
            o.add<LevelEnder>().TwoTargets = true;
            manager.LevelEndersObj.push_back(&o);
        }
        area(e, "GoalB", {2, 0}, "lvlEnder");
        area(e, "GoalR", {2, 3}, "lvlEnder");
    });
    arrive("Blue", {2, 0});
    h.seconds(1);
    EXPECT_FALSE(won());
    arrive("Red", {2, 3});
    double waited = until([&] { return won(); }, 1);
    EXPECT_TRUE(won());
    // Blue has waited a full second, but the delay counts from the moment both are in. Two frames
    // are allowed for noticing the contact and the win.
    EXPECT_LE(waited, 0.2 + 2 * h.frameSeconds());
    EXPECT_EQ(panelAnim().played().size(), 1u);
    EXPECT_EQ(stored(keys::levelOpen(9)), 1);
    // Leaving again after the win changes nothing.
    moveTo("Red", {5, 5});
    h.frames(5);
    EXPECT_EQ(stored(keys::levelOpen(9)), 1);
}

TEST_F(LevelCompletion, ThreeToFiveCharactersConfirmOverHalfASecond) {
    struct Case {
        int characters, listed;
        bool wins;
    };
    // In the last case four characters are on their goals but the manager lists only three. That
    // level must not be won, and the mismatch must be logged.
    const Case cases[] = {{3, 3, true}, {5, 5, true}, {4, 3, false}};
    for (const auto& c : cases) {
        LevelRig t;
        t.play(8, [&](Engine& e) {
            auto& manager = e.create("LevelEndManager").add<fewBluesLevels>();
            for (int i = 0; i < c.characters; ++i) {
                auto& o = character(e, "C" + std::to_string(i), {0, 3.0f * float(i)});
                auto& ender = o.add<LevelEnder>();
                // Just one of the three flags is set for each case, matching the number of
                // characters.
                ender.ThreeTargets = c.characters == 3;
                ender.FourTargets = c.characters == 4;
                ender.FiveTargets = c.characters == 5;
                if (i < c.listed) manager.LevelEndersObj.push_back(&o);
                area(e, "Goal" + std::to_string(i), {2, 3.0f * float(i)}, "lvlEnder");
            }
        });
        for (int i = 0; i < c.characters; ++i) t.moveTo("C" + std::to_string(i), {2, 3.0f * float(i)});
        // The half second is measured from the moment the first character is seen on its goal, not
        // from the move.
        t.until([&] { return t.ender("C0").InLevelEnder; });
        t.h.seconds(0.45);
        EXPECT_FALSE(t.won()) << c.characters;
        t.h.seconds(0.1);
        EXPECT_EQ(t.won(), c.wins) << c.characters;
        t.h.seconds(2);
        // Two more seconds pass first, to show that the mismatch is reported once and not on every
        // check.
        EXPECT_EQ(errorsMentioning(t.h.log(), "LevelEndersObj"), c.wins ? 0 : 1) << c.characters;
    }
}

TEST_F(LevelCompletion, PauseDuringTheDelayHoldsTheWin) {
    oneCharacterLevel(5);
    arrive("Blue", {2, 0});
    h.seconds(0.1);
    menu().PauseButton();
    // Far longer than the delay, yet none of it may count: 0.1 s before the pause and 0.09 s after
    // make 0.19 s, still short. The last 0.03 s completes it.
    h.seconds(5);
    EXPECT_FALSE(won());
    menu().ResumeButton();
    h.seconds(0.09);
    EXPECT_FALSE(won());
    h.seconds(0.03);
    EXPECT_TRUE(won());
}

TEST_F(LevelCompletion, StarRecordKeepsTheBestAndZeroLeavesThePopUpStarAlone) {
    struct Case {
        // A storedBefore of -1 means that no record is stored. A wantParameter of -1 is the
        // pop-up's star value when the win does not set it.
        int budget, storedBefore, wantRecord, wantParameter;
        const char *title, *farsiTitle;
    };
    // Budget 60 gives 3 stars, 30 gives 2, 15 gives 1, 5 gives 0 (thresholds 40, 25, 10, 0).
    const Case cases[] = {{30, 3, 3, 2, "Great!", "عالی!"},
                          {5, -1, 0, -1, "Level complete", "مرحله تمام شد"},
                          {60, 2, 3, 3, "Perfect!", "بی‌نقص!"},
                          {15, -1, 1, 1, "Good", "خوب"},
                          {30, 1, 2, 2, "Great!", "عالی!"}};
    for (const auto& c : cases) {
        LevelRig t;
        // The budget has to be set before the level is built. The win comes in under a second, so
        // the whole budget is still left when the stars are counted.
        t.budget = c.budget;
        if (c.storedBefore >= 0) t.h.store().setInt(keys::levelStars(5), c.storedBefore);
        t.oneCharacterLevel(5);
        t.arrive("Blue", {2, 0});
        t.h.seconds(0.25);
        ASSERT_TRUE(t.won());
        EXPECT_EQ(t.stored(keys::levelStars(5)), c.wantRecord) << "budget " << c.budget;
        EXPECT_EQ(t.panelAnim().GetInteger("star"), c.wantParameter) << "budget " << c.budget;
        // The title follows this win's stars, not the record.
        EXPECT_EQ(t.h.object("TitleText").get<TextLabel>()->text, c.title) << "budget " << c.budget;
        EXPECT_EQ(t.h.object("farsiTitle").get<TextLabel>()->text, c.farsiTitle) << "budget " << c.budget;
        EXPECT_EQ(t.stored(keys::levelOpen(6)), 1);
    }
}

TEST_F(LevelCompletion, MissingSceneContentIsReportedOnceAndSkipped) {
    struct Case {
        bool timer, coins, banner, shake;
        const char* named;
    };
    // Each case leaves out one thing and gives the name the log must mention for it.
    const Case cases[] = {{false, true, true, true, "timeIcon"},
                          {true, false, true, true, "coinSavinManager"},
                          {true, true, false, true, "Banner"},
                          {true, true, true, false, "CameraShake"}};
    for (const auto& c : cases) {
        LevelRig t;
        t.withTimer = c.timer;
        t.withCoinManager = c.coins;
        t.withBanner = c.banner;
        t.withCameraShake = c.shake;
        t.oneCharacterLevel(5);
        t.arrive("Blue", {2, 0});
        t.h.seconds(0.3);
        ASSERT_TRUE(t.won()) << c.named;
        EXPECT_EQ(t.stored(keys::levelOpen(6)), 1) << c.named;
        EXPECT_EQ(errorsMentioning(t.h.log(), c.named), 1) << c.named;
        // The total must also be 1, so the missing part may not cause further errors elsewhere.
        EXPECT_EQ(errors(t.h.log()), 1) << c.named;
    }
    // Without a pop-up the level cannot be won, but play goes on.
    LevelRig t;
    t.withPopUp = false;
    t.oneCharacterLevel(5);
    t.arrive("Blue", {2, 0});
    t.h.seconds(1);
    // The game must not freeze here, because there is no pop-up to leave it by, and the next level
    // stays locked.
    EXPECT_EQ(t.h.time().timeScale, 1);
    EXPECT_EQ(t.stored(keys::levelOpen(6)), -99);
    EXPECT_EQ(errorsMentioning(t.h.log(), "\"PopUp\""), 1);
    EXPECT_EQ(errors(t.h.log()), 1);
}

TEST_F(LevelCompletion, FreezeStopsTheCharactersOfTheLevelsMovementKind) {
    struct Case {
        const char* tag;
        const char* firstName;
        bool grid;
        float want;
    };
    // The name of the first object with the tag decides whether the whole group is stopped. A want
    // of 0 means both objects are frozen; 35 is the speed they start with, so it means untouched.
    // A known name under the wrong tag, such as Blue Ray among the guys, must not match.
    const Case cases[] = {{"Player", "Blue Ray", false, 0}, {"Player", "Blue(GridManager)", true, 0},
                          {"guys", "Ray Guys", false, 0},   {"guys", "Guys", true, 0},
                          {"Player", "Someone", false, 35}, {"guys", "Blue Ray", false, 35}};
    for (const auto& c : cases) {
        LevelRig t;
        t.play(5, [&](Engine& e) {
            // The object with the deciding name is created first; the second has a neutral name
            // and must share the first one's fate.
            for (int i = 0; i < 2; ++i) {
                auto& o = e.create(i == 0 ? c.firstName : "Second");
                o.setTag(c.tag);
                if (c.grid)
                    o.add<Grid::MoveableCell>();
                else
                    o.add<RayPoweredMove>();
            }
        });
        auto& pop = *t.h.object("PopUp").get<PopUpScript>();
        // Both calls are made in every case, so a group stopped by the wrong one would show as
        // well.
        pop.FreezePlayers();
        pop.FreezeGuys();
        for (const char* name : {c.firstName, "Second"}) {
            SceneObject& o = t.h.object(name);
            // The two movement kinds keep their speed in different components, so the one that was
            // added is read.
            float speed = c.grid ? o.get<Grid::MoveableCell>()->moveSpeed : o.get<RayPoweredMove>()->speed;
            EXPECT_EQ(speed, c.want) << c.tag << " " << c.firstName << " " << name;
        }
    }
}

}  // namespace
