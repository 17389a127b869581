// The back key (Escape, a phone's back, a gamepad's B) on the real content:
// in a level it opens the pause panel and then closes whatever panel is
// open; in a level menu it goes back to the main menu; in the main menu it
// closes an open panel, and otherwise asks whether to leave the game.
#include <gtest/gtest.h>

#include "app/headless_run.h"
#include "core/saved_keys.h"
#include "hosts/headless/headless_host.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "real_game.h"

using namespace zubo;

namespace {

using e2e::library;

struct Game : e2e::RealGame {
    float timeScale() { return host.engine().time().timeScale; }
};

TEST(BackKey, InALevelItPausesAndThenClosesTheOpenPanel) {
    Game g;
    g.open(3);
    g.play("key escape\nrealwait 0.5");
    EXPECT_EQ(g.state("Pause Panel"), "Puse Open Animation");
    EXPECT_FLOAT_EQ(g.timeScale(), 0);
    g.play("press Retry\nrealwait 0.5");
    EXPECT_EQ(g.state("Retry Panel"), "Refresh Panel Open");
    EXPECT_EQ(g.state("Pause Panel"), "Puse Close Animation") << "the question takes the pause card's place";
    g.play("key escape\nrealwait 0.5");
    EXPECT_EQ(g.state("Retry Panel"), "Refresh Panel Close");
    EXPECT_EQ(g.state("Pause Panel"), "Puse Open Animation") << "and gives it back when dismissed";
    EXPECT_FLOAT_EQ(g.timeScale(), 0) << "still paused under the pause card";
    g.play("key escape\nrealwait 0.5");
    EXPECT_EQ(g.state("Pause Panel"), "Puse Close Animation");
    EXPECT_FLOAT_EQ(g.timeScale(), 1);
}

// One panel at a time: the hint offer and the way through stand in the pause card's place.
TEST(BackKey, TheHintTakesThePauseCardsPlace) {
    Game g;
    g.open(3);
    g.play("key escape\nrealwait 0.5\npress Hint\nrealwait 0.5");
    EXPECT_TRUE(g.host.engine().find("Hint Panel"));
    EXPECT_EQ(g.state("Pause Panel"), "Puse Close Animation");
    g.play("key escape\nrealwait 0.5");
    EXPECT_FALSE(g.host.engine().find("Hint Panel"));
    EXPECT_EQ(g.state("Pause Panel"), "Puse Open Animation") << "the pause card is back";

    g.host.store().setInt(keys::levelHint(3), 1);
    g.play("press Hint\nrealwait 0.5");
    ASSERT_TRUE(g.host.engine().find("Help Panel"));
    EXPECT_EQ(g.state("Pause Panel"), "Puse Close Animation");
    const float away = g.host.engine().find("Pause Panel")->transform().localPosition().y;
    g.play("key escape\nframes 3");
    EXPECT_FALSE(g.host.engine().find("Help Panel"));
    EXPECT_FLOAT_EQ(g.timeScale(), 1) << "closing the way through goes back to the level";
    EXPECT_FLOAT_EQ(g.host.engine().find("Pause Panel")->transform().localPosition().y, away)
        << "the pause card does not come back to leave again";
}

TEST(BackKey, InALevelMenuItGoesBackToTheMainMenu) {
    Game g;
    g.open(g.host.engine().sceneIndexOf("Chapter2LevelsMenu"));
    g.play("key escape\nframes 2");
    EXPECT_EQ(g.host.engine().activeSceneIndex(), 0);
}

TEST(BackKey, InTheMainMenuItClosesAnOpenPanelAndOtherwiseAsksToLeave) {
    Game g;
    g.play("press Settings\nrealwait 0.6\nkey escape\nrealwait 0.6");
    EXPECT_EQ(g.state("Settings Panel"), "Close Setting Panel");
    EXPECT_NE(g.state("Exit Panel"), "Exit open") << "closing the panel took the key";
    g.play("key escape\nrealwait 0.6");
    EXPECT_EQ(g.state("Exit Panel"), "Exit open");
    g.play("key escape\nrealwait 0.6");
    EXPECT_EQ(g.state("Exit Panel"), "Exit close") << "the question's No";
    EXPECT_FALSE(g.host.engine().hasQuit());
}

}  // namespace
