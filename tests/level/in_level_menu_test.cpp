#include <gtest/gtest.h>

#include "actors/actor_support.h"
#include "level_fixture.h"
#include "movement/moveable_cell.h"
#include "movement/ray_powered_move.h"

using namespace zubo;
using namespace zubo::testing;

namespace {

using InLevelMenu = LevelTest;

// The object must be active, or the lookup throws, and must carry an AnimationPlayer, since the
// pointer is dereferenced unchecked.
AnimationPlayer& playerOf(Harness& h, const std::string& name) { return *h.object(name).get<AnimationPlayer>(); }

TEST_F(InLevelMenu, HintIsBoughtWithTwentyCoinsAndRefusedWithNineteen) {
    for (int coins : {20, 19, 45}) {
        LevelRig t;
        t.h.store().setInt(keys::kTotalCoins, coins);
        t.play(7, {}, 3);
        InLevelUI& ui = t.menu();
        ui.HintButton();
        EXPECT_TRUE(t.h.engine().find("HintPanel")) << coins;
        ui.HintButtonAccept();
        t.h.frame();
        const bool bought = coins >= 20;
        EXPECT_EQ(t.stored(keys::kTotalCoins), bought ? coins - 20 : coins) << coins;
        EXPECT_EQ(t.stored(keys::levelHint(7)), bought ? 1 : -99) << coins;
        EXPECT_EQ(t.loads, 1) << coins << ": the hint shows on the board, nothing restarts";
        EXPECT_EQ(t.global().life, 3) << coins;
        EXPECT_EQ(playerOf(t.h, "NotEnoughCoins").hasPlayed("Not Enough Animation"), !bought) << coins;
        // From now on the hint button opens the help itself.
        t.menu().HintButton();
        EXPECT_EQ(t.h.engine().find("HelpPanel") != nullptr, bought) << coins;
    }
}

TEST_F(InLevelMenu, RetrySpendsAHeartAndIsRefusedWithNone) {
    // The level's goal pairing sets the game running at its start.
    play(7, [](Engine& e) { e.create("Blue").add<LevelEnder>().OneTarget = true; }, 1);
    menu().RetryButton();
    EXPECT_EQ(h.time().timeScale, 0);
    EXPECT_TRUE(playerOf(h, "RefreshPanel").hasPlayed("Refresh Panel Open"));
    menu().RetryAcceptButton();
    // The first frame ends with the load, and the second lets the new level start and set the time
    // scale back to 1.
    h.frames(2);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(global().life, 0);
    EXPECT_EQ(h.engine().activeSceneIndex(), 7);
    EXPECT_EQ(h.time().timeScale, 1);  // the new level starts running

    // The only heart went on the first retry, so this one must neither load again nor take the
    // hearts below zero.
    menu().RetryButton();
    menu().RetryAcceptButton();
    h.frames(3);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(global().life, 0);
    EXPECT_TRUE(playerOf(h, "Panel Not Enough (Heart)").hasPlayed("Not Enough Animation"));
    EXPECT_EQ(h.time().timeScale, 0);  // still under the retry panel
    menu().RetryCancelButton();
    EXPECT_EQ(h.time().timeScale, 1);
}

// The result card offers the level again below three stars, for a heart as a
// retry; with none left its note says so and the card stays.
TEST_F(InLevelMenu, PlayAgainComesBelowThreeStarsForAHeart) {
    struct Case {
        int budget, life;
        bool offered;
        int wantLoads, wantLife;
    };
    // Budget 60 gives 3 stars, 30 gives 2 (thresholds 40, 25, 10, 0).
    const Case cases[] = {{60, 2, false, 1, 2}, {30, 2, true, 2, 1}, {30, 0, true, 1, 0}};
    for (const auto& c : cases) {
        LevelRig t;
        t.budget = c.budget;
        t.oneCharacterLevel(5);
        t.global().life = c.life;
        t.arrive("Blue", {2, 0});
        t.h.seconds(0.25);
        ASSERT_TRUE(t.won());
        SceneObject& again = t.h.object("PopUp").transform().findChild("PlayAgain")->object();
        EXPECT_EQ(again.activeSelf(), c.offered) << "budget " << c.budget;
        if (!c.offered) continue;
        // Pressed twice before the level loads again: one heart.
        t.menu().PlayAgainButton();
        t.menu().PlayAgainButton();
        t.h.frames(2);
        EXPECT_EQ(t.loads, c.wantLoads) << "life " << c.life;
        EXPECT_EQ(t.global().life, c.wantLife) << "life " << c.life;
        EXPECT_EQ(playerOf(t.h, "PlayAgainNote").hasPlayed("Not Enough Animation"), c.life == 0);
        EXPECT_EQ(t.h.time().timeScale, c.life == 0 ? 0 : 1) << "life " << c.life;
    }
}

// A loss and a menu choice in the same frame (scene loads come at its end):
// whichever comes first ends the attempt, and the other changes nothing.
TEST_F(InLevelMenu, ALossAndAMenuChoiceInOneFrameMakeOneOutcome) {
    struct Case {
        const char* name;
        int life;
        bool lossFirst, twice;  // otherwise the loss comes after the choice
        void (InLevelUI::*choice)();
        std::string wantScene;
        int wantLife, wantCoins;
    };
    const Case cases[] = {
        {"quit, then a loss", 2, false, false, &InLevelUI::QuitButtonAccept, "MainMenu", 2, 30},
        // A bought hint ends nothing: the loss after it is the attempt's outcome.
        {"hint, then a loss", 2, false, false, &InLevelUI::HintButtonAccept, "Level5", 1, 10},
        {"loss with no heart, then the hint", 0, true, false, &InLevelUI::HintButtonAccept, "Chapter1LevelsMenu", 0, 30},
        {"loss, then a retry", 2, true, false, &InLevelUI::RetryAcceptButton, "Level5", 1, 30},
        {"retry, then a second retry", 2, false, true, &InLevelUI::RetryAcceptButton, "Level5", 1, 30},
    };
    for (const auto& c : cases) {
        LevelRig t;
        t.h.store().setInt(keys::kTotalCoins, 30);
        t.play(5, {}, c.life);
        InLevelUI& ui = t.menu();
        if (c.lossFirst) actors::loseAttempt(ui);
        (ui.*c.choice)();
        if (c.twice)
            (ui.*c.choice)();
        else if (!c.lossFirst)
            actors::loseAttempt(ui);
        t.h.frames(2);
        EXPECT_EQ(t.h.engine().activeSceneName(), c.wantScene) << c.name;
        EXPECT_EQ(t.global().life, c.wantLife) << c.name;
        EXPECT_EQ(t.stored(keys::kTotalCoins), c.wantCoins) << c.name;
    }
}

TEST_F(InLevelMenu, QuitAfterAPauseLoadsTheMainMenuRunningWithTheHeartsKept) {
    play(30, {}, 4);
    menu().PauseButton();
    menu().QuitButton();
    EXPECT_TRUE(h.engine().find("QuitPanel"));
    menu().QuitButtonCancel();
    EXPECT_FALSE(h.engine().find("QuitPanel"));
    menu().QuitButton();
    menu().QuitButtonAccept();
    h.frame();
    EXPECT_EQ(h.engine().activeSceneIndex(), 0);
    // Both the pause and the quit panel were open, yet the freeze must not carry over into the
    // main menu.
    EXPECT_EQ(h.time().timeScale, 1);
    EXPECT_EQ(global().life, 4);
}

TEST_F(InLevelMenu, ClosingAPanelGivesBackTheTimeScaleOfBeforeOnlyWhenNothingElseHoldsIt) {
    play(7);
    // Pause, then retry over it: cancelling the retry leaves the pause frozen.
    menu().PauseButton();
    menu().RetryButton();
    menu().RetryCancelButton();
    // The pause panel is still open and holds the game at 0, so closing the retry panel alone must
    // not restart it.
    EXPECT_EQ(h.time().timeScale, 0);
    menu().ResumeButton();
    EXPECT_EQ(h.time().timeScale, 1);
    // Closed in the other order.
    menu().RetryButton();
    menu().PauseButton();
    menu().ResumeButton();
    EXPECT_EQ(h.time().timeScale, 0);
    menu().RetryCancelButton();
    EXPECT_EQ(h.time().timeScale, 1);
    // A slowed game comes back slowed.
    h.engine().setTimeScale(0.5f);
    // The scale to restore is the one found on opening, here 0.5, and not a fixed 1.
    menu().PauseButton();
    menu().ResumeButton();
    EXPECT_EQ(h.time().timeScale, 0.5f);
    // Under the result pop-up the game stays frozen.
    h.engine().setTimeScale(1);
    menu().PauseButton();
    // The pop-up arrives while the pause panel is open, so resuming must not bring back the 1
    // saved before it.
    h.object("PopUp").get<PopUpScript>()->PopUp();
    menu().ResumeButton();
    EXPECT_EQ(h.time().timeScale, 0);
}

TEST_F(InLevelMenu, PauseShowsTheBalanceAndTheSwitchesFollowTheFlags) {
    h.store().setInt(keys::kTotalCoins, 37);
    h.store().setInt(keys::kVibration, 1);
    play(7);
    // A mark is shown while its flag is 0. Vibration was stored as 1, so its mark is hidden; sound
    // was not stored and counts as 0.
    EXPECT_FALSE(h.engine().find("VibreMark"));
    EXPECT_TRUE(h.engine().find("SoundMark"));
    menu().PauseButton();
    EXPECT_TRUE(playerOf(h, "PausePanel").hasPlayed("Puse Open Animation"));
    EXPECT_EQ(h.object("coinsEnglish").get<TextLabel>()->text, "37");
    // The same balance, written in Persian digits.
    EXPECT_EQ(h.object("coinsFarsi").get<TextLabel>()->text, "۳۷");
    menu().SoundButton();
    EXPECT_EQ(global().sound, 1);
    EXPECT_FALSE(h.engine().find("SoundMark"));
    menu().VibrateButton();
    EXPECT_EQ(global().vibration, 0);
    EXPECT_TRUE(h.engine().find("VibreMark"));
    menu().SoundButton();
    EXPECT_EQ(global().sound, 0);
    EXPECT_TRUE(h.engine().find("SoundMark"));
    // Stored at the next pause of the application.
    h.engine().pause(true);
    EXPECT_EQ(stored(keys::kVibration), 0);
}

TEST_F(InLevelMenu, SpeedSwitchesSetThirtyFiveOrNothing) {
    play(7, [](Engine& e) {
        for (const char* name : {"Blue Ray", "Blue Ray 2"}) {
            auto& o = e.create(name);
            o.setTag("Player");
            // Starting from 12 shows that switching back on sets 35 rather than restoring the
            // earlier speed.
            o.add<RayPoweredMove>().speed = 12;
        }
    });
    menu().DiactivePlayer();
    EXPECT_EQ(h.object("Blue Ray").get<RayPoweredMove>()->speed, 0);
    EXPECT_EQ(h.object("Blue Ray 2").get<RayPoweredMove>()->speed, 0);
    menu().ActivePlayer();
    EXPECT_EQ(h.object("Blue Ray").get<RayPoweredMove>()->speed, 35);
    EXPECT_EQ(h.object("Blue Ray 2").get<RayPoweredMove>()->speed, 35);
}

}  // namespace
